// How members get their tokens.

#include "composite_fixture.h"

namespace pathmoor::test {
namespace {

constexpr ULONG kToMemory = CompositeItemFlags::kExtractToMemory;
const ScriptedFile kThreeFiles{{{L"a.txt", "a"}, {L"b.txt", "b"}, {L"c.txt", "c"}}};

class Extraction : public CompositeTest {
protected:
    void Open(std::vector<IID> interfaces, ScriptedFile file = kThreeFiles)
    {
        script.interfaces = std::move(interfaces);
        Release();
        root = OpenBox(std::move(file));
        items = host.List(root);
        TakeCalls();
    }

    HRESULT ExtractAll() { return root->GetAccessTokens(items, tokens.get(), &parms, &progress); }

    HRESULT ExtractOne(size_t index)
    {
        return root->GetAccessToken(items.at(index), &token, &parms, &progress);
    }

    std::string Contents() const
    {
        std::string contents;
        for (const auto& item : items) {
            contents += ContentOf(item);
        }
        return contents;
    }

    /// The member is still written, and then `cancelled` is.
    void CancelAt(std::wstring_view key, TestProgress& cancelled)
    {
        cancelled.cancelled = false;
        script.onCall = [key, &cancelled](const ScriptedCall& call) {
            cancelled.cancelled |= call.name == "WriteMember" && call.argument == key;
            return S_OK;
        };
    }

    void Release()
    {
        root.reset();
        items.clear();
        token.reset();
        tokens->Clear();
    }

    void TearDown() override
    {
        Release();
        CompositeTest::TearDown();
    }

    Ptr<IContainer> root;
    ItemVector items;
    Ptr<IAccessToken> token;
    Ptr<IItemTokenList> tokens = PATHMOORLIB::CreateItemTokenList();
    TestProgress progress;
    TestProgress child;
};

TEST_F(Extraction, OneMemberGoesSinglyAndTheRestInOneBatch)
{
    Open({IID_IExtCompositeBatchExtract});
    ASSERT_EQ(ExtractOne(0), S_OK);
    EXPECT_EQ(token, TokenOf(items[0]));
    EXPECT_THAT(token->GetPath(), testing::EndsWith(L".tmp.txt"));

    ASSERT_EQ(ExtractAll(), S_OK);
    EXPECT_THAT(TakeCalls(L"Extract"),
                ElementsAre(L"ExtractFile(a.txt)", L"ExtractFileList(b.txt,c.txt)"));
    EXPECT_EQ(Contents(), "abc");
    EXPECT_EQ(tokens->GetAt(2)->GetToken(), token);
}

TEST_F(Extraction, AFailedMemberOfABatchFailsAlone)
{
    Open({IID_IExtCompositeBatchExtract, IID_IExtCompositeExtractResults},
         {{{L"a", "1"}, {L"A", "2"}, {L"b", "3"}}});
    Fail("WriteMember", L"A");
    ASSERT_EQ(ExtractAll(), S_OK);
    EXPECT_THAT(StatusesOf(*tokens), ElementsAre(S_OK, kScriptedFailure, S_OK));
    EXPECT_EQ(Contents(), "1?3");
    EXPECT_EQ(TempFiles().size(), 2U);
    EXPECT_EQ(ExtractOne(1), kScriptedFailure);
}

TEST_F(Extraction, AFailureOfTheWholeRequestLeavesNoTokenAndNoFile)
{
    for (const bool batch : {true, false}) {
        Open(batch ? std::vector{IID_IExtCompositeBatchExtract} : std::vector<IID>());
        parms.continueOnError = batch;
        Fail("WriteMember", L"b.txt");
        EXPECT_EQ(ExtractAll(), kScriptedFailure);
        EXPECT_EQ(tokens->GetCount(), 0);
        EXPECT_EQ(Contents(), "???");
        EXPECT_THAT(TempFiles(), IsEmpty());
    }
}

TEST_F(Extraction, WithContinueOnErrorEachWayRecordsItsFailure)
{
    parms.continueOnError = true;
    for (const std::string_view way : {"ExtractFile", "ExtractText", "ExtractStream"}) {
        ScriptedFile file = kThreeFiles;
        file.members[1].flags = way == "ExtractText" ? kToMemory : 0;
        parms.streamAllowed = way == "ExtractStream";
        Open({IID_IExtCompositeFolders, IID_IExtCompositeStreamExtract}, file);
        Fail(way, L"b.txt");
        progress.reports.clear();
        EXPECT_EQ(ExtractAll(), S_OK);
        EXPECT_THAT(StatusesOf(*tokens), ElementsAre(S_OK, kScriptedFailure, S_OK)) << way;
        EXPECT_EQ(Contents(), "a?c");
        EXPECT_THAT(progress.reports.at(2), testing::StartsWith(L"3/3 "));

        items = host.List(root);
        EXPECT_EQ(ExtractOne(1), kScriptedFailure) << way;
    }
}

TEST_F(Extraction, MembersThatGoToMemoryStayOutOfTheBatchUnlessAFileIsRequired)
{
    ScriptedFile file = kThreeFiles;
    file.members[1].flags = kToMemory;
    Open({IID_IExtCompositeBatchExtract, IID_IExtCompositeFolders}, file);
    ASSERT_EQ(ExtractAll(), S_OK);
    EXPECT_THAT(TakeCalls(L"Extract"),
                ElementsAre(L"ExtractFileList(a.txt,c.txt)", L"ExtractText(b.txt)"));
    EXPECT_EQ(As<ITextAccessToken>(TokenOf(items[1]))->GetText(), L"b");

    parms.fileRequired = true;
    ASSERT_EQ(ExtractOne(1), S_OK);
    EXPECT_THAT(TakeCalls(L"Extract"), ElementsAre(L"ExtractFile(b.txt)"));
    EXPECT_THAT(token->GetPath(), testing::EndsWith(L"\\b.txt"));
    EXPECT_EQ(Contents(), "abc");
}

TEST_F(Extraction, AStoredMemberThatAsksForTextGetsAFileFromAnExtensionWithoutText)
{
    Open({});
    ASSERT_EQ(PATHMOORLIB::CreateContainerFactory()->CreateItemFromData(
                  root->GetMoniker(), ItemKind::kCompositeMember, L"a.txt", L"a.txt", 1, {}, {}, {},
                  0, L"v1:-1=1", nullptr, nullptr, items[0]),
              S_OK);
    EXPECT_EQ(ExtractOne(0), S_OK);
    EXPECT_EQ(ContentOf(items[0]), "a");
}

TEST_F(Extraction, AMemberWithoutAStreamGoesToAFile)
{
    Open({IID_IExtCompositeStreamExtract});
    parms.streamAllowed = true;
    script.onCall = [](const ScriptedCall& call) {
        return call.name == "ExtractStream" && call.argument == L"b.txt" ? S_FALSE : S_OK;
    };
    ASSERT_EQ(ExtractAll(), S_OK);
    EXPECT_TRUE(TokenOf(items[0])->HasStream());
    EXPECT_FALSE(TokenOf(items[1])->HasStream());
    EXPECT_EQ(Contents(), "abc");
}

TEST_F(Extraction, AMemberStreamKeepsItsFileOpen)
{
    Open({IID_IExtCompositeStreamExtract});
    parms.streamAllowed = true;
    ASSERT_EQ(ExtractOne(0), S_OK);
    root.reset();
    EXPECT_EQ(ContentOf(items[0]), "a");
    EXPECT_THAT(TakeCalls(L"Close"), IsEmpty());
    Release();
    EXPECT_THAT(TakeCalls(), ElementsAre(L"Close"));
}

TEST_F(Extraction, ACancelEndsTheWorkAndGivesNoTokens)
{
    for (const IID& optional : {IID_IExtCompositeBatchExtract, IID_IExtCompositeName}) {
        Open({optional, IID_IExtCompositeProgress});
        CancelAt(L"a.txt", progress);
        EXPECT_EQ(ExtractAll(), S_OK);
        EXPECT_THAT(TakeCalls(L"WriteMember"), ElementsAre(L"WriteMember(a.txt)"));
        EXPECT_EQ(tokens->GetCount(), 0);

        progress.cancelled = false;
        EXPECT_EQ(ExtractOne(0), Result::kTokenCountMismatch);
        EXPECT_EQ(Contents(), "???");
        EXPECT_THAT(TempFiles(), IsEmpty());
    }
}

TEST_F(Extraction, ABatchSeesTheCancelOfAProgressThatHasNoChildren)
{
    progress.child = nullptr;
    Open({IID_IExtCompositeBatchExtract, IID_IExtCompositeProgress});
    CancelAt(L"a.txt", progress);
    EXPECT_EQ(ExtractAll(), S_OK);
    EXPECT_THAT(TakeCalls(L"WriteMember"), ElementsAre(L"WriteMember(a.txt)"));
}

TEST_F(Extraction, AMemberThatWasNeverWrittenGetsNoToken)
{
    progress.child = &child;
    for (const IID& optional : {IID_IExtCompositeBatchExtract, IID_IExtCompositeName}) {
        Open({optional, IID_IExtCompositeExtractResults, IID_IExtCompositeProgress});
        CancelAt(L"a.txt", child);
        EXPECT_EQ(ExtractAll(), S_OK);
        EXPECT_THAT(StatusesOf(*tokens), ElementsAre(S_OK, E_ABORT, E_ABORT));
    }
    child.cancelled = false;
    Open({IID_IExtCompositeBatchExtract});
    script.onCall = [](const ScriptedCall& /*call*/) { return S_FALSE; };
    EXPECT_EQ(ExtractAll(), S_OK);
    EXPECT_THAT(StatusesOf(*tokens),
                ElementsAre(Result::kNotFound, Result::kNotFound, Result::kNotFound));
}

TEST_F(Extraction, EachRequestSelectsItsFolderAndFailsWithThat)
{
    Open({IID_IExtCompositeFolders}, {{{L"a.txt", "a", {}, L"1"}}, {{L"one", L"1"}}});
    root = As<IContainer>(items.at(0));
    items = host.List(root);
    Fail("SelectFolder", L"1");
    EXPECT_EQ(ExtractOne(0), kScriptedFailure);
    EXPECT_EQ(ExtractAll(), kScriptedFailure);
    EXPECT_THAT(TakeCalls(L"Extract"), IsEmpty());
}

}  // namespace
}  // namespace pathmoor::test
