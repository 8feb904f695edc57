// The access tokens of a folder's files. Every content thread comes through here for every file.

#include <utility>

#include "common/base_access_token.h"
#include "common/guard.h"
#include "common/paths.h"
#include "containers/folder/container_dir.h"
#include "containers/folder/dir_item_attributes.h"
#include "containers/folder/shell_link.h"
#include "containers/item_token.h"
#include "containers/token_loop.h"

namespace pathmoor {
namespace {

/// The file that a shortcut leads to; empty when it leads to a folder or nowhere.
std::wstring ResolveFileTarget(const std::wstring& link)
{
    std::wstring target;
    WIN32_FIND_DATAW data{};
    const bool isFile = ResolveExistingTarget(link, target, data) &&
                        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    return isFile ? target : std::wstring();
}

/// The file whose content stands for that of a shortcut item; empty when that is the item's own.
/// A target that the listing left open is resolved now, and kept.
std::wstring GetShortcutTarget(const Ptr<IContainerItem>& item, const std::wstring& link)
{
    const auto* file = ItemAs<IContainerFile>(item);
    const auto attributes =
        file ? boost::dynamic_pointer_cast<CDirItemAttributes>(file->GetAttributes()) : nullptr;
    if (!attributes) {
        return {};
    }
    std::wstring target = attributes->GetShortcutTarget();
    if (target == kUnresolvedTarget) {
        target = ResolveFileTarget(link);
        attributes->SetShortcutTarget(target);
    }
    return target;
}

std::wstring GetContentPath(const Ptr<IContainerItem>& item, std::wstring folder,
                            const std::wstring& name)
{
    std::wstring path = JoinExactPath(std::move(folder), name);
    if (IsShortcutPath(name)) {
        if (std::wstring target = GetShortcutTarget(item, path); !target.empty()) {
            return target;
        }
    }
    return path;
}

}  // namespace

HRESULT CContainerDir::GetAccessToken(const Ptr<IContainerItem>& item, Ptr<IAccessToken>* token,
                                      ITokenExtractParms* /*parms*/, IWorkProgress* /*progress*/)
{
    return Guarded(kSource, [&] {
        return GetOrMakeToken(item, token, [&](const IContainerItemAttributes& attributes) {
            std::wstring folder;
            ThrowIfFailed(GetSearchPath(folder), L"Getting search path");
            std::wstring path = GetContentPath(item, std::move(folder), attributes.GetFileName());
            Ptr<IAccessToken> made;
            ThrowIfFailed(CreateDirAccessToken(std::move(path), made),
                          L"Creating new token for dir item");
            return made;
        });
    });
}

HRESULT CContainerDir::GetAccessTokens(const ItemVector& items, IItemTokenList* tokens,
                                       ITokenExtractParms* parms, IWorkProgress* progress)
{
    return CollectAccessTokens(kSource, TokenLoop::kStrict, *this, items, tokens, parms, progress);
}

HRESULT CreateDirAccessToken(std::wstring path, Ptr<IAccessToken>& token)
{
    std::wstring name;
    if (!SplitPath(path, nullptr, &name)) {
        return Result::kInvalidData;
    }
    // The folder keeps its backslash, which protects a blank at the end of its name.
    path.resize(WithoutTrailingSeparators(path).size() - name.size());
    token = CBaseAccessToken::Create({.name = std::move(name),
                                      .realFolder = std::move(path),
                                      .hasItemName = true,
                                      .hasFileData = true,
                                      .origin = AccessType::kOnDisk});
    return S_OK;
}

}  // namespace pathmoor
