#include "search_fixture.h"

namespace pathmoor::test {
namespace {

/// Matches the paths that hold its text.
struct TextFilter final : ISearchFilter {
    explicit TextFilter(std::wstring wanted) : text(std::move(wanted)) {}

    HRESULT MatchLine(const Ptr<ISearchLine>& line) override
    {
        return line->GetTextData()->wide.find(text) != std::wstring::npos ? Result::kMatch : S_OK;
    }

    std::wstring text;
};

Ptr<ISearchFilter> Filter(std::wstring text)
{
    return boost::make_shared<TextFilter>(std::move(text));
}

using Locations = SearchFixture;

TEST_F(Locations, EachGroupButTheLastIsEndedAfterItsWalk)
{
    AddMatches({L"a\\x\\1", L"a\\y\\2", L"b\\3"});
    host.searchType = SearchType::kNameOnly;
    host.accept = [](const auto& item) { return !item.IsFolder(); };
    host.inclusions = {Location(tree.Path(L"a"), {L"x"}), Location(tree.Path(L"a"), {L"*"}),
                       Location(tree.Path(L"b"))};
    std::vector<std::wstring> foundByThen;
    host.onCall = [&](std::string_view operation) {
        if (operation == "EndLocationGroup") {
            foundByThen = Results();
        }
        return S_OK;
    };

    EXPECT_EQ(host.Search(), S_OK);
    EXPECT_THAT(host.endedGroups.Get(), ElementsAre(tree.Path(L"a")));
    EXPECT_THAT(foundByThen, ElementsAre(L"a\\x\\1", L"a\\y\\2"));
    EXPECT_THAT(Results(), ElementsAre(L"a\\x\\1", L"a\\y\\2", L"b\\3"));
}

TEST_F(Locations, AFileMayBeNamedWithBlanksAndBackslashesAtItsEnd)
{
    AddMatches({L"file.txt", L"other.txt"});
    EXPECT_EQ(host.Search(tree.Path(L"file.txt \\")), S_OK);
    EXPECT_THAT(Results(), ElementsAre(L"file.txt"));
}

TEST_F(Locations, OneThatCannotBeResolvedIsReportedAndSkipped)
{
    AddMatches({L"a\\1"});
    const auto unknownType = Location(tree.Root());
    unknownType->type = LocationType{9};
    host.inclusions = {Location(tree.Path(L"missing")), unknownType, Location(tree.Path(L"a"))};

    EXPECT_EQ(host.Search(), S_OK);
    EXPECT_THAT(Results(), ElementsAre(L"a\\1"));
    EXPECT_THAT(host.messages.Get(),
                ElementsAre(Message{MessageKind::kError, tree.Path(L"missing")},
                            Message{MessageKind::kError, tree.Root()}));
    EXPECT_EQ(log.Count(L"Errors reported whilst resolving: " + tree.Path(L"missing")), 1U);
    EXPECT_EQ(log.Count(L"Checking path type failed"), 1U);
}

TEST_F(Locations, WithoutANotifierAFailureEndsTheSearch)
{
    AddMatches({L"a\\1", L"b\\2"});
    host.hasNotifier = false;
    host.inclusions = {Location(tree.Path(L"a")), Location(tree.Path(L"missing")),
                       Location(tree.Path(L"b"))};
    EXPECT_EQ(host.Search(), Result::kCannotOpenPath);
    EXPECT_THAT(Results(), ElementsAre(L"a\\1"));

    host.maxDepth = 0;
    EXPECT_EQ(host.Search(), Result::kMaxDepthExceeded);
    EXPECT_EQ(log.Count(L"Errors reported whilst searching: " + Folder(L"a")), 1U);
}

using Scope = SearchFixture;

TEST_F(Scope, OnlyARootThatIsLeftOutIsReported)
{
    AddMatches({L"in\\1", L"in\\Filtered\\2", L"in\\refused\\3", L"out\\4"});
    host.inclusions = {Location(tree.Path(L"in")), Location(tree.Path(L"out"))};
    host.exclusions = {Location(tree.Path(L"out"))};
    host.exclusionFilters = {Filter(L"\\filtered\\")};
    host.inclusionFilters = {Filter(L"not asked in a search")};
    host.inScope = [](const auto& container) { return container->GetName() != L"refused"; };

    EXPECT_EQ(host.Search(), S_OK);
    EXPECT_THAT(Results(), ElementsAre(L"in\\1"));
    EXPECT_THAT(host.messages.Take(),
                ElementsAre(Message{MessageKind::kOutOfScope,
                                    Folder(L"out") + L" - outside the scope of the search"}));

    host.hasNotifier = false;
    EXPECT_EQ(host.Search(), S_OK);
}

TEST_F(Scope, APathIsTestedAgainstTheListsOfTheFirstCall)
{
    host.inclusions = {Location(L"C:\\a"), Location(L"\\\\?\\C:\\b")};
    host.exclusions = {Location(L"C:\\a\\x")};
    host.inclusionFilters = {Filter(L"C:"), Filter(L"keep")};
    host.exclusionFilters = {Filter(L"drop"), Filter(L"?")};
    const std::pair<const wchar_t*, HRESULT> cases[] = {
        {L"C:\\a\\keep", S_OK},          {L"\\\\?\\C:\\b\\keep", S_OK}, {L"C:\\a\\KEEP", S_FALSE},
        {L"C:\\a\\keep\\drop", S_FALSE}, {L"C:\\a\\x\\keep", S_FALSE},  {L"C:\\c\\keep", S_FALSE},
    };
    CTestHost withoutLists;
    for (CTestHost* asking : {&host, &withoutLists}) {
        for (const auto& [path, answer] : cases) {
            EXPECT_EQ(host.library->IsPathInScope(asking, path, asking), answer) << path;
        }
    }
    EXPECT_EQ(withoutLists.library->IsPathInScope(&withoutLists, L"C:\\a", &host), S_FALSE);
}

TEST_F(Scope, ListsThatCouldNotBeReadAreReadAgain)
{
    host.inclusions = {Location(L"C:\\a")};
    host.exclusionFilters = {Filter(L"drop")};
    host.onCall = ThrowAt("GetExclusionFilters");
    EXPECT_EQ(host.library->IsPathInScope(&host, L"C:\\a\\drop", &host), Result::kStdException);
    EXPECT_EQ(host.library->IsPathInScope(&host, L"C:\\a\\drop", &host), S_FALSE);
    EXPECT_EQ(host.library->IsPathInScope(&host, L"C:\\a\\keep", &host), S_OK);
}

}  // namespace
}  // namespace pathmoor::test
