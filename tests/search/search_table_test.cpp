// One table of searches, replayed through every search type, schedule mode, number of threads and
// queue limit. What each must give is worked out from the list of the tree's files alone.

#include <algorithm>
#include <limits>
#include <set>

#include <fmt/xchar.h>
#include <gmock/gmock.h>

#include "support/temp_tree.h"
#include "support/test_host.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

using Paths = std::vector<std::wstring>;

/// Files with "hit" in their name hold the needle.
Paths TreeFiles()
{
    Paths files = {L"top hit.txt",      L"top.log",           L"a\\one hit.txt",
                   L"a\\two.txt",       L"a\\deep\\hit.log",  L"a\\deep\\er\\hit.txt",
                   L"b\\deep\\hit.txt", L"b\\deep\\miss.txt", L"B2\\\u00e4\u00f6 hit.txt"};
    // Each folder holds more files than there are threads, and than a small limit allows.
    for (int i = 0; i < 18; ++i) {
        files.push_back(fmt::format(L"many\\{}\\{}{}.txt", i / 9, i, i % 2 ? L"hit" : L""));
    }
    return files;
}

bool IsHit(const std::wstring& path)
{
    return path.find(L"hit") != std::wstring::npos;
}

struct SearchCase {
    const char* name;
    void (*describe)(CTestHost& host, const CTempTree& tree);
    /// Whether the file, or the folder that ends in a backslash, is to be found.
    bool (*isFound)(const std::wstring& path);
};

const SearchCase kCases[] = {
    {"the whole tree", [](auto& host, auto& tree) { host.inclusions = {Location(tree.Root())}; },
     [](auto&) { return true; }},
    {"one folder, named twice",
     [](auto& host, auto& tree) {
         host.inclusions = {Location(tree.Path(L"a")), Location(tree.Path(L"a"))};
     },
     [](auto& path) { return path.starts_with(L"a\\") && path != L"a\\"; }},
    {"a file and a folder",
     [](auto& host, auto& tree) {
         host.inclusions = {Location(tree.Path(L"top hit.txt")), Location(tree.Path(L"b\\deep"))};
     },
     [](auto& path) {
         return path == L"top hit.txt" || (path.starts_with(L"b\\deep\\") && path != L"b\\deep\\");
     }},
    {"levels below a folder",
     [](auto& host, auto& tree) {
         host.inclusions = {Location(tree.Root(), {L"*", L"DEEP", L"hit.txt"})};
     },
     [](auto& path) { return path == L"b\\deep\\hit.txt"; }},
    {"an exclusion",
     [](auto& host, auto& tree) {
         host.inclusions = {Location(tree.Root())};
         host.exclusions = {Location(tree.Path(L"many"))};
     },
     [](auto& path) { return !path.starts_with(L"many\\") || path == L"many\\"; }},
    {"names that the host accepts",
     [](auto& host, auto& tree) {
         host.inclusions = {Location(tree.Root())};
         host.accept = [](auto& item) { return item.GetName().ends_with(L".log"); };
     },
     [](auto& path) { return path.ends_with(L".log"); }},
};

/// The files to be found, sorted; with `withFolders`, also the folders.
Paths Expected(const SearchCase& search, bool withFolders)
{
    std::set<std::wstring> found;
    for (const std::wstring& file : TreeFiles()) {
        if (search.isFound(file)) {
            found.insert(file);
        }
        for (size_t end = 0; withFolders && (end = file.find(L'\\', end + 1)) < file.size();) {
            if (search.isFound(file.substr(0, end + 1))) {
                found.insert(file.substr(0, end));
            }
        }
    }
    return {found.begin(), found.end()};
}

void ExpectContentSearched(const CTestHost& host, const CTempTree& tree, Paths files)
{
    Paths fullPaths;
    std::ranges::transform(files, std::back_inserter(fullPaths),
                           [&](const auto& file) { return tree.Path(file); });
    EXPECT_THAT(host.searched.Get(), testing::UnorderedElementsAreArray(fullPaths));
    EXPECT_EQ(host.finishedFiles, host.hasObserver ? std::ssize(files) : 0);
    EXPECT_LE(host.searchersMade, host.maxThreads);
    std::erase_if(files, std::not_fn(IsHit));
    EXPECT_EQ(host.ResultPaths(tree.Root()), files);
}

void ExpectTokens(const CTestHost& host, bool onFiles)
{
    for (const auto& item : host.results.Items()) {
        EXPECT_EQ(As<ITokenizableItem>(item)->HasAccessToken(),
                  onFiles && item->GetItemType() == ItemKind::kFile);
    }
}

class SearchTable : public testing::TestWithParam<std::tuple<SearchType, ScheduleMode>> {
protected:
    SearchTable()
    {
        for (const std::wstring& file : TreeFiles()) {
            m_tree.AddFile(file, IsHit(file) ? "hay needle hay" : "hay");
        }
    }

    /// Returns whether the search has asked for the limit.
    bool Replay(const SearchCase& search, int32_t threads, uint64_t limit)
    {
        SCOPED_TRACE(fmt::format("{}, {} threads, limit {}", search.name, threads, limit));
        CTestHost host;
        host.searchType = std::get<SearchType>(GetParam());
        host.mode = std::get<ScheduleMode>(GetParam());
        host.maxThreads = threads;
        host.deferredLimit = limit;
        host.hasObserver = limit != 1;
        bool askedForLimit = false;
        host.onCall = [&](std::string_view operation) {
            if (operation == "GetDeferredLimit") {
                askedForLimit = true;
            }
            return S_OK;
        };
        search.describe(host, m_tree);

        EXPECT_EQ(host.Search(), S_OK);
        if (host.searchType == SearchType::kContent) {
            ExpectContentSearched(host, m_tree, Expected(search, false));
        } else {
            EXPECT_EQ(host.ResultPaths(m_tree.Root()), Expected(search, true));
            EXPECT_EQ(host.searchersMade, 0);
            ExpectTokens(host, host.searchType == SearchType::kTokenExtraction);
        }
        EXPECT_THAT(host.messages.Get(), testing::IsEmpty());
        return askedForLimit;
    }

    CTempTree m_tree;
    CTestLog m_log;
};

TEST_P(SearchTable, FindsEachFileOnce)
{
    constexpr uint64_t kLimits[] = {
        0, 1, 2, 7, uint64_t{1} << 32, std::numeric_limits<uint64_t>::max()};
    for (const SearchCase& search : kCases) {
        for (const int32_t threads : {1, 8}) {
            for (const uint64_t limit : kLimits) {
                // Further limits would only repeat a search that never asks, which is slow on Wine.
                if (!Replay(search, threads, limit) && limit > 0) {
                    break;
                }
            }
        }
    }
    EXPECT_THAT(m_log.Texts(), testing::IsEmpty());
}

std::string NameOf(const testing::TestParamInfo<SearchTable::ParamType>& info)
{
    constexpr const char* kTypes[] = {"Names", "Content", "Tokens"};
    constexpr const char* kModes[] = {"Scheduler", "Immediate", "Deferred"};
    const auto [type, mode] = info.param;
    return std::string(kTypes[static_cast<int>(type)]) + kModes[static_cast<int>(mode)];
}

INSTANTIATE_TEST_SUITE_P(EveryWay, SearchTable,
                         testing::Combine(testing::Values(SearchType::kNameOnly,
                                                          SearchType::kContent,
                                                          SearchType::kTokenExtraction),
                                          testing::ValuesIn(kAllModes)),
                         NameOf);

}  // namespace
}  // namespace pathmoor::test
