#include "common/base_access_token.h"
#include "common/guard.h"
#include "common/paths.h"
#include "containers/container_file.h"
#include "containers/folder/container_dir.h"
#include "containers/folder/rename_file.h"

namespace pathmoor {
namespace {

/// Whether a file of that name would lie in the folder to whose path the name is joined.
bool IsPlainName(const std::wstring& name)
{
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(L"\\/:") == std::wstring::npos;
}

}  // namespace

bool CContainerDir::CanRename(const Ptr<IContainerItem>& item) const
{
    // Every file item offers the interface, whether or not its attributes can follow.
    const auto* file = ItemAs<IContainerFile>(item);
    return file && dynamic_cast<IContainerItemAttributesModifiable*>(file->GetAttributes().get());
}

HRESULT CContainerDir::RenameItem(const Ptr<IContainerItem>& item, const std::wstring& newName,
                                  std::wstring* finalName)
{
    return Guarded(kSource, [&] {
        if (!CanRename(item)) {
            ThrowFailure(Result::kNotSupported, L"Checking item can be renamed");
        }
        if (!IsPlainName(newName)) {
            ThrowFailure(Result::kInvalidPath, L"Checking new name");
        }
        std::wstring folder;
        ThrowIfFailed(GetSearchPath(folder), L"Getting shell path");
        const std::wstring oldName = ItemAs<IContainerItemAttributes>(item)->GetFileName();
        std::wstring name;
        ThrowIfFailed(RenameFileWithShell(JoinExactPath(folder, oldName),
                                          JoinExactPath(folder, newName), name),
                      L"Renaming file");
        ItemAs<IContainerItemAttributesModifiable>(item)->Rename(name);
        if (finalName) {
            *finalName = name;
        }
        if (auto* holder = ItemAs<ITokenizableItem>(item); holder && holder->HasAccessToken()) {
            holder->SetAccessToken(nullptr);
            CTokenExtractParms parms;
            ThrowIfFailed(GetAccessToken(item, nullptr, &parms, nullptr),
                          L"Replacing access token");
        }
        return S_OK;
    });
}

}  // namespace pathmoor
