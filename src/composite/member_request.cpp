#include "composite/member_request.h"

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "common/progress_helper.h"
#include "common/temp_names.h"
#include "composite/extract_file.h"
#include "containers/result_item_wrapper.h"

namespace pathmoor {
namespace {

HRESULT AddTempFileExtract(const IContainerItemAttributes& member, Ptr<IExtractFile>& file)
{
    return Guarded(CContainerComposite::kSource, [&] {
        std::wstring path;
        ThrowIfFailed(MakeTempFileName(member.GetName(), nullptr, path), L"Getting temp name");
        file = boost::make_shared<CExtractFile>(member, path);
        return S_OK;
    });
}

HRESULT AddMemoryExtract(const IContainerItemAttributes& member, Ptr<IExtractFile>& file)
{
    file = boost::make_shared<CExtractFile>(member, std::wstring());
    return S_OK;
}

}  // namespace

HRESULT CMemberRequest::CheckTokensAvailable(const ItemVector& items, IItemTokenList& tokens)
{
    return Guarded(kSource, [&] {
        m_fileRequired = m_parms.IsFileRequired();
        for (auto item = items.begin(); item != items.end() && !IsCancelled(); ++item) {
            Add(*item);
        }
        ThrowIfFailed(ExtractFileList(), L"Extract all the items in the map");
        if (!IsCancelled()) {
            ThrowIfFailed(AddExtractedItems(tokens), L"Adding extracted items to list");
            for (const auto& item : m_available) {
                tokens.AddWithToken(item, &m_parms);
            }
        }
        return S_OK;
    });
}

bool CMemberRequest::NeedsExtraction(const Ptr<IContainerItem>& item) const
{
    const auto token = RequireView<ITokenizableItem>(item).GetAccessToken();
    return !token || (m_fileRequired && !token->HasFileData());
}

void CMemberRequest::Add(const Ptr<IContainerItem>& item)
{
    RequireView<IContainerItemAttributes>(item);
    const CResultItemWrapper wrapper(item);
    if (wrapper.IsSubItem() && m_parms.IsSubItemTokenShared()) {
        AddSubItem(wrapper);
    } else if (NeedsExtraction(item)) {
        Queue(m_composite, item);
    } else {
        m_available.push_back(item);
    }
}

void CMemberRequest::AddSubItem(const CResultItemWrapper& item)
{
    auto& subItem = RequireView<ITokenizableSubItem>(item.GetItem());
    Ptr<CContainerComposite> owner = m_composite;
    Ptr<IContainerItem> root = subItem.GetParentItem();
    // A root that an earlier request found does not tell which outer file it is a member of.
    if (!root || (m_composite->GetOwnMoniker()->HasKeyedComposite() && NeedsExtraction(root))) {
        ThrowIfFailed(m_composite->CreateRootItem(*item.GetAttributes(), owner, root),
                      L"Creating root item");
        subItem.SetParentItem(root);
        if (!root) {
            ThrowFailure(Result::kInvalidPath, L"Checking we have a root item");
        }
    }
    // A composite is no member of itself, whatever has become of its token.
    if (NeedsExtraction(root) && !ItemAs<CContainerComposite>(root)) {
        const auto queued =
            FindQueuedItem(owner, RequireView<IContainerItemAttributes>(root).GetKey());
        if (!queued) {
            Queue(owner, root);
            return;
        }
        subItem.SetParentItem(queued);
    }
    m_available.push_back(item.GetItem());
}

Ptr<IContainerItem> CMemberRequest::FindQueuedItem(const Ptr<CContainerComposite>& owner,
                                                   const std::wstring& key) const
{
    const auto group = m_groups.find(owner);
    if (group == m_groups.end()) {
        return nullptr;
    }
    const auto& [items, files, byKey] = group->second;
    const auto found = byKey.find(key);
    return found == byKey.end() ? nullptr : items[found->second];
}

void CMemberRequest::Queue(const Ptr<CContainerComposite>& owner, const Ptr<IContainerItem>& item)
{
    ThrowIfFailed(CreateExtractToMemoryInfo(owner, item), L"Adding extract item to map");
}

HRESULT CMemberRequest::CreateExtractToMemoryInfo(const Ptr<CContainerComposite>& owner,
                                                  const Ptr<IContainerItem>& item)
{
    return Guarded(kSource, [&] {
        const auto& member = RequireView<IContainerItemAttributes>(item);
        // A stored item may ask for text from an extension that has no way of giving it.
        const bool toMemory =
            !m_fileRequired && member.HasCompositeFlag() && owner->GetInterpreter()->HasFolders();
        Ptr<IExtractFile> file;
        ThrowIfFailed(toMemory ? AddMemoryExtract(member, file) : AddTempFileExtract(member, file),
                      L"Creating extract to memory info");
        Group& group = m_groups[owner];
        group.items.push_back(item);
        group.files.push_back(file);
        group.byKey.try_emplace(file->GetKey(), group.files.size() - 1);
        return S_OK;
    });
}

HRESULT CMemberRequest::ExtractFileList()
{
    return Guarded(kSource, [&] {
        // Stands in where the progress has no children, so that the extension still sees a cancel.
        CProgressHelper cancel;
        cancel.AddPredicate([this] { return IsCancelled(); });
        int64_t index = 0;
        for (const auto& [owner, group] : m_groups) {
            if (IsCancelled()) {
                break;
            }
            Ptr<IWorkProgress> child;
            if (m_progress) {
                m_progress->CreateChild(child, index++, std::ssize(m_groups), nullptr);
            }
            ThrowIfFailed(owner->ExtractFiles(group.files, &m_parms, child ? child.get() : &cancel),
                          L"Extracting list of files from container");
            MakeTokens(group);
        }
        return S_OK;
    });
}

void CMemberRequest::MakeTokens(const Group& group) const
{
    for (size_t i = 0; i < group.files.size() && !IsCancelled(); ++i) {
        IExtractFile& file = *group.files[i];
        if (FAILED(file.GetResult())) {
            continue;
        }
        const auto& item = group.items[i];
        if (const auto token =
                TakeExtractedContent(file, RequireView<IContainerItemAttributes>(item).GetName())) {
            RequireView<ITokenizableItem>(item).SetAccessToken(token);
        } else {
            file.SetResult(Result::kNotFound);
        }
    }
}

HRESULT CMemberRequest::AddExtractedItems(IItemTokenList& tokens) const
{
    return Guarded(kSource, [&] {
        for (const auto& [owner, group] : m_groups) {
            for (size_t i = 0; i < group.files.size(); ++i) {
                const HRESULT result = group.files[i]->GetResult();
                if (FAILED(result)) {
                    tokens.AddWithoutToken(group.items[i], result);
                } else if (!tokens.AddWithToken(group.items[i], &m_parms)) {
                    tokens.AddWithoutToken(group.items[i], Result::kTokenRefused);
                }
            }
        }
        return S_OK;
    });
}

}  // namespace pathmoor
