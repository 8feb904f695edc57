#include "containers/shell/container_shell_folder.h"

#include <boost/make_shared.hpp>

#include "common/base_access_token.h"
#include "common/guard.h"
#include "common/streams.h"
#include "containers/item_token.h"
#include "containers/moniker.h"
#include "containers/shell/shell_func.h"
#include "containers/shell/shell_item_attributes.h"
#include "containers/token_loop.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"ContainerShellFolder";

Ptr<IMoniker> MakeShellMoniker(const Ptr<IContainer>& parent, const std::wstring& name,
                               const std::wstring& key)
{
    auto moniker = boost::make_shared<CMoniker>();
    moniker->AddEntry(MonikerEntryType::kShellFolder,
                      parent ? parent->GetMoniker()->GetPath() + name : name, key);
    return moniker;
}

HRESULT CreateShellFolderContainer(const Ptr<IContainer>& parent, const std::wstring& name,
                                   const std::wstring& key, Ptr<IContainer>& container)
{
    return Guarded(kSource, [&] {
        container = boost::make_shared<CContainerShellFolder>(parent, name, key);
        return S_OK;
    });
}

Ptr<IAccessToken> BindToStream(const IContainerItemAttributes& file)
{
    ComPtr<IShellItem> item;
    ThrowIfFailed(ParseShellItem(file.GetKey(), item), L"Getting this item");
    ComPtr<IBindCtx> context;
    ThrowIfFailed(CreateBindCtx(0, context.Put()), L"Creating bind context");
    BIND_OPTS options{sizeof options, 0, STGM_READ | STGM_SHARE_DENY_NONE, 0};
    context->SetBindOptions(&options);
    ComPtr<IStream> stream;
    ThrowIfFailed(item->BindToHandler(context.Get(), BHID_Stream, IID_IStream, stream.PutVoid()),
                  L"Binding to item's stream");
    return CreateStreamAccessToken(file.GetFileName(),
                                   boost::make_shared<CCOMStream>(std::move(stream)));
}

}  // namespace

CContainerShellFolder::CContainerShellFolder(const Ptr<IContainer>& parent, std::wstring name,
                                             const std::wstring& key)
    : CContainerBase(MakeShellMoniker(parent, name, key), parent), m_name(std::move(name))
{}

HRESULT CContainerShellFolder::GetThisShellItem(ComPtr<IShellItem>& item) const
{
    return ParseShellItem(m_moniker->GetLastEntry()->GetKey(), item);
}

HRESULT CContainerShellFolder::EnumerateItems(IContainerItemList* sink, ITraverseMgr* manager,
                                              const Ptr<IPathmoorLibData>& /*library*/)
{
    return Guarded(kSource, [&] {
        ComPtr<IShellItem> folder;
        ThrowIfFailed(GetThisShellItem(folder), L"Getting this shell item");
        const ComPtr<IEnumShellItems> children = BindToChildren(*folder);
        const bool isRecursive = manager->IsRecursive();
        return VisitShellItems(*children, [&](IShellItem& child) {
            ListChild(child, isRecursive, *sink, *manager);
            return true;
        });
    });
}

void CContainerShellFolder::ListChild(IShellItem& child, bool isRecursive, IContainerItemList& sink,
                                      ITraverseMgr& manager)
{
    const auto attributes = boost::make_shared<CShellItemAttributes>();
    if (FAILED(attributes->ReadShellItem(&child))) {
        return;
    }
    if (attributes->IsFolder()) {
        if (Ptr<IContainer> folder;
            isRecursive && SUCCEEDED(CreateSubShellFolder(*attributes, folder))) {
            sink.AddContainerItem(this, boost::dynamic_pointer_cast<IContainerItem>(folder));
        }
    } else if (manager.AcceptItem(this, attributes)) {
        attributes->SetResultSource(manager.GetResultSource());
        sink.AddContainerItem(this, boost::make_shared<CContainerFile>(m_moniker, attributes));
    }
}

HRESULT CContainerShellFolder::CreateSubShellFolder(const IContainerItemAttributes& attributes,
                                                    Ptr<IContainer>& folder)
{
    return Guarded(kSource, [&] {
        return ThrowIfFailed(CreateShellFolderContainer(GetSelf(), attributes.GetName(),
                                                        attributes.GetKey(), folder),
                             L"Creating sub shell folder");
    });
}

HRESULT CContainerShellFolder::GetAccessToken(const Ptr<IContainerItem>& item,
                                              Ptr<IAccessToken>* token,
                                              ITokenExtractParms* /*parms*/,
                                              IWorkProgress* /*progress*/)
{
    return Guarded(kSource, [&] { return GetOrMakeToken(item, token, BindToStream); });
}

HRESULT CContainerShellFolder::GetItemAttributes(const std::wstring& key,
                                                 Ptr<IContainerItemAttributes>& attributes)
{
    return Guarded(kSource, [&] {
        constexpr std::wstring_view kStep = L"Loading attr from item";
        ComPtr<IShellItem> item;
        ThrowIfFailed(ParseShellItem(key, item), kStep);
        const auto read = boost::make_shared<CShellItemAttributes>();
        ThrowIfFailed(read->ReadShellItem(item.Get()), kStep);
        attributes = read;
        return S_OK;
    });
}

HRESULT CContainerShellFolder::GetAccessTokens(const ItemVector& items, IItemTokenList* tokens,
                                               ITokenExtractParms* parms, IWorkProgress* progress)
{
    return CollectAccessTokens(kSource, TokenLoop::kStrict, *this, items, tokens, parms, progress);
}

HRESULT CreateRootShellFolder(IShellItem& item, Ptr<IContainer>& root)
{
    return Guarded(kSource, [&] {
        std::wstring name;
        ThrowIfFailed(GetShellItemName(item, name), L"Getting display name for shell item");
        std::wstring key;
        ThrowIfFailed(GetShellItemKey(item, key), L"Getting key for shell item");
        return ThrowIfFailed(CreateShellFolderContainer(nullptr, name, key, root),
                             L"Creating shell folder");
    });
}

HRESULT CreateRootShellFolderFromEntry(const IMonikerEntry& entry, Ptr<IContainer>& root)
{
    return Guarded(kSource, [&] {
        return ThrowIfFailed(
            CreateShellFolderContainer(nullptr, entry.GetText(), entry.GetKey(), root),
            L"Creating shell folder");
    });
}

}  // namespace pathmoor
