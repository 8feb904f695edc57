// Which interpreter serves a file, and how its extension is made and configured.

#include "composite_fixture.h"

namespace pathmoor::test {
namespace {

using Registry = CompositeTest;

TEST_F(Registry, ServesFilesByTheirLastExtensionInAnyCase)
{
    IPathmoorLibData& library = *host.library;
    EXPECT_TRUE(library.IsComposite(L"C:\\x.y\\A.tar.BOX", L""));
    // The dot belongs to the folder, so the file has no extension and is served once kNoExtension
    // is registered. A name with a trailing dot, as in readme., doesn't count as having none.
    EXPECT_FALSE(library.IsComposite(L"C:\\x.box\\readme", L""));

    interpreter.Register(library, kNoExtension);
    EXPECT_TRUE(library.IsComposite(L"C:\\x.box\\readme", L""));
    EXPECT_FALSE(library.IsComposite(L"readme.", L""));

    // Registered later for the same extension in other case, this one takes the place of the
    // fixture's descriptor: the open creates one extension from it and none from the first.
    const auto second = interpreter.Register(library, L"BOX");
    OpenBox({});
    EXPECT_EQ(second->extensionsCreated, 1);
    EXPECT_EQ(descriptor->extensionsCreated, 0);
}

TEST_F(Registry, FilterIsFetchedOnceAndJudgesTheParentsLocation)
{
    // The filter refuses the tree's root, where OpenBox puts its file, so that open gives null.
    // Three questions need the filter, yet the descriptor is asked for it once.
    descriptor->filter = [&](const std::wstring& location) { return location != tree.Path(L""); };
    EXPECT_TRUE(host.library->IsComposite(L"a.box", L"C:\\elsewhere\\"));
    EXPECT_FALSE(host.library->IsComposite(L"a.box", tree.Path(L"")));
    EXPECT_EQ(OpenBox({}), nullptr);
    EXPECT_EQ(descriptor->filterRequests, 1);
}

TEST_F(Registry, ConfigurationSaysWhetherAFileYieldsText)
{
    IPathmoorLibData& library = *host.library;
    for (const wchar_t* unconfigured : {L"a.txt", L"a.box"}) {
        EXPECT_FALSE(library.HasTextInterpreter(unconfigured));
        EXPECT_TRUE(library.IsTextSearchable(unconfigured));
    }
    descriptor->config = boost::make_shared<TestConfig>();
    EXPECT_TRUE(library.IsTextSearchable(L"a.box"));

    // With plain text switched off, the answer rests on type and textOutput. textconverter and
    // textinterpreter count as part of a longer text, ifilter counts in lower case but IFilter
    // doesn't, and textOutput is enough by itself.
    descriptor->config->plainTextSearchable = false;
    const std::tuple<const wchar_t*, bool, bool> cases[] = {
        {L"my textconverter", false, true},
        {L"textinterpreter2", false, true},
        {L"ifilter", false, true},
        {L"IFilter", false, false},
        {L"defaultinterpreter", false, false},
        {L"other", true, true},
    };
    for (const auto& [type, textOutput, isText] : cases) {
        descriptor->config->type = type;
        descriptor->config->textOutput = textOutput;
        EXPECT_EQ(library.HasTextInterpreter(L"a.box"), isText) << type;
        EXPECT_EQ(library.IsTextSearchable(L"a.box"), isText) << type;
    }
}

// Each test runs twice, once with the extension made through its ProgID and once from its library.
// The constructor offers an interface for each set-up step, so a test takes configuration away or
// makes a call fail to see the difference.
class ExtensionLoading : public CompositeTest, public testing::WithParamInterface<Loading> {
protected:
    ExtensionLoading() : CompositeTest(GetParam())
    {
        script.interfaces = {IID_IExtInterpreterInit, IID_IExtAttachmentOption,
                             IID_IExtStripHtmlOption, IID_IExtExtractOptions,
                             IID_IExtSetupInfo,       IID_IExtXmlInfo,
                             IID_IExtBuildDate};
        descriptor->isComObject = true;
        descriptor->configData = descriptor->config = boost::make_shared<TestConfig>();
        descriptor->config->xml = L"<x/>";
        descriptor->setupInfo = L"setup";
        AddBox("a.box", {});
    }

    /// The calls that come before the file is opened.
    Texts SetUpCalls()
    {
        TakeCalls();
        Ptr<IContainer> root;
        EXPECT_EQ(TryOpen(L"a.box", root), S_OK);
        // Taken while root is still alive, so Close and Uninitialize are left for the next
        // TakeCalls. The last call taken here is the opening of the file, which is dropped.
        Texts calls = TakeCalls();
        calls.pop_back();
        return calls;
    }

    /// Expects the open to fail once, and from then on to pass the interpreter over.
    void ExpectDisabledBy(HRESULT failure, const wchar_t* step)
    {
        log.reports.Take();
        Ptr<IContainer> root;
        EXPECT_EQ(TryOpen(L"a.box", root), failure) << step;
        // The failure is returned once. After that the open succeeds with a null container, and
        // the step isn't reported again because no new attempt is made; the name still counts as
        // composite.
        EXPECT_EQ(TryOpen(L"a.box", root), S_OK);
        EXPECT_EQ(root, nullptr);
        EXPECT_TRUE(host.library->IsComposite(L"a.box", L""));
        EXPECT_EQ(log.Count(step), 1U) << step;
        EXPECT_THAT(log.Texts(), testing::Contains(L"Extension " + descriptor->name +
                                                   L" (*.box) could not be loaded. Ignoring for "
                                                   L"rest of session."));
        // Registering again lifts the block, so the next case starts with a usable interpreter.
        host.library->RegisterInterpreter(descriptor);
    }
};

INSTANTIATE_TEST_SUITE_P(, ExtensionLoading,
                         testing::Values(Loading::kByProgId, Loading::kFromLibrary));

TEST_P(ExtensionLoading, SendsOptionsAndTextsInOrder)
{
    EXPECT_THAT(SetUpCalls(),
                ElementsAre(L"Initialize", L"SetSearchAttachments(0)", L"SetStripHtml(0)",
                            L"SetExtractOptions(28)", L"SetSetupInfo(setup)", L"SetXmlInfo(<x/>)",
                            L"SetBuildDate(43800)"));
    EXPECT_THAT(TakeCalls(), ElementsAre(L"Close", L"Uninitialize"));

    // The default 28 is 16 + 8 + 4. IncParentMsgName adds 1 (29) and AddMsgBodyAttach adds 2 (30);
    // OCRPDFWithText takes away 4 (24), and switching off ExtractEmbeddedObjects or
    // SearchTrackedChanges takes away 8 (20) or 16 (12). The -1 is VARIANT_TRUE.
    const std::tuple<const wchar_t*, bool, const wchar_t*> cases[] = {
        {L"SearchEmailAttachments", true, L"SetSearchAttachments(-1)"},
        {L"EmailStripHTML", true, L"SetStripHtml(-1)"},
        {L"IncParentMsgName", true, L"SetExtractOptions(29)"},
        {L"AddMsgBodyAttach", true, L"SetExtractOptions(30)"},
        {L"OCRPDFWithText", true, L"SetExtractOptions(24)"},
        {L"ExtractEmbeddedObjects", false, L"SetExtractOptions(20)"},
        {L"SearchTrackedChanges", false, L"SetExtractOptions(12)"},
    };
    for (const auto& [key, value, call] : cases) {
        // This replaces the whole set of options, so each row differs from the defaults in one
        // value.
        descriptor->configData->options = {{key, value}};
        EXPECT_THAT(SetUpCalls(), testing::Contains(call));
    }
}

TEST_P(ExtensionLoading, SendsOnlyWhatIsConfigured)
{
    descriptor->config = nullptr;
    // Index 5 is where SetXmlInfo stood: without config that call falls away and the build date
    // moves up. Without configData the options and the setup text go as well.
    EXPECT_EQ(SetUpCalls().at(5), L"SetBuildDate(43800)");
    descriptor->configData = nullptr;
    EXPECT_THAT(SetUpCalls(), ElementsAre(L"Initialize", L"SetBuildDate(43800)"));
}

TEST_P(ExtensionLoading, AFailedStepDisablesTheInterpreterUntilItIsRegisteredAgain)
{
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"Initialize", L"Initializing interpreter"},
        {"SetSearchAttachments", L"Set attachment setting on interpreter"},
        {"SetStripHtml", L"Set strip html setting on interpreter"},
        {"SetExtractOptions", L"Set extract options on extension"},
        {"SetSetupInfo", L"Set the setup info on the extension"},
        {"SetXmlInfo", L"Passed the full XML info to the extension"},
        {"SetBuildDate", L"Sending the build date"},
    };
    for (const auto& [call, step] : cases) {
        Fail(call);
        ExpectDisabledBy(kScriptedFailure, step);
    }
    // The instances came through COM or the library, so the descriptor was not asked to create one
    // itself.
    EXPECT_EQ(descriptor->extensionsCreated, 0);
}

TEST_P(ExtensionLoading, AnExtensionThatCannotBeFoundIsDisabled)
{
    descriptor->name = L"Pathmoor.Unknown";
    if (GetParam() == Loading::kByProgId) {
        ExpectDisabledBy(CO_E_CLASSSTRING, L"Creating Extension using COM");
        descriptor->isComObject = false;
        ExpectDisabledBy(E_FAIL, L"Querying for extension ifc");
    } else {
        // This library is found despite the upper case, but it can't create a class of the unknown
        // name. missing.dll already fails a step earlier, when the library is fetched.
        descriptor->libraryFile = L"SCRIPTED.DLL";
        ExpectDisabledBy(REGDB_E_CLASSNOTREG, L"Creating extension directly from library");
        descriptor->libraryFile = L"missing.dll";
        ExpectDisabledBy(E_FAIL, L"Getting library");
    }
}

}  // namespace
}  // namespace pathmoor::test
