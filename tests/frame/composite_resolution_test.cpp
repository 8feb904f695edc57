// Where folders and the factory meet composite files.

#include <gmock/gmock.h>

#include "support/monikers.h"
#include "support/scripted_interpreter.h"
#include "support/temp_tree.h"
#include "support/test_host.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

using enum MonikerEntryType;

// The scripts chain by content: `outer.zip` holds the text `outer`, the key of a script whose two
// members hold `upper` and `lower`, again keys of scripts. Each inner `file` has its own text,
// which shows the container it was read from.
class CompositeResolution : public testing::Test {
protected:
    CompositeResolution()
    {
        m_interpreter.script->files = {
            {"outer", {.members = {{L"A.zip", "upper"}, {L"a.zip", "lower"}}}},
            {"upper", {.members = {{L"file", "in upper"}}}},
            {"lower", {.members = {{L"file", "in lower"}}}},
        };
        m_interpreter.script->interfaces = {IID_IExtCompositeItemInfo};
        m_interpreter.Register(*m_host.library, L"zip");
        m_tree.AddFile(L"outer.zip", "outer");
    }

    /// The moniker of the outer file, continued by `inner`.
    Ptr<IMoniker> InOuter(std::vector<TestEntry> inner) const
    {
        // Without inner entries the result is the moniker of `outer.zip` itself.
        inner.insert(inner.begin(), {{kFolder, m_tree.Root()}, {kComposite, L"outer.zip"}});
        return MonikerOf(inner);
    }

    CTestLog m_log;
    const CScriptedInterpreter m_interpreter;
    const CTempTree m_tree;
    // Declared last, so the host goes before the interpreter, the files and the log that it was
    // used with.
    CTestHost m_host;
};

TEST_F(CompositeResolution, ListingGivesOnlyABookmarkWhetherOrNotTheFileIsAccepted)
{
    for (const bool accepted : {true, false}) {
        m_host.accept = [=](const IContainerItemAttributes&) { return accepted; };
        const auto children = m_host.List(Resolve(*m_host.library, FolderMoniker(m_tree.Root())));
        ASSERT_EQ(children.size(), 1U);
        EXPECT_TRUE(As<IContainerBookmark>(children[0]));
    }
}

TEST_F(CompositeResolution, MembersWhoseKeysDifferOnlyInCaseKeepTheirOwnContainers)
{
    const auto upper = InOuter({{kCompositeFolder, L""}, {kComposite, L"A.zip", L"A.zip"}});
    const auto lower = InOuter({{kCompositeFolder, L""}, {kComposite, L"a.zip", L"a.zip"}});
    // The premise of the test: the text keys are equal, so a lookup by them alone would confuse
    // the two members.
    ASSERT_EQ(upper->GetTextKey(), lower->GetTextKey());
    // Resolved and held before the loop, which then asks for `lower` first. Wrongly reusing this
    // container would give "in upper" there.
    const auto first = Resolve(*m_host.library, upper);

    for (const auto& [moniker, expected] : {std::pair(lower, "in lower"), {upper, "in upper"}}) {
        Ptr<IContainer> container;
        Ptr<IContainerItem> item;
        ASSERT_EQ(m_host.library->GetItem(moniker, L"file", nullptr, container, item), S_OK);
        std::string content;
        EXPECT_EQ(ReadItem(container, item, content), S_OK);
        EXPECT_EQ(content, expected);
    }
    // Resolving `lower` must not have displaced the container of `upper`.
    EXPECT_EQ(Resolve(*m_host.library, upper), first);
}

TEST_F(CompositeResolution, EntryUnderAParentOfTheWrongKindFails)
{
    const TestEntry folder{kFolder, m_tree.Root()};
    // An ordinary folder inside a composite file, a composite folder directly in an ordinary one,
    // and a device in a folder.
    for (const auto& moniker : {
             InOuter({{kFolder, L"docs"}}),
             MonikerOf({folder, {kCompositeFolder, L"docs"}}),
             MonikerOf({folder, {kPortableDevice, L"Phone", L"id"}}),
         }) {
        Ptr<IContainer> container;
        EXPECT_EQ(m_host.library->GetContainer(moniker, nullptr, container),
                  Result::kNoParentContainer);
        EXPECT_EQ(m_log.Count(L"Checking parent container"), 1U) << moniker->GetXml();
        // Empties the log, so that the next moniker's count starts from zero.
        m_log.reports.Take();
    }
}

TEST_F(CompositeResolution, FactoryOfItsOwnKnowsNoInterpreter)
{
    Ptr<IContainer> container;
    // The fixture registered its interpreter with the host's library, not with this new factory,
    // so even the existing `outer.zip` gets no container.
    EXPECT_EQ(PATHMOORLIB::CreateContainerFactory()->GetContainer(InOuter({}), container, nullptr),
              Result::kNoParentContainer);
}

}  // namespace
}  // namespace pathmoor::test
