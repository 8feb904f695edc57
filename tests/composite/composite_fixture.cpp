#include "composite_fixture.h"

namespace pathmoor::test {

CompositeTest::CompositeTest(Loading loading) : interpreter(loading) {}

void CompositeTest::TearDown()
{
    script.onCall = nullptr;
    host.results.Clear();
    host.notifiedItems.Take();
    host.library->ResetContainerFactory();
    EXPECT_EQ(script.liveObjects, 0);
    EXPECT_EQ(script.overlappingCalls, 0);
    EXPECT_THAT(TempFiles(), IsEmpty());
}

void CompositeTest::AddBox(const std::string& name, ScriptedFile file)
{
    script.files[name] = std::move(file);
    tree.AddFile(std::wstring(name.begin(), name.end()), name);
}

Ptr<IMoniker> CompositeTest::MonikerOf(const std::wstring& name) const
{
    auto moniker = PATHMOORLIB::CreateMoniker();
    moniker->AddPathEntry(MonikerEntryType::kFolder, tree.Root());
    moniker->AddEntry(MonikerEntryType::kComposite, name, name);
    return moniker;
}

HRESULT CompositeTest::TryOpen(const std::wstring& name, Ptr<IContainer>& root,
                               IWorkProgress* progress)
{
    const auto moniker = MonikerOf(name);
    const auto entry = moniker->RemoveLastEntry();
    Ptr<IContainer> folder;
    EXPECT_EQ(host.library->GetContainer(moniker, nullptr, folder), S_OK);
    return host.library->OpenComposite(root, entry, folder, nullptr, progress);
}

Ptr<IContainer> CompositeTest::OpenBox(ScriptedFile file, const std::string& name)
{
    AddBox(name, std::move(file));
    Ptr<IContainer> root;
    EXPECT_EQ(TryOpen({name.begin(), name.end()}, root), S_OK);
    TakeCalls();
    return root;
}

Ptr<IContainer> CompositeTest::OpenNested(const Ptr<IContainerItem>& bookmark)
{
    Ptr<IContainer> root;
    EXPECT_EQ(As<IContainerBookmark>(bookmark)->OpenBookmarkedComposite(root), S_OK);
    return root;
}

void CompositeTest::Fail(std::string_view name, std::wstring_view argument)
{
    script.onCall = [=](const ScriptedCall& call) {
        return call.name == name && (argument.empty() || call.argument == argument)
                   ? kScriptedFailure
                   : S_OK;
    };
}

Texts CompositeTest::TakeCalls(std::wstring_view prefix)
{
    Texts calls = script.calls.Take();
    std::erase_if(calls, [&](const std::wstring& call) { return !call.starts_with(prefix); });
    return calls;
}

Ptr<IAccessToken> TokenOf(const Ptr<IContainerItem>& item)
{
    return As<ITokenizableItem>(item)->GetAccessToken();
}

std::string ContentOf(const Ptr<IContainerItem>& item)
{
    std::string content;
    return TokenOf(item) && SUCCEEDED(ReadItem(nullptr, item, content)) ? content : "?";
}

Texts NamesOf(const ItemVector& items)
{
    Texts names;
    for (const auto& item : items) {
        const auto container = As<IContainer>(item);
        names.push_back(container ? container->GetName()
                                  : As<IContainerItemAttributes>(item)->GetName());
    }
    return names;
}

std::vector<HRESULT> StatusesOf(const IItemTokenList& tokens)
{
    std::vector<HRESULT> statuses(tokens.GetCount());
    for (int32_t i = 0; i < tokens.GetCount(); ++i) {
        statuses[i] = tokens.GetAt(i)->GetStatus();
    }
    return statuses;
}

}  // namespace pathmoor::test
