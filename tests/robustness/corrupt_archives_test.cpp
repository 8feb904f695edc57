// Damaged archives, through the command. Each is named after its seed.

#include <fmt/format.h>

#include "cli/command.h"
#include "extensions/archive/pack.h"
#include "robustness/corruption.h"

namespace pathmoor::test {
namespace {

using testing::Each;
using testing::StartsWith;

constexpr unsigned kSeeds = 100;

/// A crash, or the report of a sanitizer, is neither.
bool EndedInOrder(const Outcome& outcome)
{
    return outcome.status >= 0 && outcome.status <= 2 &&
           testing::Value(outcome.Errors(), Each(StartsWith("pathmoor: ")));
}

class CorruptArchives : public CCommandTest, public testing::WithParamInterface<std::string> {
protected:
    Outcome Search(const std::string& mode, const std::string& path) const
    {
        // Damage that sets off endless work ends in a signal.
        return RunInMode(mode, {"-lz", "needle", path}, {.limits = {{RLIMIT_CPU, 60}}});
    }
};

INSTANTIATE_TEST_SUITE_P(, CorruptArchives, testing::Values("zip", "tar.gz", "7z"),
                         [](const auto& kind) {
                             return kind.param.substr(0, kind.param.find('.'));
                         });

// Not all damage shows: libarchive does not check the sum of the first header of a 7z, and drops a
// member of a zip whose offset is that of another.
TEST_P(CorruptArchives, GiveErrorsAndTheSameMatchesInEveryMode)
{
    std::vector<PackedEntry> entries = NoisyEntries(3, 200);
    for (PackedEntry& entry : entries) {
        entry.content += "needle";
    }
    const std::string sound = Pack("." + GetParam(), entries);
    AddFile("sound." + GetParam(), sound);
    Strings paths;
    for (unsigned seed = 0; seed < kSeeds; ++seed) {
        paths.push_back(fmt::format("seed-{}.{}", seed, GetParam()));
        AddFile(paths.back(), Corrupt(sound, seed));
    }

    Strings firstFound;
    for (const std::string& mode : kModes) {
        SCOPED_TRACE(mode);
        const Outcome outcome = Search(mode, ".");
        if (!EndedInOrder(outcome)) {
            for (const std::string& path : paths) {
                const Outcome alone = Search(mode, path);
                ASSERT_TRUE(EndedInOrder(alone)) << path << '\n' << alone.err;
            }
            FAIL() << "status " << outcome.status << '\n' << outcome.err;
        }
        EXPECT_EQ(outcome.status, 2);
        EXPECT_THAT(outcome.Errors(), Each(StartsWith("pathmoor: ./seed-")));
        EXPECT_THAT(outcome.Lines(), testing::Contains(StartsWith("./sound.")).Times(3));
        if (firstFound.empty()) {
            firstFound = outcome.Lines();
        }
        EXPECT_THAT(outcome.Lines(), testing::UnorderedElementsAreArray(firstFound));
    }
}

}  // namespace
}  // namespace pathmoor::test
