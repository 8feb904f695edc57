/*
 * Checks the line searcher against fixed cases and against a plain search of one line at a time,
 * with blocks so small that lines and matches cross their edges. MemorySource plays the file and
 * records how much is asked of it, while Collector receives the lines and also answers whether the
 * search is cancelled. Find joins the two and returns the lines as "number:text", the form that
 * the tests compare.
 */
#include "cli/line_searcher.h"

#include <random>

#include <fmt/format.h>

#include "cli/command.h"
#include "platform/text.h"

namespace pathmoor::cli {
namespace {

using namespace std::string_literals;
using test::Strings;

/// Small enough for a line to outgrow it, and for a match to lie across its edge.
constexpr size_t kSmallBlock = 64;
// With 67, an odd size, a block can end between the two bytes of a UTF-16 unit.
constexpr size_t kBlockSizes[] = {kSmallBlock, 67, CLineSearcher::kDefaultBlockSize};

// Only a view is kept, so the bytes must outlive the source.
struct MemorySource final : IByteSource {
    explicit MemorySource(std::string_view bytes) : content(bytes) {}

    size_t ReadAt(uint64_t offset, std::span<char> buffer) override
    {
        // substr throws when it starts beyond the end, hence the limit. For 10 bytes and offset 64
        // it starts at 10, copies nothing and returns 0, which means the end.
        const size_t count = content.substr(std::min<size_t>(offset, content.size()))
                                 .copy(buffer.data(), buffer.size());
        bytesRead += count;
        // This records the size of the buffer offered, not of the data returned, so it shows how
        // much the searcher is ready to hold.
        largestRequest = std::max(largestRequest, buffer.size());
        return count;
    }

    std::string_view content;
    size_t bytesRead = 0;
    size_t largestRequest = 0;
};

// A long line is begun as an empty one and grows by its parts, so it ends up in the same form as a
// line that came whole. The tests need not know which way a line took.
struct Collector final : ILineSink, IRunningStatus {
    void AddLine(uint64_t number, std::string_view line) override
    {
        lines.push_back(fmt::format("{}:{}", number, line));
    }
    void BeginLongLine(uint64_t number) override { AddLine(number, ""); }
    void AddToLongLine(std::string_view part) override { lines.back() += part; }
    void EndLongLine() override {}
    bool IsCancelled() override { return cancelled; }

    // Without wantsLines the searcher gets no sink and can give only a verdict. Lines add up over
    // several calls, as nothing clears them.
    Verdict Search(const Pattern& pattern, IByteSource& source, size_t blockSize, bool wantsLines)
    {
        const auto matcher = MakeMatcher(pattern);
        return CLineSearcher(*matcher, *this, blockSize)
            .Search(source, wantsLines ? this : nullptr);
    }

    Strings lines;
    bool cancelled = false;
};

Strings Find(const Pattern& pattern, std::string_view content, size_t blockSize)
{
    Collector collector;
    MemorySource source(content);
    const Verdict verdict = collector.Search(pattern, source, blockSize, true);
    // The second search has no sink and must agree on whether there is a match; there a binary
    // match counts as a plain kMatch. The source can be used again because each read names its
    // offset.
    EXPECT_EQ(verdict != Verdict::kNoMatch,
              collector.Search(pattern, source, blockSize, false) == Verdict::kMatch);
    // Lines may have been delivered before the first NUL came into view, so they are dropped for a
    // binary file.
    return verdict == Verdict::kBinaryMatch ? Strings{"binary"} : collector.lines;
}

std::string Utf16(std::wstring_view text, std::endian order)
{
    std::string bytes;
    // The text starts with a byte order mark. The low byte is halves[0], so U+00E9 becomes E9 00
    // in little-endian order and 00 E9 in big-endian order.
    for (const char16_t unit : u'\xFEFF' + ToUtf16(text)) {
        const char halves[] = {static_cast<char>(unit), static_cast<char>(unit >> 8)};
        bytes += {halves[order == std::endian::big], halves[order == std::endian::little]};
    }
    return bytes;
}

TEST(LineSearcher, FindsTheLinesThatMatch)
{
    // Longer than both small blocks, so what follows it in a file lies beyond the first block.
    const std::string pad(200, '-');
    const struct {
        Pattern pattern;
        std::string content;
        // A pattern sees one line at a time: \s does not reach across a newline, and \A and \z are
        // the ends of the line. The newline at the end of a file starts no further line, while a
        // carriage return stays in its line. In the last case the lone surrogate and the single
        // byte left at the end each become U+FFFD.
        Strings expected;
    } cases[] = {
        {{"b"}, "a\nb b\r\nc\nab", {"2:b b\r", "4:ab"}},
        {{""}, "", {}},
        {{""}, "a\n\n", {"1:a", "2:"}},
        {{"^$"}, "a\n", {}},
        {{"^$"}, "\na\n\n", {"1:", "3:"}},
        {{"a.c", true}, "abc\na.c\n", {"2:a.c"}},
        {{"É.", true, true}, "éa\né.\n", {"2:é."}},
        {{R"(^\w\W\D$)"}, "é€€\n", {"1:é€€"}},
        {{R"(a\s+b)"}, "a\nb\na b\n", {"3:a b"}},
        {{"abc+d"}, "abc\nABCD\nabc abccd", {"3:abc abccd"}},
        {{"abcd+", false, true}, "ABCD", {"1:ABCD"}},
        {{"a[^x]b"}, "a\nb\n", {}},
        {{R"(\Ab\z)"}, "a\nb\nc\n", {"2:b"}},
        {{R"(a(?!\s))"}, "a\nb\n", {"1:a"}},
        {{"a.$"}, "\xFF a\xC3\n\xFF aé\n", {"2:\xFF aé"}},
        {{"\xFF+"}, "a\n\xFF\n", {"2:\xFF"}},
        {{"a"}, "a\n" + pad + "\n\0"s, {"binary"}},
        {{"a"}, "\0\n"s + pad + "a", {"binary"}},
        {{"a"}, "b\0"s, {}},
        {{"^-+x$"}, "x\n" + pad + "x\n" + pad + "xy\n-x", {"2:" + pad + "x", "4:-x"}},
        {{"^-{3}x"}, pad + "x", {}},
        {{"é😀"}, Utf16(L"a\né😀\n", std::endian::little), {"2:é😀"}},
        {{"é😀"}, Utf16(L"é😀\xD800!", std::endian::big) + "x", {"1:é😀\uFFFD!\uFFFD"}},
    };
    for (const auto& [pattern, content, expected] : cases) {
        for (const size_t blockSize : kBlockSizes) {
            EXPECT_EQ(Find(pattern, content, blockSize), expected)
                << pattern.text << " in blocks of " << blockSize;
        }
    }
}

TEST(LineSearcher, AgreesWithOneLineAtATimeWhereverBlocksEnd)
{
    // Each piece is held as UTF-8 and as wide text, so both contents grow in step and must give
    // the same result.
    const std::pair<std::string, std::wstring> pieces[] = {
        {"a", L"a"}, {"b", L"b"}, {" ", L" "}, {"é", L"é"}, {"😀", L"😀"}, {"aab ", L"aab "}};
    // The fixed seed makes the content the same in each run.
    std::mt19937 random(1);
    std::string content;
    std::wstring wide;
    for (int line = 0; line < 600; ++line) {
        // Every third line gets up to 299 pieces and the others up to 5, so some lines outgrow the
        // blocks of 128 and 131 bytes, and many short ones share a block.
        for (auto count = random() % (line % 3 == 0 ? 300 : 6); count > 0; --count) {
            const auto& piece = pieces[random() % std::size(pieces)];
            content += piece.first;
            wide += piece.second;
        }
        content += '\n';
        wide += L'\n';
    }
    const Strings lines = test::SplitLines(content);
    for (const char* text :
         {"bé😀a", "^a", "b$", R"(\bb\b é)", "(?<=éé)b(?!.)", R"(é\s+é)", "^b.*bbb.*é$", "😀{3}"}) {
        const auto matcher = MakeMatcher({text});
        Strings expected;
        for (size_t i = 0; i < lines.size(); ++i) {
            // The matcher sees each line whole here, which gives the expected result without any
            // blocks.
            if (matcher->FindInLine(lines[i], 0)) {
                expected.push_back(fmt::format("{}:{}", i + 1, lines[i]));
            }
        }
        // A pattern without a match would only compare empty lists and prove nothing.
        ASSERT_FALSE(expected.empty()) << text;
        for (const size_t blockSize : {size_t{128}, size_t{131}, size_t{4096}}) {
            EXPECT_EQ(Find({text}, content, blockSize), expected) << text << " " << blockSize;
            EXPECT_EQ(Find({text}, Utf16(wide, std::endian::little), blockSize), expected) << text;
        }
    }
}

TEST(LineSearcher, DoesNotHoldAnEnormousLine)
{
    // The line has 100,006 bytes, and the first two patterns match only at its end. It must be
    // printed whole although no read may ask for more than 64 bytes.
    const std::string line = std::string(100'000, 'x') + "needle";
    for (const char* text : {"needle", "ne+dle$", "xx.*"}) {
        Collector collector;
        MemorySource source(line);
        collector.Search({text}, source, kSmallBlock, true);
        EXPECT_EQ(collector.lines, Strings{"1:" + line});
        EXPECT_LE(source.largestRequest, kSmallBlock);
    }
}

TEST(LineSearcher, StopsReadingAtTheFirstMatchOrACancel)
{
    const std::string content = "a\n" + std::string(1000, '\n');
    for (const bool cancelled : {false, true}) {
        Collector collector;
        collector.cancelled = cancelled;
        MemorySource source(content);
        // The flag serves twice. Without a sink the first match is enough to stop; with one the
        // search would go on for more lines, so only the cancel can stop it. Both ways, one block
        // of the 1,002 bytes is read.
        collector.Search({"a"}, source, kSmallBlock, cancelled);
        EXPECT_EQ(source.bytesRead, kSmallBlock);
    }
}

}  // namespace
}  // namespace pathmoor::cli
