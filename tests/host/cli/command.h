#pragma once

// Runs the built `pathmoor` command in a folder of its own.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform/posix/descriptor.h"
#include "support/temp_tree.h"

namespace pathmoor::test {

using Strings = std::vector<std::string>;

/// The words that `--mode` takes.
inline const Strings kModes = {"scheduler", "immediate", "deferred"};

Strings SplitLines(std::string_view text);

struct Outcome {
    int status = 0;  ///< The exit status, or minus the signal that ended the command.
    std::string out;
    std::string err;

    Strings Lines() const { return SplitLines(out); }
    Strings Errors() const { return SplitLines(err); }
};

/// How the command is started. Root's right to read everything is always taken away.
struct Launch {
    std::filesystem::path folder{};  ///< Below the fixture's root.
    Strings environment{};           ///< NAME=VALUE, besides TMPDIR and HOME.
    int out = -1;                    ///< Where standard output goes, when not to the outcome.
    std::vector<int> ignored{};      ///< Signals that the command inherits as ignored.
    /// For `setrlimit`.
    std::vector<std::pair<int, uint64_t>> limits{};
};

/// A command that has been started.
struct Process {
    pid_t id;
    CDescriptor out;
    CDescriptor err;
};

/// A fixture whose root is the command's current folder and home. Paths are native and relative.
class CCommandTest : public testing::Test {
protected:
    CCommandTest();
    ~CCommandTest() override;

    const std::filesystem::path& Root() const { return m_root; }

    /// Both make the folders on the way.
    void AddFile(const std::string& path, std::string_view content = "") const;
    void AddLink(const std::string& path, const std::string& target) const;

    Process Start(const Strings& arguments, const Launch& launch = {}) const;

    /// Waits for the end, and fails the test when a temporary file is left.
    Outcome Finish(const Process& process) const;

    Outcome Run(const Strings& arguments, const Launch& launch = {}) const;

    /// Runs the command with `--mode` and these arguments.
    Outcome RunInMode(const std::string& mode, Strings arguments, const Launch& launch = {}) const;

private:
    CTempTree m_tree;
    const std::filesystem::path m_root;
    const std::filesystem::path m_temporary;
};

}  // namespace pathmoor::test
