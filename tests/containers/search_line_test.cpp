/*
 * Checks what a search line makes on demand, its text line and its hit list, through reset, copy
 * and release, and then how content stats give back what they hold. LineWithAHit builds the filled
 * line that the reset and copy tests start from. Reset hands back the line's string object for
 * refilling, so those tests write their next text straight into it.
 */
#include "containers/search_line.h"

#include <boost/make_shared.hpp>
#include <gmock/gmock.h>

#include "pathmoor/content_stats.h"

namespace pathmoor::test {
namespace {

CSearchLine LineWithAHit()
{
    CSearchLine line(L"abc");
    line.SetLineNumber(5);
    line.SetLineKind(1);
    line.SetOffset(10);
    // The call with true comes first because it makes the list; the call with false below only
    // returns one that exists. Index 99 is the last of the 100 counters.
    line.GetHitList(true)->hits.push_back(boost::make_shared<IUnknownIfc>());
    line.GetHitList(false)->counters[99] = 4;
    return line;
}

TEST(SearchLine, TheTextLineIsMadeOnceFromTheTextInItsCodePage)
{
    const auto text = boost::make_shared<CStringX>();
    text->multiByte = "\xC3\xA4";
    text->codePage = CP_UTF8;
    CSearchLine line(text);
    line.SetLineIndex(8);

    const auto textLine = line.GetTextLine(6);
    EXPECT_EQ(textLine->GetText(), L"\u00E4");
    EXPECT_EQ(textLine->GetLineNumber(), -1);
    EXPECT_EQ(textLine->GetLineIndex(), 8);
    // The length counts the two UTF-8 bytes, not the one character that they decode to.
    EXPECT_EQ(line.GetLength(), 2);
    // The text line is kept, so asking with 7 still answers 6 until FreeExtra drops it.
    EXPECT_EQ(line.GetTextLine(7)->GetValue(), 6);
    line.FreeExtra();
    EXPECT_EQ(line.GetTextLine(7)->GetValue(), 7);
}

TEST(SearchLine, ResetReadiesTheLineAndItsHitListForAnotherText)
{
    CSearchLine line = LineWithAHit();
    const auto hits = line.GetHitList(false);
    // Makes a text line from the old text, so that the one asked for after Reset shows whether the
    // old one was dropped.
    line.GetTextLine(0);

    line.Reset()->wide = L"next";
    EXPECT_EQ(line.GetTextLine(0)->GetText(), L"next");
    EXPECT_EQ(line.GetLineNumber(), 0);
    EXPECT_EQ(line.GetLineKind(), 3);
    EXPECT_FALSE(line.HasHits());
    // The list stays the same object and is only emptied, so a pointer taken before Reset remains
    // usable.
    EXPECT_EQ(line.GetHitList(false), hits);
    EXPECT_EQ(hits->counters, std::vector<int32_t>(100));
}

TEST(SearchLine, ACopySharesNeitherTextNorHitList)
{
    CSearchLine line = LineWithAHit();
    const auto copy = line.Clone();
    line.Reset()->wide.clear();
    // Offset 10 plus the three characters of "abc", although the original's text has been cleared
    // by now.
    EXPECT_EQ(copy->GetEndOffset(), 13);
    EXPECT_EQ(copy->GetLineNumber(), 5);
    EXPECT_EQ(copy->GetLineKind(), 1);
    EXPECT_TRUE(copy->HasHits());

    copy->CopyFrom(CSearchLine());
    EXPECT_EQ(copy->GetHitList(false), nullptr);
    EXPECT_EQ(copy->GetEndOffset(), 0);
}

struct Notification final : IItemNotification {
    void SetFromError(const Ptr<IItemLog>& /*log*/) override {}
    Severity GetSeverity() const override { return severity; }
    std::wstring GetMessage() const override { return {}; }
    std::wstring GetDetails() const override { return {}; }
    int64_t GetMemorySize() const override { return 1000; }
    void AddDetail(const std::wstring& /*text*/) override {}

    Severity severity = Severity::kWarning;
};

TEST(SearchContentStats, ReleasingGivesBackTextAndNotificationButNotTheHostsObject)
{
    CSearchContentStats stats;
    const int64_t emptySize = stats.GetMemorySize();
    const auto notification = boost::make_shared<Notification>();
    stats.SetText(std::wstring(500, L'x'), 9);
    stats.SetNotification(notification);
    stats.SetSecondObject(boost::make_shared<IUnknownIfc>());
    EXPECT_GE(stats.GetMemorySize(), 1000 + 2 * (500 + 40));
    EXPECT_FALSE(stats.HasSeverity3Notification());
    // The stats hold this very object and ask it again, so a later change of its severity shows.
    notification->severity = Severity::kError;
    EXPECT_TRUE(stats.HasSeverity3Notification());

    stats.ReleaseData();
    EXPECT_FALSE(stats.HasText() || stats.HasSeverity3Notification());
    EXPECT_EQ(stats.GetTextCode(), 0);
    // The second object is still held at this point, so the size does not include it.
    EXPECT_EQ(stats.GetMemorySize(), emptySize);
    EXPECT_NE(stats.GetSecondObject(), nullptr);
}

}  // namespace
}  // namespace pathmoor::test
