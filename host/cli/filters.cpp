#include "cli/filters.h"

#include <fnmatch.h>

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "cli/failure.h"
#include "platform/posix/names.h"

namespace pathmoor::cli {
namespace {

constexpr std::string_view kClasses[] = {"alnum", "alpha", "blank", "cntrl", "digit", "graph",
                                         "lower", "print", "punct", "space", "upper", "xdigit"};

[[noreturn]] void RefuseGlob(std::string_view glob, std::string_view reason, size_t offset)
{
    throw CFailure(fmt::format("bad glob '{}': {} at offset {}", glob, reason, offset));
}

/// Where "[:name:]" at `start` ends, at its ']'; `start` when it is no class, and so a '[' of the
/// set. As for fnmatch, a class name is of lower-case letters.
size_t SkipClass(std::string_view glob, size_t start)
{
    const size_t nameStart = start + 2;
    const size_t nameEnd =
        std::min(glob.find_first_not_of("abcdefghijklmnopqrstuvwxyz", nameStart), glob.size());
    if (!glob.substr(nameEnd).starts_with(":]")) {
        return start;
    }
    const std::string_view name = glob.substr(nameStart, nameEnd - nameStart);
    if (std::ranges::find(kClasses, name) == std::end(kClasses)) {
        RefuseGlob(glob, fmt::format("there is no class '{}'", name), start);
    }
    return nameEnd + 1;
}

/// Where "[.c.]" or "[=c=]" at `start` ends, at its ']'. Each names one character: fnmatch matches
/// nothing where it names more or none, or where it is not closed.
size_t SkipElement(std::string_view glob, size_t start)
{
    const char closing[] = {glob[start + 1], ']', '\0'};
    const size_t nameStart = start + 2;
    // The first character may be the closing one, as in "[.].]".
    const size_t nameEnd = glob.find(closing, nameStart + 1);
    if (nameStart >= glob.size() || nameEnd == std::string_view::npos) {
        RefuseGlob(glob, fmt::format("no '{}' closes the '[{}'", closing, closing[0]), start);
    }
    const std::string_view name = glob.substr(nameStart, nameEnd - nameStart);
    const auto isLead = [](unsigned char c) { return (c & 0xC0) != 0x80; };
    if (std::ranges::count_if(name, isLead) != 1) {
        RefuseGlob(glob, fmt::format("'{}' is not one character", name), start);
    }
    return nameEnd + 1;
}

/// Where the set that opens at `start` ends, at its ']'.
size_t SkipSet(std::string_view glob, size_t start)
{
    size_t at = start + 1;
    at += at < glob.size() && (glob[at] == '!' || glob[at] == '^') ? 1 : 0;
    // A ']' that comes first is one of the set.
    at += at < glob.size() && glob[at] == ']' ? 1 : 0;
    for (; at < glob.size() && glob[at] != ']'; ++at) {
        if (glob[at] == '\\') {
            ++at;
        } else if (glob.substr(at).starts_with("[:")) {
            at = SkipClass(glob, at);
        } else if (glob.substr(at).starts_with("[.") || glob.substr(at).starts_with("[=")) {
            at = SkipElement(glob, at);
        }
    }
    if (at >= glob.size()) {
        RefuseGlob(glob, "no ']' closes the '['", start);
    }
    return at;
}

}  // namespace

void CheckGlob(std::string_view glob)
{
    for (size_t at = 0; at < glob.size(); ++at) {
        if (glob[at] == '\\') {
            if (++at == glob.size()) {
                RefuseGlob(glob, "nothing follows the '\\'", at - 1);
            }
        } else if (glob[at] == '[') {
            at = SkipSet(glob, at);
        }
    }
}

CNameFilter::CNameFilter(std::vector<std::string> globs)
    : m_globs(std::move(globs)),
      m_utf8(m_globs.empty() ? nullptr : newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr), freelocale)
{}

bool CNameFilter::Wants(const IContainerItemAttributes& file) const
{
    if (m_globs.empty()) {
        return true;
    }
    const std::string name = ToNativeName(file.GetFileName());
    const bool isAscii = std::ranges::all_of(name, [](unsigned char c) { return c < 0x80; });
    const locale_t previous = uselocale(isAscii ? nullptr : m_utf8.get());
    const bool wanted = std::ranges::any_of(m_globs, [&](const std::string& glob) {
        return fnmatch(glob.c_str(), name.c_str(), 0) == 0;
    });
    uselocale(previous);
    return wanted;
}

CExclusions::CExclusions(const std::vector<std::string>& paths)
    : m_currentFolder(paths.empty() ? "" : RealFolder(""))
{
    for (const std::string& path : paths) {
        if (path.empty()) {
            continue;
        }
        // Excluding a link does not exclude its target.
        const std::string written = AsWritten(path);
        const auto bare = std::filesystem::path(written).parent_path();
        const auto real = std::filesystem::path(RealFolder(bare.parent_path())) / bare.filename();
        m_exclusions.push_back({real / "", written});
    }
}

bool CExclusions::Cover(const CLocation& location, std::string_view spelled) const
{
    if (IsEmpty()) {
        return false;
    }
    const LocationPaths& paths = location.Paths();
    const std::string written = AsWritten(spelled);
    std::string real = paths.realRoot;
    if (!real.empty()) {
        real.append(spelled.substr(paths.printedRoot.size())) += '/';
    }
    return std::ranges::any_of(m_exclusions, [&](const Exclusion& exclusion) {
        return real.starts_with(exclusion.real) || written.starts_with(exclusion.written);
    });
}

std::string CExclusions::AsWritten(std::string_view path) const
{
    return (m_currentFolder / path / "").lexically_normal();
}

}  // namespace pathmoor::cli
