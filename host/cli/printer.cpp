/*
 * Formats one file's results into m_pending and passes them to the shared output. The turn is
 * taken at the first write and kept until EndFile, so a file with few results holds the output
 * briefly and a large one keeps it throughout. Every call that adds results belongs between
 * BeginFile and EndFile, as the path is only borrowed.
 */
#include "cli/printer.h"

#include <fmt/format.h>

namespace pathmoor::cli {
namespace {

constexpr std::string_view kPathColour = "\x1b[35m";
constexpr std::string_view kNumberColour = "\x1b[32m";
constexpr std::string_view kMatchColour = "\x1b[1;31m";
constexpr std::string_view kNoColour = "\x1b[0m";

}  // namespace

CPrinter::CPrinter(COutput& output, PrintStyle style, IMatcher* matcher)
    : m_output(output), m_style(style), m_matcher(matcher)
{}

void CPrinter::EndFile()
{
    // A file can end while a long line is still open; its line end has to be added before the last
    // write.
    if (m_inLongLine) {
        EndLongLine();
    }
    if (!m_pending.empty()) {
        Write();
    }
    // Assigning an empty lock releases the turn, so this must follow the write above.
    m_turn = {};
}

void CPrinter::AddPath()
{
    AppendPath("\n");
}

void CPrinter::AddBinaryMatch()
{
    // Lines that were already passed to the output remain there, and the notice follows them.
    m_pending.clear();
    AppendPath(": ");
    m_pending += "binary file matches\n";
}

void CPrinter::AddLine(uint64_t number, std::string_view line)
{
    AppendPlace(number);
    if (m_style.coloured) {
        AppendHighlighted(line);
    } else {
        m_pending += line;
    }
    m_pending += '\n';
    WriteIfFull();
}

void CPrinter::BeginLongLine(uint64_t number)
{
    AppendPlace(number);
    m_inLongLine = true;
}

void CPrinter::AddToLongLine(std::string_view part)
{
    m_pending += part;
    WriteIfFull();
}

void CPrinter::EndLongLine()
{
    m_inLongLine = false;
    m_pending += '\n';
    // Most of the line is written already, so its end must not be taken back.
    Write();
}

void CPrinter::Append(std::string_view text, std::string_view colour)
{
    if (m_style.coloured) {
        m_pending.append(colour).append(text).append(kNoColour);
    } else {
        m_pending += text;
    }
}

void CPrinter::AppendPath(std::string_view separator)
{
    Append(m_path, kPathColour);
    // The NUL replaces the separator, so a line's number follows it directly. The length is given
    // because a string_view made from "\0" alone would be empty.
    m_pending += m_style.endPathsWithNul ? std::string_view("\0", 1) : separator;
}

void CPrinter::AppendPlace(uint64_t number)
{
    const fmt::format_int digits(number);
    AppendPath(":");
    Append({digits.data(), digits.size()}, kNumberColour);
    m_pending += ':';
}

void CPrinter::AppendHighlighted(std::string_view line)
{
    size_t done = 0;
    for (size_t from = 0; from < line.size();) {
        const std::optional<Span> match = m_matcher->FindInLine(line, from);
        if (!match) {
            break;
        }
        if (match->end > match->begin) {
            m_pending += Span{done, match->begin}.Of(line);
            Append(match->Of(line), kMatchColour);
            done = match->end;
        }
        // An empty match must still move on, or the loop would not end. With `x*` on "axb", the
        // empty match at 0 leads to 1, `x` is coloured from 1 to 2, the empty match at 2 leads to
        // 3, and "b" is added after the loop.
        from = std::max(match->end, from + 1);
    }
    m_pending += line.substr(done);
}

void CPrinter::WriteIfFull()
{
    if (m_pending.size() >= COutput::kBufferSize) {
        Write();
    }
}

void CPrinter::Write()
{
    if (!m_turn) {
        m_turn = m_output.TakeTurn();
    }
    m_output.Write(m_turn, m_pending);
    m_pending.clear();
}

}  // namespace pathmoor::cli
