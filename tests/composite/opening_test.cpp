// Opening and closing composite files, nested ones too, and the progress that an extension sees.

#include <thread>

#include "composite_fixture.h"
#include "platform/com_values.h"

namespace pathmoor::test {
namespace {

using testing::StartsWith;

class Opening : public CompositeTest {
protected:
    /// An outer file with a nested one and a plain member.
    Ptr<IContainer> OpenOuter()
    {
        // The scripted extension knows a file by its content: a member holding the text inner is
        // opened as the file registered under that key, here with deep.txt in it.
        script.files["inner"] = {{{L"deep.txt", "deep"}}};
        return OpenBox({{{L"inner.box", "inner"}, {L"plain.txt", "plain"}}});
    }
};

TEST_F(Opening, DescribesTheFileToTheExtensionFirst)
{
    script.interfaces = {IID_IExtCompositeName, IID_IExtCompositeItemInfo,
                         IID_IExtCompositeProgress};
    script.files["inner"] = {};
    const auto outer = OpenBox({{{.path = L"in.box",
                                  .content = "inner",
                                  .modified = 43001.5,
                                  .accessed = 43002.5,
                                  .created = 43003.5}}});
    const ItemVector members = host.List(outer);
    // Drops the calls of opening and listing, so what follows is the nested open alone. The member
    // is extracted first, then name, dates and observer are handed over, and last the temporary
    // copy is opened, which keeps the .box ending.
    TakeCalls();
    const auto inner = OpenNested(members.at(0));
    const Texts calls = TakeCalls();
    EXPECT_THAT(calls,
                ElementsAre(L"ExtractFile(in.box)", L"WriteMember(in.box)",
                            L"SetContainerName(in.box)", L"SetContainerDates(43001,43002,43003)",
                            L"SetProgressObserver", testing::EndsWith(L".tmp.box)")));

    EXPECT_EQ(outer->GetAccessType(), AccessType::kOnDisk);
    EXPECT_EQ(inner->GetAccessType(), AccessType::kThroughContainer);
    EXPECT_EQ(inner->GetParent(), outer);
    EXPECT_TRUE(As<IContainerItem>(outer)->GetMoniker()->IsEqual(MonikerOf(L"a.box")));
}

TEST_F(Opening, AFailureIsReturnedAndLeavesTheInterpreterEnabled)
{
    script.interfaces = {IID_IExtCompositeName, IID_IExtCompositeItemInfo,
                         IID_IExtCompositeProgress};
    AddBox("a.box", {});
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"SetContainerName", L"Setting container name"},
        {"SetContainerDates", L"Setting container dates"},
        {"SetProgressObserver", L"Setting progress observer"},
        {"OpenFile", L"Opening composite file: "},
    };
    Ptr<IContainer> root;
    // These failures belong to the one file, unlike those of a set-up step. If one disabled the
    // interpreter, the next row would get S_OK and a null root instead of its own failure.
    for (const auto& [call, step] : cases) {
        Fail(call);
        EXPECT_EQ(TryOpen(L"a.box", root), kScriptedFailure);
        EXPECT_EQ(root, nullptr);
        EXPECT_EQ(log.Count(step), 1U) << step;
    }
    EXPECT_LT(TryOpen(L"missing.box", root), 0);
    EXPECT_EQ(log.Count(L"Getting attributes for this container"), 1U);
    EXPECT_EQ(host.library->OpenComposite(root, MonikerOf(L"a.box")->GetLastEntry(), nullptr,
                                          nullptr, nullptr),
              Result::kNoParentContainer);
}

TEST_F(Opening, TheFactoryResolvesNestedFilesAndTheirFoldersOnce)
{
    script.interfaces = {IID_IExtCompositeFolders, IID_IExtCompositeItemInfo};
    script.files["inner"] = {{{L"deep.txt", "deep", {}, L"f"}}, {{L"sub", L"f"}}};
    AddBox("a.box", {{{L"inner.box", "inner", L"1"}}});
    // The path alternates files and folders: a.box, its root folder with empty name and key,
    // inner.box with key 1, then sub with key f.
    const auto moniker = MonikerOf(L"a.box");
    moniker->AddEntry(MonikerEntryType::kCompositeFolder, L"", L"");
    moniker->AddEntry(MonikerEntryType::kComposite, L"inner.box", L"1");
    moniker->AddEntry(MonikerEntryType::kCompositeFolder, L"sub", L"f");

    Ptr<IContainer> folder;
    EXPECT_EQ(PATHMOORLIB::CreateContainerFactory()->GetContainer(moniker, folder, nullptr),
              Result::kNoParentContainer);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(host.library->GetContainer(moniker, nullptr, folder), S_OK);
    }
    // One extension for a.box and one for inner.box. The second round reuses the containers of the
    // first, otherwise the count would be 4.
    EXPECT_EQ(descriptor->extensionsCreated, 2);
    EXPECT_TRUE(folder->GetMoniker()->IsEqual(moniker));
    EXPECT_THAT(PathsOf(host.List(folder), tree.Root()),
                ElementsAre(L"a.box\\inner.box\\sub\\deep.txt"));
}

TEST_F(Opening, ACopyLastsUntilItsExtensionHasClosedEvenWhenThatThrows)
{
    for (const bool opens : {true, false}) {
        size_t copiesAtClose = 0;
        const auto outer = OpenOuter();
        script.onCall = [&](const ScriptedCall& call) {
            if (call.name == "Close") {
                copiesAtClose = TempFiles().size();
                throw std::runtime_error("closing");
            }
            return opens || call.name != "OpenFile" ? S_OK : kScriptedFailure;
        };
        // The listed item is a temporary, so its container closes at the end of this statement and
        // copiesAtClose is set before the next one reads it. A failed open is followed by Close
        // too.
        EXPECT_EQ(As<IContainer>(host.List(outer).at(0))->IsAvailable(), opens);
        EXPECT_EQ(copiesAtClose, 1U);
        // Removed before outer goes out of scope: its own Close would otherwise run the handler
        // again and throw, and the handler refers to variables of this round.
        script.onCall = nullptr;
    }
}

TEST_F(Opening, ANestedFileIsOpenedFromItsStreamOrElseFromACopy)
{
    script.interfaces = {IID_IExtCompositeStreamExtract, IID_IExtCompositeStreamOpen};
    const auto outer = OpenOuter();
    auto inner = OpenNested(host.List(outer).at(0));
    EXPECT_THAT(TakeCalls(L"Open"), ElementsAre(L"OpenStream(inner.box)"));
    EXPECT_THAT(TempFiles(), IsEmpty());

    // The stream is still tried first; when it fails, the member is copied and opened as a file,
    // and its members can be listed all the same.
    Fail("OpenStream");
    inner = OpenNested(host.List(outer).at(0));
    EXPECT_THAT(TakeCalls(L"Open"), ElementsAre(L"OpenStream(inner.box)", StartsWith(L"OpenFile")));
    EXPECT_THAT(NamesOf(host.List(inner)), ElementsAre(L"deep.txt"));
}

TEST_F(Opening, AnInnerExtensionReadsItsStreamUnderTheOuterFilesLock)
{
    script.interfaces = {IID_IExtCompositeStreamExtract, IID_IExtCompositeStreamOpen};
    const auto outer = OpenOuter();
    const auto inner = OpenNested(host.List(outer).at(0));
    // Yielding in each call gives the two threads more chance to interleave inside the extensions.
    // The inner file's data comes through the outer one, so unlocked access could mix up the
    // contents.
    script.onCall = [](const ScriptedCall& /*call*/) {
        std::this_thread::yield();
        return S_OK;
    };
    const auto readOften = [&](const Ptr<IContainer>& folder, const char* expected) {
        for (int i = 0; i < 100; ++i) {
            std::string content;
            EXPECT_EQ(ReadItem(folder, host.List(folder).back(), content), S_OK);
            EXPECT_EQ(content, expected);
        }
    };
    std::thread other(readOften, inner, "deep");
    readOften(outer, "plain");
    other.join();
}

class ExtensionProgress : public CompositeTest {
protected:
    /// The extension reports the name of each call, and keeps the bridge for good.
    ExtensionProgress()
    {
        script.interfaces = {IID_IExtCompositeProgress};
        AddBox("a.box", {{{L"dir\\a.txt", "a"}}});
        script.onCall = [this](const ScriptedCall& call) {
            // Takes a reference that lasts as long as the fixture, so the bridge can still be
            // asked after the file has closed.
            bridge = ComPtr<IExtProgressBridge>(call.bridge);
            return bridge->ReportProgress(
                1, 9, Bstr(std::wstring(call.name.begin(), call.name.end())).Get());
        };
    }

    bool BridgeSaysCancelled() const
    {
        // 1 is neither VARIANT_FALSE (0) nor VARIANT_TRUE (-1). If the bridge left the value
        // alone, it would be read as cancelled and the expectations of false would fail.
        VARIANT_BOOL cancelled = 1;
        EXPECT_EQ(bridge->IsCancelled(&cancelled), S_OK);
        return cancelled != VARIANT_FALSE;
    }

    ComPtr<IExtProgressBridge> bridge;
};

TEST_F(ExtensionProgress, GoesToEachObserverOnlyDuringItsOwnCall)
{
    TestProgress opening;
    TestProgress extracting;
    Ptr<IContainer> root;
    ASSERT_EQ(TryOpen(L"a.box", root, &opening), S_OK);
    // A cancel on the observer of a finished call must not reach the next one. The first
    // extraction goes on in spite of it, and the second, which has no observer, isn't stopped by
    // the cancel set on extracting.
    opening.cancelled = true;
    EXPECT_EQ(root->GetAccessToken(host.List(root).at(0), nullptr, &parms, &extracting), S_OK);
    extracting.cancelled = true;
    EXPECT_EQ(root->GetAccessToken(host.List(root).at(0), nullptr, &parms, nullptr), S_OK);
    EXPECT_FALSE(BridgeSaysCancelled());
    root.reset();

    // The listings and the closing make the script report as well, but neither observer hears of
    // it. The last report below counts 1/1, so it doesn't come from the script, which sends 1/9.
    EXPECT_THAT(opening.reports, ElementsAre(L"1/9 SetProgressObserver", L"1/9 OpenFile"));
    EXPECT_THAT(extracting.reports,
                ElementsAre(L"1/9 ExtractFile", L"1/9 WriteMember",
                            testing::AllOf(StartsWith(L"1/1 "), testing::EndsWith(L": a.txt"))));
}

TEST_F(ExtensionProgress, AListingsCancelIsSeenInsideTheWalkAndNotAfterIt)
{
    Ptr<IContainer> root;
    ASSERT_EQ(TryOpen(L"a.box", root), S_OK);
    std::vector<bool> answers;
    script.onCall = [&](const ScriptedCall& call) {
        // The flag is set while a file is being fetched, so the earlier call of the walk answers
        // false and GetNextFileInfo true. It is still set after the walk, yet the bridge then says
        // false.
        host.cancelled = call.name == "GetNextFileInfo";
        answers.push_back(BridgeSaysCancelled());
        return S_OK;
    };
    EXPECT_THAT(host.List(root), IsEmpty());
    EXPECT_THAT(answers, ElementsAre(false, true));
    EXPECT_FALSE(BridgeSaysCancelled());
    // answers is destroyed before root, whose closing would otherwise still run the handler that
    // writes to it.
    script.onCall = nullptr;
}

TEST_F(ExtensionProgress, ABridgeMayOutliveItsCompositeFile)
{
    OpenBox({});
    // The container returned by OpenBox is dropped at once, so the extension is gone while the
    // bridge is still held. Calls on the bridge go on succeeding, even with a null text.
    EXPECT_EQ(script.liveObjects, 0);
    EXPECT_FALSE(BridgeSaysCancelled());
    EXPECT_EQ(bridge->ReportProgress(-1, 1e300, nullptr), S_OK);
}

}  // namespace
}  // namespace pathmoor::test
