/*
 * Starts the command as a child process with a controlled environment and collects how it ended.
 * Start prepares arguments, environment and output files, forks, and lets Confine restrict the
 * child before the exec. Finish waits for that child and only then reads what it wrote, so the two
 * must be called in this order; Run does both. The fixture also fills the folder in which the
 * command runs and unlocks it again at the end.
 */
#include "cli/command.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "platform/posix/names.h"

namespace pathmoor::test {
namespace {

namespace fs = std::filesystem;

// The pointers lead into the strings' own buffers, so `words` must outlive the result and stay
// unchanged. The null at the end is what `execve` needs to find the end of the list.
std::vector<char*> Pointers(Strings& words)
{
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::string ReadAll(const CDescriptor& file)
{
    // The child wrote through a shared file offset, so the size is taken by seeking to the end,
    // and `pread` reads from 0 wherever the offset stands.
    std::string text(lseek(file.Get(), 0, SEEK_END), '\0');
    EXPECT_EQ(pread(file.Get(), text.data(), text.size(), 0), std::ssize(text));
    return text;
}

/// Runs between `fork` and `exec`.
void Confine(const Launch& launch)
{
    // The kernel kills the command if the test process dies first, so a hung command is not left
    // behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // At the exec, root would regain these capabilities from the bounding set. With them it could
    // read files without any permission bits, and the denied cases would not be denied.
    prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE);
    prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH);
    // An ignored signal stays ignored across an exec, so a setting inherited from the test runner
    // is undone here. It comes before the loop, which may ignore SIGINT again on request.
    std::signal(SIGINT, SIG_DFL);
    for (const int signal : launch.ignored) {
        std::signal(signal, SIG_IGN);
    }
    // Closes everything from descriptor 3 up, so the number of open descriptors is known. The
    // output files must already be on 1 and 2.
    close_range(STDERR_FILENO + 1, ~0U, 0);
    for (const auto& [resource, value] : launch.limits) {
        // Soft and hard limit are equal, so the command cannot raise its own limit.
        const rlimit limit{value, value};
        setrlimit(static_cast<__rlimit_resource>(resource), &limit);
    }
}

}  // namespace

Strings SplitLines(std::string_view text)
{
    Strings lines;
    std::istringstream stream{std::string(text)};
    // A newline at the end adds no empty line: `a\nb\n` gives two lines, and empty text gives
    // none.
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

CCommandTest::CCommandTest()
    : m_root(ToNativePath(m_tree.AddFolder(L"root"))),
      m_temporary(ToNativePath(m_tree.AddFolder(L"temporary")))
{}

CCommandTest::~CCommandTest()
{
    // A folder that a test has locked could not be removed.
    std::error_code error;
    // Permissions are restored before the increment that steps into the folder, so a locked folder
    // can be entered. This body runs before the tree member is destroyed.
    for (fs::recursive_directory_iterator entry(m_root, error), end; entry != end;
         entry.increment(error)) {
        // Setting permissions follows links, so a link would change its target or fail on a
        // dangling one.
        if (!entry->is_symlink(error)) {
            fs::permissions(*entry, fs::perms::owner_all, fs::perm_options::add, error);
        }
    }
}

void CCommandTest::AddFile(const std::string& path, std::string_view content) const
{
    fs::create_directories((m_root / path).parent_path());
    std::ofstream(m_root / path, std::ios::binary) << content;
}

void CCommandTest::AddLink(const std::string& path, const std::string& target) const
{
    fs::create_directories((m_root / path).parent_path());
    fs::create_symlink(target, m_root / path);
}

Process CCommandTest::Start(const Strings& arguments, const Launch& launch) const
{
    Strings words = arguments;
    words.insert(words.begin(), PATHMOOR_COMMAND);
    Strings environment = launch.environment;
    environment.push_back("TMPDIR=" + m_temporary.native());
    environment.push_back("HOME=" + m_root.native());
    for (char** variable = environ; *variable; ++variable) {
        // The environment is otherwise built from nothing, but options such as `ASAN_OPTIONS=`
        // must reach a command built with sanitizers.
        if (std::string_view(*variable).find("SAN_OPTIONS=") != std::string_view::npos) {
            environment.emplace_back(*variable);
        }
    }
    // Both lists and the folder are made before the fork, so the child does not have to allocate.
    const auto argv = Pointers(words);
    const auto envp = Pointers(environment);
    const fs::path folder = m_root / launch.folder;

    // Files in memory, unlike pipes, need no reader while the command runs, so long output cannot
    // block it.
    CDescriptor out(memfd_create("out", 0));
    CDescriptor err(memfd_create("err", 0));
    const pid_t id = fork();
    if (id == 0) {
        dup2(launch.out >= 0 ? launch.out : out.Get(), STDOUT_FILENO);
        dup2(err.Get(), STDERR_FILENO);
        Confine(launch);
        if (chdir(folder.c_str()) == 0) {
            execve(argv[0], argv.data(), envp.data());
        }
        // Reached when the folder or the command could not be used. `_exit` skips the cleanup that
        // belongs to the test process of which this is a copy.
        _exit(127);
    }
    return {id, std::move(out), std::move(err)};
}

Outcome CCommandTest::Finish(const Process& process) const
{
    int status = 0;
    EXPECT_EQ(waitpid(process.id, &status, 0), process.id);
    EXPECT_TRUE(fs::is_empty(m_temporary)) << "temporary files are left";
    // Death by signal 9 gives -9, which cannot be mistaken for an exit status of 0 to 255.
    return {WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status), ReadAll(process.out),
            ReadAll(process.err)};
}

Outcome CCommandTest::Run(const Strings& arguments, const Launch& launch) const
{
    return Finish(Start(arguments, launch));
}

Outcome CCommandTest::RunInMode(const std::string& mode, Strings arguments,
                                const Launch& launch) const
{
    arguments.insert(arguments.begin(), {"--mode", mode});
    return Run(arguments, launch);
}

}  // namespace pathmoor::test
