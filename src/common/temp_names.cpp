#include "common/temp_names.h"

#include "common/format.h"
#include "common/guard.h"
#include "common/paths.h"
#include "common/unique_name.h"
#include "pathmoor/tessary.h"
#include "platform/text.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"TempFile";

/// The extension comes from a name inside an archive or on a device, and so may hold anything.
std::wstring GetSafeExtension(std::wstring_view itemName)
{
    // At four bytes a character, the whole name stays within the 255 bytes of a Linux file name.
    constexpr size_t kMaxLength = 50;
    std::wstring extension = GetExtension(itemName).substr(0, kMaxLength);
    SanitizeFileName(extension);
    return std::wstring(Trim(extension));
}

}  // namespace

HRESULT MakeTempPath(std::wstring* file, std::wstring& folder)
{
    return Guarded(kSource, [&] {
        ThrowIfFailed(TESSARY::GetQVXTempPath(folder), L"Getting temp path");
        if (folder.empty()) {
            ThrowFailure(E_FAIL, L"Checking for valid temp path");
        }
        EndWithSeparator(folder);
        if (file) {
            GUID guid{};
            ThrowIfFailed(CoCreateGuid(&guid), L"Creating GUID for temp name");
            *file = folder + L"Qvt_" + BytesToHex(std::as_bytes(std::span(&guid, 1))) + L".tmp";
        }
        return S_OK;
    });
}

HRESULT MakeTempFileName(std::wstring_view itemName, std::wstring* plainPath, std::wstring& path)
{
    return Guarded(kSource, [&] {
        std::wstring file;
        std::wstring folder;
        ThrowIfFailed(MakeTempPath(&file, folder), L"Getting temp path name");
        const std::wstring extension = GetSafeExtension(itemName);
        path = extension.empty() ? file : file + L'.' + extension;
        if (plainPath) {
            *plainPath = file;
        }
        return S_OK;
    });
}

}  // namespace pathmoor
