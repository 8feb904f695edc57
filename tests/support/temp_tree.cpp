#include "support/temp_tree.h"

#include <algorithm>
#include <array>
#include <random>

#include <gtest/gtest.h>

#include "pathmoor/tessary.h"
#include "platform/handle.h"
#include "support/folder_link.h"

namespace pathmoor::test {
namespace {

void RemoveTree(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        for (const std::wstring& name : ListFolder(path)) {
            RemoveTree(path + L'\\' + name);
        }
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    if (!DeleteFileW(path.c_str())) {
        RemoveDirectoryW(path.c_str());
    }
}

}  // namespace

CTempTree::CTempTree()
{
    std::array<wchar_t, MAX_PATH> temp{};
    GetTempPathW(MAX_PATH, temp.data());
    m_root = temp.data() + (L"pathmoor-test-" + std::to_wstring(std::random_device()()));
    EXPECT_TRUE(CreateDirectoryW(m_root.c_str(), nullptr)) << m_root;
}

CTempTree::~CTempTree()
{
    // Without the prefix, Windows drops the blank at the end of a name.
    RemoveTree(LR"(\\?\)" + m_root);
    RemoveLeftoverLinks(m_root);
}

std::wstring CTempTree::Path(std::wstring_view relative) const
{
    return (m_root + L'\\').append(relative);
}

std::wstring CTempTree::AddFolder(std::wstring_view relative) const
{
    if (const size_t last = relative.rfind(L'\\'); last != std::wstring_view::npos) {
        AddFolder(relative.substr(0, last));
    }
    CreateDirectoryW(Path(relative).c_str(), nullptr);
    return Path(relative);
}

std::wstring CTempTree::AddFile(std::wstring_view relative, std::string_view content) const
{
    if (const size_t last = relative.rfind(L'\\'); last != std::wstring_view::npos) {
        AddFolder(relative.substr(0, last));
    }
    WriteBytes(Path(relative), content);
    return Path(relative);
}

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteBytes(const std::wstring& path, std::string_view content)
{
    const FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file) << path;
    DWORD written = 0;
    WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    ASSERT_EQ(written, content.size());
}

std::string ReadBytes(const std::wstring& path)
{
    const FileHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                      nullptr));
    EXPECT_TRUE(file) << path;
    std::string content;
    std::array<char, 4096> block{};
    DWORD read = 0;
    while (file && ReadFile(file.Get(), block.data(), block.size(), &read, nullptr) && read > 0) {
        content.append(block.data(), read);
    }
    return content;
}

std::vector<std::wstring> ListFolder(const std::wstring& folder)
{
    const std::wstring pattern = folder + (folder.ends_with(L'\\') ? L"*" : L"\\*");
    WIN32_FIND_DATAW entry{};
    const FindHandle find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                           FindExSearchNameMatch, nullptr, 0));
    std::vector<std::wstring> names;
    for (bool more = static_cast<bool>(find); more; more = FindNextFileW(find.Get(), &entry)) {
        names.emplace_back(entry.cFileName);
    }
    std::erase(names, L".");
    std::erase(names, L"..");
    std::ranges::sort(names);
    return names;
}

std::vector<std::wstring> TempFiles()
{
    std::wstring folder;
    EXPECT_EQ(TESSARY::GetQVXTempPath(folder), S_OK);
    return ListFolder(folder);
}

}  // namespace pathmoor::test
