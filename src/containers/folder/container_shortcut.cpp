#include "containers/folder/container_shortcut.h"

#include <utility>

#include <boost/make_shared.hpp>

#include "common/format.h"
#include "common/guard.h"
#include "common/paths.h"
#include "containers/folder/container_dir.h"
#include "containers/folder/shell_link.h"
#include "platform/text.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"ContainerShortCut";

Ptr<IMoniker> MakeShortcutMoniker(const IContainer& parent, const std::wstring& name)
{
    Ptr<IMoniker> moniker = parent.GetMoniker()->Clone();
    moniker->AddPathEntry(MonikerEntryType::kShortcut, name);
    return moniker;
}

HRESULT ResolveReparseTarget(const std::wstring& path, std::wstring& target)
{
    return Guarded(kSource, [&] {
        return ThrowIfFailed(GetFinalPath(path, target), L"Resolving reparse target");
    });
}

/// The final path of what a shortcut file with those attributes points to. Throws.
std::wstring ResolveShortcutFile(const std::wstring& link, DWORD attributes)
{
    std::wstring stored;
    WIN32_FIND_DATAW data{};
    if (ResolveLink(link, stored, data) != S_OK) {
        ThrowFailure(Result::kBadShortcutTarget,
                     FormatString(L"Retrieving path for short-cut (0x{:x}): {}", attributes, link));
    }
    std::wstring target;
    ThrowIfFailed(GetFinalPath(stored, target), L"Getting final path name for shortcut");
    return target;
}

}  // namespace

CContainerShortCut::CContainerShortCut(const Ptr<IContainer>& parent, const std::wstring& name)
    : CContainerBase(MakeShortcutMoniker(*parent, name), parent)
{}

template <class Operation>
HRESULT CContainerShortCut::OnTarget(const Operation& operation)
{
    Ptr<IContainer> target;
    const HRESULT result = GetTargetContainer(target);
    return FAILED(result) ? result : operation(*target);
}

HRESULT CContainerShortCut::EnumerateItems(IContainerItemList* sink, ITraverseMgr* manager,
                                           const Ptr<IPathmoorLibData>& library)
{
    return OnTarget(
        [&](IContainer& target) { return target.EnumerateItems(sink, manager, library); });
}

HRESULT CContainerShortCut::GetAccessToken(const Ptr<IContainerItem>& item,
                                           Ptr<IAccessToken>* token, ITokenExtractParms* parms,
                                           IWorkProgress* progress)
{
    return OnTarget(
        [&](IContainer& target) { return target.GetAccessToken(item, token, parms, progress); });
}

HRESULT CContainerShortCut::GetItemAttributes(const std::wstring& key,
                                              Ptr<IContainerItemAttributes>& attributes)
{
    return OnTarget([&](IContainer& target) { return target.GetItemAttributes(key, attributes); });
}

HRESULT CContainerShortCut::GetAccessTokens(const ItemVector& items, IItemTokenList* tokens,
                                            ITokenExtractParms* parms, IWorkProgress* progress)
{
    return OnTarget(
        [&](IContainer& target) { return target.GetAccessTokens(items, tokens, parms, progress); });
}

HRESULT CContainerShortCut::GetSearchPath(std::wstring& path)
{
    return Guarded(kSource,
                   [&] { return ThrowIfFailed(GetTargetPath(path), L"Getting target path"); });
}

bool CContainerShortCut::IsAvailable()
{
    return IsExistingFolder(m_moniker->GetEntry(0)->GetText());
}

bool CContainerShortCut::IsPathInChain(const std::wstring& path)
{
    const HRESULT found = Guarded(kSource, [&] {
        std::wstring target;
        ThrowIfFailed(GetTargetPath(target), L"Getting target path");
        return EqualsNoCase(path, target) || IsPathInChainOf(m_parent, path) ? S_OK : S_FALSE;
    });
    return found == S_OK;
}

HRESULT CContainerShortCut::GetLinkPath(std::wstring& path) const
{
    return Guarded(kSource, [&] {
        std::wstring folder;
        ThrowIfFailed(m_parent->GetSearchPath(folder), L"Getting parent search path");
        path = JoinExactPath(std::move(folder), GetName());
        return S_OK;
    });
}

HRESULT CContainerShortCut::GetTargetPath(std::wstring& path)
{
    return Guarded(kSource, [&] {
        if (!m_isResolved) {
            // Resolving may be slow and may call the host's log, so it holds no lock. The first
            // thread to finish wins.
            std::wstring target = ResolveTarget();
            const CAutoLock lock(m_lock);
            if (!m_isResolved) {
                m_target = std::move(target);
                m_isResolved = true;
            }
        }
        path = m_target;
        return S_OK;
    });
}

std::wstring CContainerShortCut::ResolveTarget() const
{
    std::wstring link;
    ThrowIfFailed(GetLinkPath(link), L"Getting shortcut path");
    const DWORD attributes = GetFileAttributesW(link.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        ThrowFailure(Result::kBadShortcutTarget, L"Getting attributes for link: " + link);
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return ResolveShortcutFile(link, attributes);
    }
    std::wstring target;
    ThrowIfFailed(ResolveReparseTarget(link, target), L"Getting reparse target");
    return target;
}

HRESULT CContainerShortCut::GetTargetContainer(Ptr<IContainer>& container)
{
    return Guarded(kSource, [&] {
        std::wstring target;
        ThrowIfFailed(GetTargetPath(target), L"Getting short cut path");
        if (!IsExistingFolder(target)) {
            ThrowFailure(Result::kBadShortcutTarget, L"Checking shortcut attributes: " + target);
        }
        container = CreateTargetDirContainer(*this, {});
        return S_OK;
    });
}

bool CContainerShortCut::IsTargetFolder()
{
    std::wstring target;
    return SUCCEEDED(GetTargetPath(target)) && IsExistingFolder(target);
}

bool CContainerShortCut::IsTargetInChain()
{
    const HRESULT found = Guarded(kSource, [&] {
        auto* chain = dynamic_cast<IContainerShell*>(m_parent.get());
        if (!chain) {
            return S_FALSE;
        }
        std::wstring target;
        ThrowIfFailed(GetTargetPath(target), L"Getting shell path for check");
        return chain->IsPathInChain(target) ? S_OK : S_FALSE;
    });
    return found == S_OK;
}

bool IsPathInChainOf(const Ptr<IContainer>& container, const std::wstring& path)
{
    auto* chain = dynamic_cast<IContainerShell*>(container.get());
    return chain && chain->IsPathInChain(path);
}

Ptr<CContainerShortCut> CreateShortCutContainer(const Ptr<IContainer>& parent,
                                                const std::wstring& name)
{
    return boost::make_shared<CContainerShortCut>(parent, name);
}

}  // namespace pathmoor
