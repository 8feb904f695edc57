// The buffer holds a window of the content. Its whole lines are searched together; the unfinished
// last one moves to the front, and the window is filled up again.
//
// A line that fills the window is searched in parts, of which only what may be the start of a match
// is kept, and is read a second time if it has to be printed. So the buffer grows only while a
// single possible match is longer than half of it.

#include "cli/line_searcher.h"

#include <algorithm>
#include <cstring>

#include "cli/byte_search.h"
#include "cli/utf16_source.h"

namespace pathmoor::cli {

class CLineSearcher::CPass {
public:
    CPass(CLineSearcher& owner, IByteSource& source, ILineSink* sink)
        : m_owner(owner), m_buffer(owner.m_buffer), m_source(source), m_sink(sink)
    {
        Fill();
    }

    std::string_view Window() const { return {m_buffer.data(), m_size}; }

    Verdict Run()
    {
        while (m_size != 0 && !IsSettled()) {
            if (IsLastWindow()) {
                SearchLines(Window().substr(0, m_size - Window().ends_with('\n')));
                break;
            }
            if (const size_t end = LineAround(Window(), m_size).begin; end != 0) {
                const std::string_view uncounted = SearchLines(Window().substr(0, end - 1));
                if (IsSettled()) {
                    break;
                }
                m_lineNumber += m_sink ? CountLineEnds(uncounted) + 1 : 0;
                Advance(end);
            } else {
                SearchLongLine();
            }
        }
        return !m_matched ? Verdict::kNoMatch : m_binary ? Verdict::kBinaryMatch : Verdict::kMatch;
    }

private:
    bool IsLastWindow() const { return m_size < m_buffer.size(); }
    bool WantsLines() const { return m_sink && !m_binary; }
    bool IsSettled() const
    {
        return (m_matched && !WantsLines()) || m_owner.m_status.IsCancelled();
    }

    void Fill()
    {
        const size_t kept = m_size;
        m_size += m_source.Fill(m_offset + kept, std::span(m_buffer).subspan(kept));
        m_binary = m_binary || (m_sink && Window().find('\0', kept) != kNowhere);
    }

    /// Drops the window's first bytes, and reads on.
    void Advance(size_t count)
    {
        m_offset += count;
        m_size -= count;
        std::memmove(m_buffer.data(), m_buffer.data() + count, m_size);
        Fill();
    }

    /// Returns the text from the end of the last line that matched, to which lines are counted.
    std::string_view SearchLines(std::string_view lines)
    {
        size_t counted = 0;
        for (size_t start = 0; start <= lines.size(); start = counted + 1) {
            const std::string_view rest = lines.substr(start);
            const std::optional<Span> line = m_owner.m_matcher.FindLine(rest);
            m_matched = m_matched || line;
            if (!line || !WantsLines()) {
                break;
            }
            m_lineNumber += CountLineEnds(Span{counted, start + line->begin}.Of(lines));
            m_sink->AddLine(m_lineNumber, line->Of(rest));
            counted = start + line->end;
        }
        return lines.substr(counted);
    }

    void SearchLongLine()
    {
        const uint64_t start = m_offset;
        const bool matches = MatchLongLine();
        m_matched = m_matched || matches;
        if (IsSettled()) {
            return;
        }
        if (matches) {
            m_offset = start;
            m_size = 0;
            Fill();
            m_sink->BeginLongLine(m_lineNumber);
            PassLine([&](std::string_view part) { m_sink->AddToLongLine(part); });
            m_sink->EndLongLine();
        } else {
            PassLine([](std::string_view) {});
        }
        ++m_lineNumber;
    }

    /// Leaves the window somewhere in the line.
    bool MatchLongLine()
    {
        // What a pattern may look back on.
        const size_t context = m_owner.m_blockSize / 8;
        for (size_t from = 0; !m_owner.m_status.IsCancelled();) {
            if (const size_t end = Window().find('\n'); end != kNowhere || IsLastWindow()) {
                return m_owner.m_matcher.FindInLine(Window().substr(0, end), from).has_value();
            }
            const Prospect prospect = m_owner.m_matcher.FindInPart(Window(), from);
            if (prospect.matches) {
                return true;
            }
            from = std::min(prospect.resumeAt, context);
            const size_t dropped = prospect.resumeAt - from;
            if (dropped < m_size / 2) {
                m_buffer.resize(2 * m_size);
            }
            Advance(dropped);
        }
        return false;
    }

    /// Moves the window to the next line.
    template <class Take>
    void PassLine(Take take)
    {
        for (size_t end = kNowhere; end == kNowhere && m_size != 0 && !IsSettled();) {
            end = Window().find('\n');
            take(Window().substr(0, end));
            Advance(end == kNowhere ? m_size : end + 1);
        }
    }

    CLineSearcher& m_owner;
    std::string& m_buffer;
    IByteSource& m_source;
    ILineSink* const m_sink;
    uint64_t m_offset = 0;  ///< Where the window starts in the content.
    size_t m_size = 0;
    uint64_t m_lineNumber = 1;  ///< Kept only for a sink.
    bool m_matched = false;
    bool m_binary = false;
};

CLineSearcher::CLineSearcher(IMatcher& matcher, IRunningStatus& status, size_t blockSize)
    : m_matcher(matcher), m_status(status), m_blockSize(blockSize)
{}

Verdict CLineSearcher::Search(IByteSource& source, ILineSink* sink)
{
    if (m_buffer.size() != m_blockSize) {
        std::string(m_blockSize, '\0').swap(m_buffer);
    }
    CPass pass(*this, source, sink);
    if (const auto order = FindByteOrderMark(pass.Window())) {
        CUtf16Source text(source, *order);
        return CPass(*this, text, sink).Run();
    }
    return pass.Run();
}

}  // namespace pathmoor::cli
