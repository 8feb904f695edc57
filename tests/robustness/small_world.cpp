/*
 * Builds a small tree, a device and two scripted composite formats in which every kind of
 * container holds a hit, and checks that a search leaves nothing behind. A test registers the
 * formats with a library, aims a host at the tree and compares what it found with the expected
 * paths. For the leak check, `CountResources` takes a baseline of threads and descriptors, which
 * `ExpectNothingLeft` compares with the state after the hosts are gone. Both let the read-ahead
 * come to rest first, since it holds descriptors of its own.
 */
#include "robustness/small_world.h"

#include <filesystem>
#include <iostream>
#include <thread>

#include "support/link_file.h"

#ifndef _WIN32
#include "platform/posix/read_ahead.h"
#endif

namespace pathmoor::test {
namespace {

constexpr char kThreadList[] = "/proc/self/task";
constexpr char kHandleList[] = "/proc/self/fd";

/// Empty on Windows, which has no such lists, and starts threads of its own when it likes.
std::optional<ptrdiff_t> CountEntries([[maybe_unused]] const char* list)
{
#ifdef _WIN32
    return std::nullopt;
#else
    // For the descriptor list this includes the one that the iterator itself has open. Both counts
    // contain it, so it does not disturb the comparison.
    return std::distance(std::filesystem::directory_iterator(list), {});
#endif
}

/// The Linux layer may still read folders ahead of a walk that has ended, and holds descriptors for
/// as long as it reads one. A new listing would set it going again, so once it is still, it stays.
void WaitForReadAhead()
{
#ifndef _WIN32
    // Gives up after 5000 naps of at least a millisecond each, and leaves it to the caller's count
    // to show what is still open.
    for (int tries = 0; tries < 5000 && posix::GetReadAheadState().isBusy; ++tries) {
        std::this_thread::sleep_for(Milliseconds(1));
    }
#endif
}

/// The system lists a thread for a moment after it has been joined.
std::optional<ptrdiff_t> CountThreadsDownTo(std::optional<ptrdiff_t> expected)
{
    // An empty count is never greater than another, so the loop ends at once where there are no
    // lists. An empty `expected` would use up all tries, so callers check it first.
    for (int tries = 0; tries < 5000 && CountEntries(kThreadList) > expected; ++tries) {
        std::this_thread::sleep_for(Milliseconds(1));
    }
    return CountEntries(kThreadList);
}

}  // namespace

CSmallWorld::CSmallWorld()
{
    m_tree.AddFile(LR"(top\hit)", "needle");
    m_tree.AddFile(LR"(top\sub\a.box)", "outer");
    m_tree.AddFile(LR"(aside\hit)", "needle");
    // "aside" is not among the inclusions that `Aim` sets, so its hit can be found only by way of
    // this shortcut.
    WriteShortcut(m_tree.Path(LR"(top\link.lnk)"), m_tree.Path(L"aside"), true);
    m_device.script->AddFile(LR"(Card\hit)", "needle");

    Script& box = *m_box.script;
    box.interfaces = {IID_IExtInterpreterInit,         IID_IExtCompositeName,
                      IID_IExtCompositeItemInfo,       IID_IExtCompositeBatchExtract,
                      IID_IExtCompositeExtractResults, IID_IExtCompositeProgress};
    // A file's content is the key to its script: a.box contains "outer", whose member b.pak
    // contains "middle", whose member c.pak contains "inner". The first two members share block 0
    // and so can be extracted in one batch.
    box.files["outer"].members = {{.path = L"hit", .content = "needle", .blockKey = 0},
                                  {.path = L"miss", .content = "hay", .blockKey = 0},
                                  {.path = L"b.pak", .content = "middle"}};

    Script& pak = *m_pak.script;
    pak.interfaces = {IID_IExtCompositeItemInfo, IID_IExtCompositeFolders,
                      IID_IExtCompositeStreamExtract, IID_IExtCompositeStreamOpen};
    // The key "1" ties c.pak to the folder, which is how "folder" gets into the expected paths.
    pak.files["middle"] = {.members = {{.path = L"c.pak", .content = "inner", .folder = L"1"}},
                           .folders = {{.name = L"folder", .key = L"1"}}};
    pak.files["inner"].members = {
        {.path = L"hit", .content = "needle"},
        {.path = L"text", .content = "needle", .flags = CompositeItemFlags::kExtractToMemory}};
}

void CSmallWorld::Register(IPathmoorLibData& library) const
{
    m_box.Register(library, L"box");
    m_pak.Register(library, L"pak");
}

void CSmallWorld::Aim(CTestHost& host, ScheduleMode mode) const
{
    host.mode = mode;
    host.maxThreads = 2;
    host.followShortcuts = true;
    host.inclusions = {Location(m_tree.Path(L"top")), m_device.AsLocation()};
}

Texts CSmallWorld::Matches()
{
    return {LR"(Phone\Card\hit)",
            LR"(top\hit)",
            LR"(top\link.lnk\hit)",
            LR"(top\sub\a.box\b.pak\folder\c.pak\hit)",
            LR"(top\sub\a.box\b.pak\folder\c.pak\text)",
            LR"(top\sub\a.box\hit)"};
}

void CSmallWorld::CountResources()
{
    WaitForReadAhead();
    m_threads = CountEntries(kThreadList);
    m_handles = CountEntries(kHandleList);
}

void CSmallWorld::ExpectNothingLeft() const
{
    for (Script* script : {m_box.script.get(), m_pak.script.get()}) {
        EXPECT_EQ(script->liveObjects, 0);
        EXPECT_EQ(script->overlappingCalls, 0);
    }
    // One reference is the fixture's own.
    EXPECT_EQ(m_device.script.use_count(), 1) << "device objects are left";
    EXPECT_THAT(TempFiles(), testing::IsEmpty());
    if (m_threads) {
        // Fewer threads than before are fine, as one from the baseline may have ended since.
        // Descriptors have to be equal, and are counted last, when threads and read-ahead are done
        // with theirs.
        EXPECT_LE(CountThreadsDownTo(m_threads), m_threads);
        WaitForReadAhead();
        EXPECT_EQ(CountEntries(kHandleList), m_handles);
    }
}

void Announce(std::string_view round)
{
    std::cout << round << ' ' << std::flush;
}

}  // namespace pathmoor::test
