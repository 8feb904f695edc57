/*
 * Checks that the statistics factory hands out a fresh object on each call and that a text line
 * gives back every argument through its own getter.
 */
#include "pathmoor/wendle.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace pathmoor {
namespace {

TEST(Wendle, EachCallMakesEmptyStatistics)
{
    WENDLE::CreateSearchContentStats()->SetText(L"text", 1);
    EXPECT_FALSE(WENDLE::CreateSearchContentStats()->HasText());
}

TEST(Wendle, ATextLineKeepsItsArgumentsApart)
{
    // The numbers all differ, so two arguments swapped on the way would show up in a getter.
    const auto hits = boost::make_shared<HitList>();
    const auto line = WENDLE::CreateTextLine(1, 2, L"text", 3, 4, hits);
    EXPECT_EQ(line->GetLineNumber(), 1);
    EXPECT_EQ(line->GetLineIndex(), 2);
    EXPECT_EQ(line->GetText(), L"text");
    EXPECT_EQ(line->GetValue(), 3);
    EXPECT_EQ(line->GetFlags(), 4);
    EXPECT_EQ(line->GetHitList(), hits);
}

}  // namespace
}  // namespace pathmoor
