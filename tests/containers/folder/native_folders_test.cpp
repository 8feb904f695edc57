// What only a Linux file system can hold, and a listing that the system breaks off.

#include <climits>
#include <filesystem>
#include <fstream>

#include "containers/folder/folder_fixture.h"
#include "platform/posix/names.h"
#include "platform/posix/system_call.h"

namespace pathmoor::test {
namespace {

namespace fs = std::filesystem;

// The fault hook outlives a test, so the destructor removes it even when the test never set one.
// Otherwise an injected error could reach the next test.
class NativeFolder : public FolderFixture {
protected:
    ~NativeFolder() override { posix::SetFaultHook(nullptr); }

    const fs::path m_root = ToNativePath(m_tree.Root());
};

// Each of the 13 names serves as a folder and, inside each folder, as a file, which gives 169
// files. A file's content is its own native path, so two names that get confused show up as wrong
// content. The files are made with native calls so that the names reach the disk unaltered.
TEST_F(NativeFolder, HostileNamesSurviveFromListingToToken)
{
    const std::vector<std::string> names = {
        "back\\slash", "co:lon", "new\nline",      "blank ",     " blank", " ",   "dot.",
        "*.*",         "<&\">",  "bad\xFF\xC3utf", "\U0001F600", "Case",   "case"};
    std::vector<std::string> expected;
    for (const std::string& folder : names) {
        fs::create_directory(m_root / folder);
        for (const std::string& file : names) {
            std::ofstream(m_root / folder / file) << expected.emplace_back(folder + '/' + file);
        }
    }
    EXPECT_THAT(ReadAllAfterStoring(m_tree.Root()), testing::UnorderedElementsAreArray(expected));
    EXPECT_THAT(m_log.Texts(), IsEmpty());
}

// The walk goes from "start" over its link to "Case" and from there to "case". A loop check that
// ignored case would take the second folder for the first and lose its file.
TEST_F(NativeFolder, LinksToFoldersThatDifferOnlyInCaseAreNoLoop)
{
    for (const char* name : {"Case", "case"}) {
        fs::create_directory(m_root / name);
        std::ofstream(m_root / name / "file") << name;
    }
    fs::create_directory(m_root / "start");
    fs::create_directory_symlink("../Case", m_root / "start/link");
    fs::create_directory_symlink("../case", m_root / "Case/link");
    m_host.followReparsePoints = true;
    EXPECT_THAT(ReadAllAfterStoring(m_tree.Path(L"start")), UnorderedElementsAre("Case", "case"));
}

TEST_F(NativeFolder, FileBeyondTheLongestNativePathIsRead)
{
    std::wstring relative;
    // With a PATH_MAX of 4096 and a NAME_MAX of 255, each round adds 256 characters. Sixteen
    // rounds give exactly 4096, so a seventeenth follows.
    while (relative.size() <= PATH_MAX) {
        relative += std::wstring(NAME_MAX, L'x') + L'\\';
    }
    m_tree.AddFile(relative + L"file", "far");
    EXPECT_THAT(ReadAllAfterStoring(m_tree.Root()), ElementsAre("far"));
}

TEST_F(NativeFolder, ListingThatBreaksOffDeliversWhatItReadAndFails)
{
    m_tree.AddFile(L"a");
    m_tree.AddFile(L"b");
    // Static, so that the hook can count without capturing anything.
    static int reads;
    reads = 0;
    // The hook returns the error to inject, or 0 to let the call proceed. The first read delivers
    // both names and the second fails.
    posix::SetFaultHook(
        [](std::string_view call) { return call == "getdents64" && ++reads == 2 ? EIO : 0; });

    HRESULT hr = S_OK;
    EXPECT_THAT(PathsOf(m_host.List(Open(m_tree.Root()), &hr), m_tree.Root()),
                ElementsAre(L"a", L"b"));
    EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_IO_DEVICE));
    EXPECT_EQ(m_log.Count(m_tree.Root()), 1U);
}

}  // namespace
}  // namespace pathmoor::test
