/*
 * Turns the command line into Options in three steps. CLI11 first handles the declared options and
 * leaves over whatever it does not know; TakeOperands then sorts these words into pattern and
 * paths; SettleSchedule last fills in the defaults that depend on several options. A request for
 * help or the version skips the last two steps, so it needs no pattern. Bad input ends in a
 * CFailure from Refuse.
 */
#include "cli/options.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <span>

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>
#include <fmt/format.h>

#include "cli/failure.h"

namespace pathmoor::cli {
namespace {

/// Formatted with the default depth limit.
constexpr char kHelp[] = R"(Usage: pathmoor [OPTIONS] PATTERN [PATH...]
       pathmoor --files [OPTIONS] [PATH...]

Searches the files below each PATH (default: the current folder) for a PCRE2 pattern, and prints
path:line-number:line. With --files, prints the path of each file.

  -F                 PATTERN is a fixed string
  -i                 ignore case
  -l                 print only the paths of the files that match
  -0                 end each path with NUL
  -g GLOB            only files with such a name (repeatable)
  --exclude PATH     leave out this folder or file (repeatable)
  -L                 follow links and shortcuts
  -z                 search inside archives and compressed files
  --shell NAME       search a shell folder: Home, or a mounted volume
  --device FOLDER    search the portable device that is mounted there
  -j N               content threads (default: the cores; with --sort, 1)
  --mode MODE        scheduler (default), immediate or deferred
  --sort COLUMN      search in the order of name, path, size, type, modified, created, accessed
                     or depth; implies --mode deferred
  --descending       reverse that order (default column: path)
  --depth-limit N    a folder deeper than this is an error (default: {}; a PATH has depth 1)
  --help, --version

The exit status is 0 for a match or a listed file, 1 for none, and 2 after any error.
)";

template <class T>
using Choice = std::pair<std::string_view, T>;

constexpr Choice<ScheduleMode> kModes[] = {
    {"scheduler", ScheduleMode::kScheduler},
    {"immediate", ScheduleMode::kImmediate},
    {"deferred", ScheduleMode::kDeferred},
};

constexpr Choice<SortColumn> kColumns[] = {
    {"name", SortColumn::kName},
    {"path", SortColumn::kPath},
    {"size", SortColumn::kSize},
    {"type", SortColumn::kType},
    {"modified", SortColumn::kModified},
    {"created", SortColumn::kCreated},
    {"accessed", SortColumn::kLastAccessed},
    {"depth", SortColumn::kFolderDepth},
};

[[noreturn]] void Refuse(std::string_view reason)
{
    throw CFailure(fmt::format("{} (see pathmoor --help)", reason));
}

// The word must equal a name exactly, case included. Callers have to spell out T, because it
// cannot be deduced from an array that is passed as a span.
template <class T>
T Choose(std::string_view option, std::span<const Choice<T>> choices, std::string_view word)
{
    const auto choice = std::ranges::find(choices, word, &Choice<T>::first);
    if (choice == choices.end()) {
        Refuse(fmt::format("{} does not take '{}'", option, word));
    }
    return choice->second;
}

int32_t ToCount(std::string_view option, std::string_view word)
{
    int32_t count = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), count);
    // The end check refuses trailing text: "12x" parses as 12 but stops at the `x`. An empty word
    // or a number too large for int32_t sets `error`, and the last test refuses 0 and negative
    // numbers.
    if (error != std::errc() || end != word.data() + word.size() || count < 1) {
        Refuse(fmt::format("{} takes a positive number, not '{}'", option, word));
    }
    return count;
}

int32_t CountCores()
{
    // The affinity mask counts the cores this process may run on, which can be fewer than the
    // machine has. The call fails if the kernel's mask does not fit cpu_set_t, and one thread is
    // then used.
    cpu_set_t cores;
    return sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
}

/// Options whose meaning depends on each other.
struct Schedule {
    // Empty means that the option was not given. SettleSchedule needs to tell this from an
    // explicit value, since the defaults depend on sorting.
    std::optional<int32_t> threads;
    std::optional<ScheduleMode> mode;
};

void DeclareFlags(CLI::App& app, Options& options)
{
    // Without arguments this removes CLI11's built-in help flag, so that `--help` can be declared
    // below as an ordinary flag that fills in the answer.
    app.set_help_flag();
    app.add_flag_callback(
        "--help", [&] { options.answer = fmt::format(kHelp, Options::kDefaultDepthLimit); });
    app.add_flag_callback("--version", [&] { options.answer = "pathmoor " PATHMOOR_VERSION "\n"; });
    app.add_flag("--files", options.listFiles);
    app.add_flag("-F", options.pattern.isFixed);
    app.add_flag("-i", options.pattern.ignoreCase);
    app.add_flag("-l", options.pathsOnly);
    app.add_flag("-0", options.endPathsWithNul);
    app.add_flag("-L", options.followLinks);
    app.add_flag("-z", options.enterArchives);
    app.add_flag("--descending", options.descending);
}

// The callbacks keep references to `options` and `schedule`, so both must outlive the parse.
void DeclareValues(CLI::App& app, Options& options, Schedule& schedule)
{
    using Word = const std::string&;
    // CLI11 by default refuses an option that is given more often than it takes values, so a
    // second `--shell` or `--device` is an error.
    const auto once = [&](const char* name, const std::function<void(Word)>& take) {
        return app.add_option(name)->type_name("value")->each(take);
    };
    // With TakeAll, `take` runs for each word in turn. Lists such as the globs grow, while for
    // single values the last one wins: `-j 2 -j 8` leaves 8 threads.
    const auto repeatable = [&](const char* name, const std::function<void(Word)>& take) {
        once(name, take)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    };
    once("--shell", [&](Word word) { options.shellFolder = word; });
    once("--device", [&](Word word) { options.device = word; });
    repeatable("-g", [&](Word word) { options.globs.push_back(word); });
    repeatable("--exclude", [&](Word word) { options.exclusions.push_back(word); });
    repeatable("-j", [&](Word word) { schedule.threads = ToCount("-j", word); });
    repeatable(Options::kDepthLimitOption,
               [&](Word word) { options.depthLimit = ToCount(Options::kDepthLimitOption, word); });
    repeatable("--mode",
               [&](Word word) { schedule.mode = Choose<ScheduleMode>("--mode", kModes, word); });
    repeatable("--sort", [&](Word word) {
        options.sortColumn = Choose<SortColumn>("--sort", kColumns, word);
    });
}

/// The operands are not declared to CLI11, which would read `[a,b]` as a list of two.
void TakeOperands(const std::vector<std::string>& words, Options& options)
{
    bool optionsEnded = false;
    for (const std::string& word : words) {
        // An empty word or a lone `-` is an operand. After `--` everything is: `-- -x a` yields
        // the pattern `-x` and the path `a`.
        if (optionsEnded || word.size() < 2 || !word.starts_with('-')) {
            options.paths.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else {
            Refuse(fmt::format("unknown option {}", word));
        }
    }
    // With `--files` there is no pattern, so the first operand stays a path.
    if (!options.listFiles) {
        if (options.paths.empty()) {
            Refuse("no pattern given");
        }
        options.pattern.text = options.paths.front();
        options.paths.erase(options.paths.begin());
    }
}

void SettleSchedule(const Schedule& schedule, Options& options)
{
    // This must come before `sorted` is worked out, so that a bare `--descending` gets the
    // defaults of a sorted search too.
    if (options.descending && options.sortColumn == SortColumn::kNone) {
        options.sortColumn = SortColumn::kPath;
    }
    const bool sorted = options.sortColumn != SortColumn::kNone;
    // An explicit mode wins, then the one that sorting needs, then the default in Options. `--sort
    // size` alone thus gives deferred mode and one thread, while `--sort size --mode immediate` is
    // refused below.
    options.mode = schedule.mode.value_or(sorted ? ScheduleMode::kDeferred : options.mode);
    if (sorted && options.mode != ScheduleMode::kDeferred) {
        Refuse("only --mode deferred can sort");
    }
    // Several threads begin their files in order, but do not finish them so.
    options.threads = schedule.threads.value_or(sorted ? 1 : CountCores());
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& arguments)
{
    Options options;
    Schedule schedule;
    CLI::App app;
    // Operands and unknown options then end up in remaining() instead of raising an error;
    // TakeOperands tells them apart.
    app.allow_extras();
    DeclareFlags(app, options);
    DeclareValues(app, options, schedule);
    try {
        // This overload of parse takes its words from the back of the vector, so they must be
        // handed over in reverse order.
        app.parse(std::vector(arguments.rbegin(), arguments.rend()));
    } catch (const CLI::ParseError& error) {
        Refuse(error.what());
    }
    if (options.answer.empty()) {
        TakeOperands(app.remaining(), options);
        SettleSchedule(schedule, options);
    }
    return options;
}

}  // namespace pathmoor::cli
