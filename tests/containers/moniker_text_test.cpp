#include <functional>

#include "containers/fixtures.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

Ptr<IMoniker> Example()
{
    return MonikerOf({{kFolder, LR"(C:\Data\)"},
                      {kComposite, L"Archive.zip"},
                      {kCompositeFolder, L"Docs", L"K12"}});
}

TEST(MonikerText, KeysAreTheSameOnEveryTarget)
{
    EXPECT_EQ(Example()->GetTextKey(), LR"(1>c:\data\>+2>archive.zip>+4>k12>7fbea0e5>+)");
    EXPECT_EQ(MonikerOf({})->GetTextKey(), L"");
    const std::pair<TestEntry, std::wstring> cases[] = {
        {{kComposite, L"A.zip", L"a.ZIP"}, L"2>a.zip>+"},
        {{kFolder, LR"(\\?\C:\Data)"}, LR"(1>c:\data\>+)"},
        {{kCompositeFolder, L"", L"K12"}, L"4>k12>>+"},
        {{kComposite, L"A\U00010400"}, L"2>a\U00010400>+"},
        {{kComposite, L"A\U00010400", L"7"}, L"2>7>4ee029c6>+"},
    };
    for (const auto& [entry, key] : cases) {
        EXPECT_EQ(MonikerOf({entry})->GetTextKey(), key);
    }
}

TEST(MonikerText, XmlHoldsTheRawTextsEscaped)
{
    EXPECT_EQ(Example()->GetXml(),
              LR"(<mk c="3"><mke t="1" k="">C:\Data\</mke><mke t="2" k="">Archive.zip</mke>)"
              LR"(<mke t="4" k="K12">Docs</mke></mk>)");
    EXPECT_EQ(MonikerOf({})->GetXml(), LR"(<mk c="0"></mk>)");
    EXPECT_EQ(MonikerOf({{kComposite, L"a<b &\tc\xFFFF\xFFFE", L"'\">"}})->GetEntry(0)->GetXml(),
              LR"(<mke t="2" k="&apos;&quot;&gt;">a&lt;b &amp; c??</mke>)");
}

TEST(MonikerText, AMonikerSurvivesBeingStored)
{
    const auto stored = MonikerOf({{kFolder, LR"(\\?\C:\Data)"},
                                   {kComposite, L" \u00E4\U0001F600\uF05C &amp; ", L" \"&< "},
                                   {kCompositeFolder, L""},
                                   {kCompositeFolder, L" ", L" "},
                                   {kCompositeFolder, L"   "}});
    const auto restored = MonikerOf({});
    ASSERT_EQ(restored->ParseXmlText(stored->GetXml()), S_OK);
    EXPECT_TRUE(restored->IsEqual(stored));
    EXPECT_EQ(restored->GetXml(), stored->GetXml());
}

TEST(MonikerText, ParsingAppendsAndIsLenientAboutWhatItDoesNotNeed)
{
    const auto moniker = MonikerOf({{kShortcut, L"a"}});
    EXPECT_EQ(moniker->ParseXml(R"(<mk c="5"></mk>)"), S_OK);
    EXPECT_EQ(moniker->ParseXml(R"(<x/><mk><mke t="1st">b</mke><y/><mke t="none"/></mk>)"), S_OK);
    EXPECT_EQ(moniker->GetTextKey(), LR"(5>a>+1>b\>+0>>+)");
}

TEST(MonikerText, WhatIsNotAStoredMonikerFailsAndAppendsNothing)
{
    for (const char* xml : {"", "<mk>", "<other/>", R"(<mk><mke t="1">a</mke><mke>b</mke></mk>)"}) {
        const CTestLog log;
        const auto moniker = DataFolder();
        EXPECT_EQ(moniker->ParseXml(xml), Result::kInvalidData) << xml;
        EXPECT_EQ(moniker->GetCount(), 1);
        EXPECT_EQ(log.Count(L"Parsing moniker xml"), 1);
    }
}

TEST(MonikerText, BothFormsFollowEveryChange)
{
    const std::function<void(IMoniker&)> changes[] = {
        [](IMoniker& moniker) { moniker.RemoveLastEntry(); },
        [](IMoniker& moniker) { moniker.RenameLastEntry(L"New"); },
        [](IMoniker& moniker) { moniker.AppendToLastEntry(L"x"); },
        [](IMoniker& moniker) { moniker.AddPathEntry(kShortcut, L"x"); },
    };
    for (const auto& change : changes) {
        const auto moniker = Example();
        const std::wstring key = moniker->GetTextKey();
        const std::wstring xml = moniker->GetXml();
        change(*moniker);
        EXPECT_NE(moniker->GetTextKey(), key);
        EXPECT_NE(moniker->GetXml(), xml);
    }
}

}  // namespace
}  // namespace pathmoor::test
