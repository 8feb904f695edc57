// How the search deals with composite files: batches, warnings and the open's cancel question.

#include "search_fixture.h"
#include "support/scripted_interpreter.h"

namespace pathmoor::test {
namespace {

/// A log that brackets each file, and hands every file the same error.
class CMasterLog final : public CTestLog, public IMasterLog {
public:
    // Records the title here and "end" in `EndItemLog`, so a pair that is missing, doubled or
    // nested shows in `events`.
    void BeginItemLog(Ptr<IItemLog>& log, const std::wstring& title) override
    {
        events.Add(title);
        log = boost::make_shared<ItemLog>();
    }

    void EndItemLog(const Ptr<IItemLog>& /*log*/) override { events.Add(L"end"); }

    Recorded<std::wstring> events;

private:
    struct Error final : ILogError {
        void GetText(std::wstring& text, bool& isFinal) const override
        {
            // The line break is there to be cleaned up: the warning's details are expected to read
            // "a b".
            text = L"a\r\nb";
            isFinal = false;
        }

        void GetAdditionalText(std::wstring& text, int32_t /*detail*/,
                               int32_t /*flags*/) const override
        {
            text = L"c";
        }
    };

    struct ItemLog final : IItemLog {
        void GetError(Ptr<ILogError>& error) const override { error = boost::make_shared<Error>(); }
    };
};

// Null both for a file without content statistics and for one whose statistics hold no
// notification.
Ptr<IItemNotification> NotificationOf(const Ptr<IContainerFile>& file)
{
    const auto stats = file->GetContentStats();
    return stats ? stats->GetNotification() : nullptr;
}

class CompositeSearch : public EveryModeFixture {
protected:
    CompositeSearch()
    {
        descriptor->config = boost::make_shared<TestConfig>();
        // Only a file with the content "pack" has a script with members. A "*.pak" file with other
        // content is one that does not open.
        script.files["pack"].members = {{.path = L"member", .content = "needle"}};
    }

    // The order of these members matters, since `script` and `descriptor` are both initialized
    // from `interpreter`.
    CScriptedInterpreter interpreter;
    Script& script = *interpreter.script;
    const Ptr<TestDescriptor> descriptor = interpreter.Register(*host.library, L"pak");
};

PATHMOOR_IN_EVERY_MODE(CompositeSearch);

TEST_P(CompositeSearch, FoldersAreWalkedBeforeCompositeFiles)
{
    tree.AddFile(L"a.pak", "pack");
    tree.AddFolder(L"b");
    std::vector<std::wstring> entered;
    // Called for each container that the walk is about to enter, which makes it a record of the
    // order. Returning true keeps them all in scope.
    host.inScope = [&](const auto& container) {
        entered.push_back(container->GetName());
        return true;
    };
    EXPECT_EQ(SearchTree(), S_OK);
    // The first entry is the root, whose name is of no interest. "b" has to come before "a.pak",
    // although it sorts after it.
    EXPECT_THAT(entered, ElementsAre(testing::_, L"b", L"a.pak"));
    EXPECT_THAT(Results(), ElementsAre(L"a.pak\\member"));
}

TEST_P(CompositeSearch, OneThatALevelNamesIsOpenedAfterThatLevelIsDone)
{
    tree.AddFile(L"sub\\a.pak", "pack");
    // The second level names a composite file instead of a folder, and its member must be found
    // all the same.
    host.inclusions = {Location(tree.Root(), {L"sub", L"a.pak"})};
    EXPECT_EQ(host.Search(), S_OK);
    EXPECT_THAT(Results(), ElementsAre(L"sub\\a.pak\\member"));
}

TEST_P(CompositeSearch, MembersThatShareABlockAreExtractedTogether)
{
    script.interfaces = {IID_IExtCompositeBatchExtract};
    auto& members = script.files["pack"].members;
    members.clear();
    // Gives members 0 to 5, named after their index. Members 0 and 1 share block 5, and 4 and 5
    // share block 9; 2 is alone in its block, and 3 has the key -1.
    for (const LONG block : {5, 5, 7, -1, 9, 9}) {
        members.push_back(
            {.path = std::to_wstring(members.size()), .content = "needle", .blockKey = block});
    }
    Recorded<std::wstring> batches;
    script.onCall = [&](const ScriptedCall& call) {
        // A comma in the argument marks a call for several members, such as "0,1". Members
        // extracted singly are not recorded here, but they do count among the six results.
        if (call.argument.find(L',') != std::wstring_view::npos) {
            batches.Add(std::wstring(call.argument));
        }
        return S_OK;
    };
    EXPECT_EQ(host.Search(tree.AddFile(L"a.pak", "pack")), S_OK);
    EXPECT_THAT(batches.Get(), ElementsAre(L"0,1", L"4,5"));
    EXPECT_EQ(Results().size(), 6U);
}

TEST_P(CompositeSearch, OneThatDoesNotOpenHasItsWarningBeforeItIsSearched)
{
    descriptor->config->plainTextSearchable = true;
    AddMatches({L"broken.pak"});
    CMasterLog masterLog;
    host.onSearchItem = [&](const auto& item, bool) {
        // By the time the content is searched, the warning must be attached to the file and the
        // host told of it once.
        EXPECT_TRUE(NotificationOf(As<IContainerFile>(item)));
        EXPECT_EQ(host.notifiedItems.Get().size(), 1U);
    };
    EXPECT_EQ(SearchTree(), S_OK);
    // With plain text allowed, the file that does not open is searched as it stands, and its own
    // path is the result.
    EXPECT_THAT(Results(), ElementsAre(L"broken.pak"));
    EXPECT_THAT(host.messages.Get(), IsEmpty());
    EXPECT_THAT(masterLog.events.Get(),
                ElementsAre(L"Searching " + tree.Path(L"broken.pak"), L"end"));

    // Once by the walk, and once more when the search of its content has filled in the details.
    ASSERT_EQ(host.notifiedItems.Get().size(), 2U);
    const auto warning = NotificationOf(host.notifiedItems.Get().back());
    EXPECT_EQ(warning->GetSeverity(), Severity::kWarning);
    // The text and the additional text of the log's error, joined into one line.
    EXPECT_EQ(warning->GetDetails(), L"a b - Additional: c");

    const std::wstring message = warning->GetMessage();
    // A detail added later goes in brackets behind the message, which stays otherwise as it was.
    warning->AddDetail(L"more");
    EXPECT_EQ(warning->GetMessage(), message + L" (more)");
}

TEST_P(CompositeSearch, OneThatCanBeNeitherOpenedNorReadAsTextGivesAMessage)
{
    // With plain text off there is nothing left to search in the file, so the host gets a message
    // about it and no notified item.
    descriptor->config->plainTextSearchable = false;
    AddMatches({L"broken.pak"});
    EXPECT_EQ(SearchTree(), S_OK);
    EXPECT_THAT(host.messages.Get(),
                ElementsAre(Message{MessageKind::kWarning, Folder(L"broken.pak")}));
    EXPECT_THAT(host.notifiedItems.Get(), IsEmpty());
}

}  // namespace
}  // namespace pathmoor::test
