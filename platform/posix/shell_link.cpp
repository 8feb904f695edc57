// With this feature on, liblnk.h would need the headers of a library that we have no use for.
#include <liblnk/features.h>
#undef LIBLNK_HAVE_BFIO
#include <liblnk.h>

#include <filesystem>
#include <string>

#include "platform/com_object.h"
#include "platform/file_time.h"
#include "platform/posix/built_in_classes.h"
#include "platform/posix/names.h"
#include "platform/posix/open_file.h"
#include "platform/posix/results.h"
#include "platform/text.h"

namespace pathmoor::posix {
namespace {

// The library wants the address of the pointer and clears what it finds there. Here that is the
// parameter, so the owner's own copy stays as it was.
struct LinkFileTraits : NullableTraits<liblnk_file_t*> {
    static void Free(Type file) { liblnk_file_free(&file, nullptr); }
};

/// What a shortcut file says.
struct Shortcut {
    std::wstring target;
    std::wstring relativeTarget;  ///< From the shortcut's folder.
    WIN32_FIND_DATAW remembered{};
};

/// Empty when the file does not have that text.
std::wstring ReadText(liblnk_file_t* file, auto getSize, auto getText)
{
    // The library is asked twice: first for the size in bytes, then for that many bytes of UTF-8.
    std::size_t size = 0;
    if (getSize(file, &size, nullptr) != 1) {
        return {};
    }
    std::string bytes(size, '\0');
    if (getText(file, reinterpret_cast<std::uint8_t*>(bytes.data()), size, nullptr) != 1) {
        return {};
    }
    // UTF-8 never decodes to more characters than it has bytes, so size + 1 leaves room for a
    // terminator whether or not `size` counts one. For `C:\a` with a size of 5, the buffer holds 6
    // and the text is cut at the first null, to 4.
    std::wstring text(size + 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.c_str(), -1, text.data(), static_cast<int>(text.size()));
    return text.substr(0, text.find(L'\0'));
}

FILETIME ReadTime(liblnk_file_t* file, auto getTime)
{
    // Stays zero if the library has no time to give.
    std::uint64_t ticks = 0;
    getTime(file, &ticks, nullptr);
    return ToFileTime(ticks);
}

Shortcut ReadShortcut(liblnk_file_t* file)
{
    Shortcut shortcut;
    shortcut.target =
        ReadText(file, liblnk_file_get_utf8_local_path_size, liblnk_file_get_utf8_local_path);
    // A target on a share has no local path, so the network path stands in for it.
    if (shortcut.target.empty()) {
        shortcut.target = ReadText(file, liblnk_file_get_utf8_network_path_size,
                                   liblnk_file_get_utf8_network_path);
    }
    shortcut.relativeTarget =
        ReadText(file, liblnk_file_get_utf8_relative_path_size, liblnk_file_get_utf8_relative_path);

    // Results are not checked here: a field that cannot be read keeps the zero that `remembered`
    // began with. The size goes into the low half, and the high half stays zero.
    WIN32_FIND_DATAW& data = shortcut.remembered;
    liblnk_file_get_file_attribute_flags(file, &data.dwFileAttributes, nullptr);
    liblnk_file_get_file_size(file, &data.nFileSizeLow, nullptr);
    data.ftCreationTime = ReadTime(file, liblnk_file_get_file_creation_time);
    data.ftLastAccessTime = ReadTime(file, liblnk_file_get_file_access_time);
    data.ftLastWriteTime = ReadTime(file, liblnk_file_get_file_modification_time);
    return shortcut;
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

/// Debian 12's liblnk reads every character beyond the basic plane too low by the same amount.
std::wstring MendSurrogates(std::wstring text)
{
    // U+1F600, for example, is read as U+1F201, and adding 0x3FF restores it. Text that was read
    // correctly would be spoilt, so Resolve tries the text as it stands first.
    constexpr wchar_t kShortfall = 0x3FF;
    for (wchar_t& character : text) {
        character += IsInBasicPlane(character) ? 0 : kShortfall;
    }
    return text;
}

std::size_t NameStart(std::wstring_view path)
{
    // Without a backslash, rfind gives npos, and adding 1 wraps to 0, so the whole path is the
    // name. For `C:\a\b.txt` the result is 5.
    return path.rfind(L'\\') + 1;
}

class CShellLink final : public CComObject<IShellLinkW, IPersistFile> {
public:
    HRESULT Load(LPCOLESTR path, DWORD /*mode*/) override
    {
        return path ? ComBoundary([&] { return LoadFile(path); }) : E_INVALIDARG;
    }

    HRESULT Resolve(HWND /*window*/, DWORD /*flags*/) override
    {
        return ComBoundary([&] {
            // The first candidate that exists wins, so the stored target goes before the places it
            // may have moved to. When none exists, the target stays as it was read.
            const bool isFound = Exists(m_shortcut.target) ||
                                 Adopt(MendSurrogates(m_shortcut.target)) ||
                                 Relocate(m_shortcut.relativeTarget) ||
                                 Relocate(MendSurrogates(m_shortcut.relativeTarget));
            return isFound ? S_OK : S_FALSE;
        });
    }

    HRESULT GetPath(LPWSTR buffer, int capacity, WIN32_FIND_DATAW* findData,
                    DWORD /*flags*/) override
    {
        const std::wstring_view target = m_shortcut.target;
        // A negative capacity would turn into a huge size, so it counts as zero, and then nothing
        // is written.
        CopyCutText(target, buffer, std::max(capacity, 0));
        if (findData) {
            *findData = target.empty() ? WIN32_FIND_DATAW{} : m_shortcut.remembered;
            // The name comes from the current target, so it follows a target that Resolve has
            // replaced, while the size and times remain those that the shortcut remembers.
            CopyCutText(target.substr(NameStart(target)), findData->cFileName, MAX_PATH);
        }
        return target.empty() ? S_FALSE : S_OK;
    }

private:
    HRESULT LoadFile(std::wstring_view path)
    {
        struct stat status;
        // Must stay open until liblnk is done, since the name under /proc leads to the file only
        // while the descriptor lives. Being declared before `file`, it is closed after it.
        const CDescriptor opened = OpenChecked(CNativePath(path), O_RDONLY, false, status);
        if (!opened) {
            return HRESULT_FROM_WIN32(GetLastError());
        }
        // liblnk opens by name. This one is short, and stands for the file that was just checked.
        const std::string name = "/proc/self/fd/" + std::to_string(opened.Get());
        Owned<LinkFileTraits> file;
        if (liblnk_file_initialize(file.Put(), nullptr) != 1 ||
            liblnk_file_open(file.Get(), name.c_str(), LIBLNK_OPEN_READ, nullptr) != 1) {
            return E_FAIL;
        }
        // Reached only once the file is open, so a failed open leaves the previously loaded
        // shortcut in place.
        m_shortcut = ReadShortcut(file.Get());
        m_folder = path.substr(0, NameStart(path));
        return S_OK;
    }

    /// Finds a target that has moved together with its shortcut.
    bool Relocate(const std::wstring& relativeTarget)
    {
        // Normalizing works on the text alone: `links/../docs/b.txt` becomes `docs/b.txt` without
        // looking at the disk.
        const std::filesystem::path moved = ToNativePath(m_folder + relativeTarget);
        // An empty relative path would name the shortcut's own folder, which exists and would be
        // adopted as the target.
        return !relativeTarget.empty() &&
               Adopt(ToListedWindowsPath(moved.lexically_normal().native()));
    }

    /// Takes `target` for the shortcut's if it exists.
    bool Adopt(std::wstring target)
    {
        if (!Exists(target)) {
            return false;
        }
        m_shortcut.target = std::move(target);
        return true;
    }

    Shortcut m_shortcut;
    std::wstring m_folder;  ///< The shortcut's own, with its backslash.
};

}  // namespace

ComPtr<IUnknown> MakeShellLink()
{
    // Both interfaces derive from IUnknown, so the object has to be asked for the one that stands
    // for its identity.
    return MakeCom<CShellLink>().As<IUnknown>();
}

}  // namespace pathmoor::posix
