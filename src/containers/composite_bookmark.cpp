#include "containers/composite_bookmark.h"

#include <utility>

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "common/progress_helper.h"
#include "containers/container_file.h"
#include "containers/moniker.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"ContainerCompositeBookmark";

}  // namespace

CContainerCompositeBookmark::CContainerCompositeBookmark(
    const Ptr<IContainer>& parent, const Ptr<IContainerItemAttributes>& attributes,
    Ptr<IPathmoorLibData> library, bool listFileOnlyWhenText)
    : CContainerBase(
          MakeChildMoniker(*parent->GetMoniker(), MonikerEntryType::kComposite, attributes),
          parent),
      m_attributes(attributes),
      m_library(std::move(library)),
      m_listFileOnlyWhenText(listFileOnlyWhenText)
{}

HRESULT CContainerCompositeBookmark::OpenBookmarkedComposite(Ptr<IContainer>& container)
{
    return Open(nullptr, container);
}

void CContainerCompositeBookmark::OpenForListing(ITraverseMgr* manager)
{
    if (Ptr<IContainer> root; !m_bookmarksOnly) {
        Open(manager, root);
    }
}

HRESULT CContainerCompositeBookmark::Open(ITraverseMgr* manager, Ptr<IContainer>& root)
{
    const CAutoLock lock(m_section);
    if (!m_openResult) {
        m_openResult = OpenThroughLibrary(manager);
    }
    root = m_root;
    return *m_openResult;
}

HRESULT CContainerCompositeBookmark::OpenThroughLibrary(ITraverseMgr* manager)
{
    return Guarded(kSource, [&] {
        CCancelHelper<ITraverseMgr> cancel(manager);
        Ptr<IContainer> root;
        const HRESULT hr = m_library->OpenComposite(root, m_moniker->GetLastEntry(), m_parent,
                                                    m_attributes, &cancel);
        ThrowIfFailed(hr, L"Getting composite container");
        if (!root) {
            ThrowFailure(Result::kNoInterpreter, L"Looking for a bookmarked interpreter");
        }
        m_root = std::move(root);
        return hr;
    });
}

HRESULT CContainerCompositeBookmark::EnumerateItems(IContainerItemList* sink, ITraverseMgr* manager,
                                                    const Ptr<IPathmoorLibData>& library)
{
    Ptr<IContainer> root;
    const HRESULT hr = m_bookmarksOnly ? S_OK : Open(manager, root);
    if (!m_listed.exchange(true)) {
        OfferFile(*sink, *manager, *library, FAILED(hr));
    }
    return root ? root->EnumerateItems(sink, manager, library) : hr;
}

void CContainerCompositeBookmark::OfferFile(IContainerItemList& sink, ITraverseMgr& manager,
                                            IPathmoorLibData& library, bool openFailed)
{
    const std::wstring name = m_attributes->GetName();
    const bool hasText = library.HasTextInterpreter(name);
    const bool isWanted = (!m_listFileOnlyWhenText || hasText || openFailed) &&
                          manager.AcceptItem(m_parent.get(), m_attributes) &&
                          manager.IsPathTraversable(m_moniker->GetPath(), false, true);
    if (!isWanted) {
        return;
    }
    m_attributes->SetTextSearchable(openFailed ? library.IsTextSearchable(name) : hasText);
    m_attributes->SetResultSource(manager.GetResultSource());
    const Ptr<IContainerItem> file =
        boost::make_shared<CContainerFile>(m_parent->GetMoniker(), m_attributes);
    SetFileItem(file);
    sink.AddContainerItem(m_parent.get(), file);
}

void CContainerCompositeBookmark::SetFileItem(const Ptr<IContainerItem>& file)
{
    const CAutoLock lock(m_section);
    m_fileItem = file;
}

Ptr<IContainerItem> CContainerCompositeBookmark::GetFileItem() const
{
    const CAutoLock lock(m_section);
    return m_fileItem;
}

HRESULT CContainerCompositeBookmark::GetAccessToken(const Ptr<IContainerItem>& item,
                                                    Ptr<IAccessToken>* token,
                                                    ITokenExtractParms* parms,
                                                    IWorkProgress* progress)
{
    Ptr<IContainer> root;
    const HRESULT hr = OpenBookmarkedComposite(root);
    return root ? root->GetAccessToken(item, token, parms, progress) : hr;
}

HRESULT CContainerCompositeBookmark::GetItemAttributes(const std::wstring& key,
                                                       Ptr<IContainerItemAttributes>& attributes)
{
    Ptr<IContainer> root;
    const HRESULT hr = OpenBookmarkedComposite(root);
    return root ? root->GetItemAttributes(key, attributes) : hr;
}

HRESULT CContainerCompositeBookmark::GetAccessTokens(const ItemVector& items,
                                                     IItemTokenList* tokens,
                                                     ITokenExtractParms* parms,
                                                     IWorkProgress* progress)
{
    Ptr<IContainer> root;
    const HRESULT hr = OpenBookmarkedComposite(root);
    return root ? root->GetAccessTokens(items, tokens, parms, progress) : hr;
}

AccessType CContainerCompositeBookmark::GetAccessType()
{
    Ptr<IContainer> root;
    OpenBookmarkedComposite(root);
    return root ? root->GetAccessType() : AccessType::kNone;
}

HRESULT CContainerCompositeBookmark::GetSearchPath(std::wstring& path)
{
    path = m_moniker->GetPath();
    return S_OK;
}

bool CContainerCompositeBookmark::IsAvailable()
{
    Ptr<IContainer> root;
    return m_bookmarksOnly || (SUCCEEDED(OpenBookmarkedComposite(root)) && root->IsAvailable());
}

}  // namespace pathmoor
