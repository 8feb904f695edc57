#pragma once

#include "cli/line_searcher.h"
#include "cli/output.h"

namespace pathmoor::cli {

struct PrintStyle {
    bool coloured = false;
    bool endPathsWithNul = false;
};

/// Prints the results of one file after another. For one thread.
///
/// A file's results are collected and written together. When they outgrow the buffer, the printer
/// keeps its turn at the output until the file ends, so they are never mixed with another's.
class CPrinter final : public ILineSink {
public:
    /// `matcher` finds what to colour in a line. It may be null when no lines are printed.
    CPrinter(COutput& output, PrintStyle style, IMatcher* matcher);

    /// `path` must live until `EndFile`.
    void BeginFile(std::string_view path) { m_path = path; }
    void EndFile();

    void AddPath();

    /// Takes the place of the lines that are not written yet.
    void AddBinaryMatch();

    void AddLine(uint64_t number, std::string_view line) override;
    void BeginLongLine(uint64_t number) override;
    void AddToLongLine(std::string_view part) override;
    void EndLongLine() override;

private:
    void Append(std::string_view text, std::string_view colour);
    void AppendPath(std::string_view separator);
    void AppendPlace(uint64_t number);
    void AppendHighlighted(std::string_view line);
    void WriteIfFull();
    void Write();

    COutput& m_output;
    const PrintStyle m_style;
    IMatcher* const m_matcher;
    std::string_view m_path;
    std::string m_pending;
    COutput::Turn m_turn;
    bool m_inLongLine = false;
};

}  // namespace pathmoor::cli
