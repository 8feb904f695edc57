#include "containers/folder/container_single_file.h"

#include <utility>

#include "containers/moniker.h"

namespace pathmoor {
namespace {

Ptr<IContainerItemAttributes> GetAttributesOf(const Ptr<IContainerItem>& item)
{
    return boost::dynamic_pointer_cast<IContainerItemAttributes>(item);
}

}  // namespace

CContainerDirSingleFile::CContainerDirSingleFile(Ptr<IContainer> folder, Ptr<IContainerItem> item)
    : CContainerBase(MakeChildMoniker(*folder->GetMoniker(), MonikerEntryType::kNoContainer,
                                      GetAttributesOf(item))),
      m_folder(std::move(folder)),
      m_item(std::move(item)),
      m_attributes(GetAttributesOf(m_item))
{}

uint64_t CContainerDirSingleFile::GetMemorySize() const
{
    return m_attributes->GetMemorySize() + m_item->GetMemorySize();
}

HRESULT CContainerDirSingleFile::EnumerateItems(IContainerItemList* sink, ITraverseMgr* manager,
                                                const Ptr<IPathmoorLibData>& /*library*/)
{
    if (manager->AcceptItem(m_folder.get(), m_attributes)) {
        sink->AddContainerItem(this, m_item);
    }
    return S_OK;
}

HRESULT CContainerDirSingleFile::GetAccessToken(const Ptr<IContainerItem>& item,
                                                Ptr<IAccessToken>* token, ITokenExtractParms* parms,
                                                IWorkProgress* progress)
{
    return GetAttributesOf(item) ? m_folder->GetAccessToken(item, token, parms, progress) : E_FAIL;
}

HRESULT CContainerDirSingleFile::GetItemAttributes(const std::wstring& /*key*/,
                                                   Ptr<IContainerItemAttributes>& attributes)
{
    attributes = m_attributes;
    return S_OK;
}

HRESULT CContainerDirSingleFile::GetAccessTokens(const ItemVector& items, IItemTokenList* tokens,
                                                 ITokenExtractParms* parms, IWorkProgress* progress)
{
    tokens->Clear();
    if (items.empty()) {
        return S_OK;
    }
    const HRESULT result = GetAccessToken(items.front(), nullptr, parms, progress);
    if (SUCCEEDED(result)) {
        tokens->AddWithToken(items.front(), parms);
        if (progress) {
            progress->SetProgress(1, 1, nullptr);
        }
    }
    return result;
}

HRESULT CContainerDirSingleFile::GetSearchPath(std::wstring& path)
{
    path = m_item->GetMoniker()->GetPath() + m_attributes->GetName();
    return S_OK;
}

}  // namespace pathmoor
