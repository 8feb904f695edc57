#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pathmoor::test {

/// A new, empty folder that is removed with all its content. Relative paths use backslashes.
class CTempTree {
public:
    CTempTree();
    CTempTree(const CTempTree&) = delete;
    CTempTree& operator=(const CTempTree&) = delete;
    ~CTempTree();

    /// Without a backslash at its end.
    const std::wstring& Root() const { return m_root; }
    std::wstring Path(std::wstring_view relative) const;

    /// Both make the folders on the way, and return the full path.
    std::wstring AddFolder(std::wstring_view relative) const;
    std::wstring AddFile(std::wstring_view relative, std::string_view content = "") const;

private:
    std::wstring m_root;
};

bool Exists(const std::wstring& path);
void WriteBytes(const std::wstring& path, std::string_view content);
std::string ReadBytes(const std::wstring& path);

/// The names in a folder, sorted.
std::vector<std::wstring> ListFolder(const std::wstring& folder);

/// The names in the library's temporary folder.
std::vector<std::wstring> TempFiles();

}  // namespace pathmoor::test
