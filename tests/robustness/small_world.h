#pragma once

#include <optional>

#include <gmock/gmock.h>

#include "platform/clock.h"
#include "support/scripted_device.h"
#include "support/scripted_interpreter.h"
#include "support/temp_tree.h"
#include "support/test_host.h"

namespace pathmoor::test {

using Texts = std::vector<std::wstring>;

/// The least that takes a search through every kind of container: a folder with a shortcut and
/// composite files three deep, and a device. "*.box" extracts in batches, "*.pak" as streams.
class CSmallWorld : public testing::Test {
protected:
    CSmallWorld();

    void Register(IPathmoorLibData& library) const;
    /// Points the host at the folder and the device.
    void Aim(CTestHost& host, ScheduleMode mode) const;

    /// The paths of the files that hold the needle, as `Found` gives them.
    static Texts Matches();
    Texts Found(const CTestHost& host) const { return host.ResultPaths(m_tree.Root()); }

    /// Takes the threads and handles that the process has now for its own.
    void CountResources();
    /// For when every host and entry object is gone. Looks for extension and device objects,
    /// temporary files and, after `CountResources` on Linux, threads and handles.
    void ExpectNothingLeft() const;

    const Clock::CManual m_clock;
    const CTempTree m_tree;
    const CScriptedInterpreter m_box;
    const CScriptedInterpreter m_pak;
    const CScriptedDevice m_device;

private:
    std::optional<ptrdiff_t> m_threads;
    std::optional<ptrdiff_t> m_handles;
};

/// Prints at once which round of a loop begins. A crash or a hang would lose a trace.
void Announce(std::string_view round);

}  // namespace pathmoor::test
