// Damaged shortcut files and stored monikers. A run that stops short has printed its seed last.

#include "robustness/corruption.h"

#include <random>

#include <boost/algorithm/string/replace.hpp>

#include "robustness/small_world.h"
#include "support/link_file.h"
#include "support/monikers.h"
#include "support/test_log.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// liblnk asks for as many gigabytes as a damaged size says, and gives them back untouched. That
// costs nothing except under a sanitizer, so these tell the sanitizers to refuse them.
extern "C" [[gnu::no_sanitize_thread]] PATHMOOR_EXPORT const char* __asan_default_options()
{
    return "max_allocation_size_mb=128:allocator_may_return_null=1";
}

extern "C" [[gnu::no_sanitize_thread]] PATHMOOR_EXPORT const char* __tsan_default_options()
{
    return __asan_default_options();
}
#endif

namespace pathmoor::test {
namespace {

class Corruption : public CSmallWorld {
protected:
    void ForEachSeed(unsigned count, const std::function<void(unsigned)>& round)
    {
        CountResources();
        for (unsigned seed = 0; seed < count && !HasFailure(); ++seed) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            Announce(std::to_string(seed));
            round(seed);
            ExpectNothingLeft();
        }
        Announce("\n");
    }

    /// The XML of the container of each match, with "@" for the tree, whose name is random.
    std::vector<std::string> StoredMonikers() const
    {
        CTestHost host;
        Register(*host.library);
        Aim(host, ScheduleMode::kImmediate);
        EXPECT_EQ(host.Search(), S_OK);
        std::vector<std::string> stored;
        for (const auto& item : host.results.Items()) {
            const auto xml = boost::replace_all_copy(item->GetMoniker()->GetXml(), Root(), L"@");
            stored.emplace_back(xml.begin(), xml.end());
        }
        std::ranges::sort(stored);
        return stored;
    }

    /// Does with a stored moniker all that a host might. True when it led to a container.
    bool Use(const std::string& xml) const
    {
        const std::wstring root = Root();
        const Ptr<IMoniker> moniker = PATHMOORLIB::CreateMoniker();
        if (FAILED(moniker->ParseXml(
                boost::replace_all_copy(xml, "@", std::string(root.begin(), root.end()))))) {
            EXPECT_EQ(moniker->GetCount(), 0);
            return false;
        }
        EXPECT_EQ(moniker->Clone()->GetTextKey(), moniker->GetTextKey());

        CTestHost host;
        Register(*host.library);
        Ptr<IContainer> container;
        uint32_t lastIndex = 0;
        host.library->GetFileSystemContainer(moniker, nullptr, container, lastIndex);
        Ptr<IContainerItem> item;
        if (host.library->GetItem(moniker, L"hit", nullptr, container, item) == S_OK && item) {
            host.SearchItems({item});
        }
        container.reset();
        if (FAILED(host.library->GetContainer(moniker, nullptr, container)) || !container) {
            return false;
        }
        HRESULT listed = S_OK;
        host.List(container, &listed);
        return true;
    }

    const std::wstring& Root() const { return m_tree.Root(); }

    CTestLog m_log;
};

/// The stored form with entries that are each well-formed, but of another type or out of place.
std::string Scramble(const std::string& xml, unsigned seed)
{
    std::mt19937 random(seed);
    constexpr std::string_view kOpening = "<mke t=\"";
    std::vector<std::string> entries;
    for (size_t at = xml.find(kOpening), next = 0; at != std::string::npos; at = next) {
        next = xml.find(kOpening, at + 1);
        entries.push_back(xml.substr(at, std::min(next, xml.rfind("</mk>")) - at));
    }
    std::string scrambled = "<mk>";
    for (std::string entry : entries) {
        const auto choice = random() % 12;
        if (choice == 0) {
            entry[kOpening.size()] = static_cast<char>('0' + random() % 9);
        } else if (choice == 1) {
            entry += entries[random() % entries.size()];
        } else if (choice == 2) {
            entry.clear();
        }
        scrambled += entry;
    }
    return scrambled + "</mk>";
}

TEST_F(Corruption, AStoredMonikerIsRefusedOrResolved)
{
    const std::vector<std::string> stored = StoredMonikers();
    for (const std::string& xml : stored) {
        ASSERT_TRUE(Use(xml)) << xml;
    }
    ForEachSeed(600, [&](unsigned seed) {
        const std::string& xml = stored[seed / 3 % stored.size()];
        Use(Corrupt(xml, seed));
        Use(Scramble(xml, seed));
    });
}

TEST_F(Corruption, AShortcutCostsNoOtherFileItsMatch)
{
#ifdef _WIN32
    GTEST_SKIP() << "The system reads shortcut files";
#endif
    const std::wstring link = m_tree.AddFile(LR"(links\a.lnk)");
    m_tree.AddFile(LR"(links\hit)", "needle");
    for (const bool toFolder : {true, false}) {
        // The target is found by its relative path, so that the bytes are the same in every run.
        WriteShortcut(link, LR"(Z:\no\such\target)", toFolder,
                      toFolder ? LR"(..\aside)" : LR"(..\aside\hit)");
        const auto search = [&](const std::string& bytes) {
            WriteBytes(link, bytes);
            CTestHost host;
            host.followShortcuts = host.searchShortcutTargets = true;
            // A damaged target may be any folder.
            host.inScope = [&](const auto& folder) {
                std::wstring path;
                return FAILED(folder->GetSearchPath(path)) || path.find(Root()) != path.npos;
            };
            host.maxDepth = 2;
            EXPECT_EQ(host.Search(m_tree.Path(L"links")), S_OK);
            return Found(host);
        };
        const std::string sound = ReadBytes(link);
        ASSERT_EQ(search(sound).size(), 2U);
        ForEachSeed(300, [&](unsigned seed) {
            EXPECT_THAT(search(Corrupt(sound, seed)), testing::Contains(LR"(links\hit)"));
        });
    }
}

}  // namespace
}  // namespace pathmoor::test
