#include "composite/composite_folder.h"

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "common/paths.h"
#include "common/progress_helper.h"
#include "composite/scoped_observer.h"
#include "containers/composite_bookmark.h"
#include "containers/container_file.h"
#include "containers/moniker_entry.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"ContainerCompositeFolder";

}  // namespace

Ptr<CContainerCompositeFolder> CreateCompositeFolder(Ptr<CContainerComposite> composite,
                                                     const Ptr<IMonikerEntry>& entry)
{
    return boost::make_shared<CContainerCompositeFolder>(std::move(composite), entry);
}

Ptr<CContainerCompositeFolder> CreateCompositeRootFolder(Ptr<CContainerComposite> composite,
                                                         std::wstring text, std::wstring key)
{
    return CreateCompositeFolder(
        std::move(composite), boost::make_shared<CMonikerEntry>(MonikerEntryType::kCompositeFolder,
                                                                std::move(text), std::move(key)));
}

CContainerCompositeFolder::CContainerCompositeFolder(Ptr<CContainerComposite> composite,
                                                     const Ptr<IMonikerEntry>& entry)
    : CContainerBase(ExtendMoniker(*composite->GetOwnMoniker(), entry), composite->GetParent()),
      m_composite(std::move(composite))
{}

Ptr<IContainer> CContainerCompositeFolder::CreateSubFolder(const Ptr<IMonikerEntry>& entry) const
{
    return CreateCompositeFolder(m_composite, entry);
}

void CContainerCompositeFolder::SelectThisFolder() const
{
    ICompositeInterpreter& interpreter = *m_composite->GetInterpreter();
    if (interpreter.HasFolders()) {
        ThrowIfFailed(interpreter.SelectFolder(m_moniker->GetLastEntry()->GetKey()),
                      L"Selecting folder");
    }
}

template <class Operation>
HRESULT CContainerCompositeFolder::InThisFolder(Operation operation) const
{
    return Guarded(kSource, [&] {
        const CAutoLock lock(m_composite->GetLock());
        SelectThisFolder();
        return operation();
    });
}

HRESULT CContainerCompositeFolder::GetAccessToken(const Ptr<IContainerItem>& item,
                                                  Ptr<IAccessToken>* token,
                                                  ITokenExtractParms* parms,
                                                  IWorkProgress* progress)
{
    return InThisFolder([&] { return m_composite->GetMemberToken(item, token, parms, progress); });
}

HRESULT CContainerCompositeFolder::GetItemAttributes(const std::wstring& key,
                                                     Ptr<IContainerItemAttributes>& attributes)
{
    return InThisFolder([&] { return m_composite->GetMemberAttributes(key, attributes); });
}

HRESULT CContainerCompositeFolder::GetAccessTokens(const ItemVector& items, IItemTokenList* tokens,
                                                   ITokenExtractParms* parms,
                                                   IWorkProgress* progress)
{
    return InThisFolder(
        [&] { return m_composite->GetMemberTokens(items, tokens, parms, progress); });
}

HRESULT CContainerCompositeFolder::EnumerateItems(IContainerItemList* sink, ITraverseMgr* manager,
                                                  const Ptr<IPathmoorLibData>& library)
{
    Listing listing{*manager, library};
    const HRESULT listed = Guarded(kSource, [&] { return EnumerateCompositeFolder(listing); });
    return Guarded(kSource, [&] {
        for (auto& child : listing.children) {
            // Holding on to a child would keep its temporary file until the last one is delivered.
            sink->AddContainerItem(this, std::exchange(child, nullptr));
        }
        return listed;
    });
}

HRESULT CContainerCompositeFolder::EnumerateCompositeFolder(Listing& listing)
{
    const CAutoLock lock(m_composite->GetLock());
    ICompositeInterpreter& interpreter = *m_composite->GetInterpreter();
    // The way to the next member may be long, as in a compressed stream.
    CCancelHelper<ITraverseMgr> cancel(&listing.manager);
    const CScopedObserver observer(interpreter, &cancel);
    listing.path = m_moniker->GetPath();
    HRESULT hr = S_OK;
    bool listFiles = true;
    if (interpreter.HasFolders()) {
        LocationVector pending;
        hr = ThrowIfFailed(listing.manager.GetMatchingPaths(listing.path, pending),
                           L"Get paths that match this folder");
        ListFolders(listing, pending);
        listFiles = listing.manager.IsPathTraversable(listing.path, true, true) || !pending.empty();
    }
    interpreter.Reset(nullptr);
    SelectThisFolder();
    if (listFiles) {
        ListMembers(listing);
    }
    return hr;
}

void CContainerCompositeFolder::ListFolders(Listing& listing, LocationVector& pending) const
{
    ICompositeInterpreter& interpreter = *m_composite->GetInterpreter();
    const std::wstring ownText = GetName();
    const std::wstring prefix = ownText.empty() ? ownText : ownText + kSeparator;
    SelectThisFolder();
    std::wstring name;
    std::wstring key;
    while (ThrowIfFailed(interpreter.GetNextFolder(name, key), L"Listing folders") == S_OK &&
           !listing.manager.ShouldStop()) {
        const std::wstring path = listing.path + name;
        if (listing.manager.IsPathTraversable(path, true, false)) {
            listing.children.push_back(CreateCompositeRootFolder(m_composite, prefix + name, key));
            std::erase_if(pending, [&](const auto& location) {
                return location->MatchPath(path, true, false) == Result::kMatch;
            });
        }
    }
}

void CContainerCompositeFolder::ListMembers(Listing& listing)
{
    ICompositeInterpreter& interpreter = *m_composite->GetInterpreter();
    Ptr<IContainerItemAttributes> member;
    while (ThrowIfFailed(interpreter.GetNextItem(member), L"Listing members") == S_OK &&
           !listing.manager.ShouldStop()) {
        ListMember(listing, member);
    }
}

void CContainerCompositeFolder::ListMember(Listing& listing,
                                           const Ptr<IContainerItemAttributes>& member)
{
    const std::wstring name = member->GetName();
    const bool accepted = listing.manager.AcceptItem(this, member);
    const bool mayNest = (member->GetCompositeAttributes() & CompositeItemFlags::kNotNested) == 0;
    if (mayNest && listing.library->IsComposite(name, listing.path) &&
        listing.manager.IsPathTraversable(listing.path + name, false, false)) {
        listing.children.push_back(boost::make_shared<CContainerCompositeBookmark>(
            GetSelf(), member, listing.library, false));
    } else if (accepted) {
        member->SetResultSource(listing.manager.GetResultSource());
        listing.children.push_back(boost::make_shared<CContainerFile>(m_moniker, member));
    }
}

}  // namespace pathmoor
