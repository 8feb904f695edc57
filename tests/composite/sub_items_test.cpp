// Sub items, such as attachments, that are served by the token of the item that contains them.

#include "composite_fixture.h"

namespace pathmoor::test {
namespace {

ScriptedMember SubItem(const wchar_t* path, const wchar_t* rootKey)
{
    return {
        .path = path, .content = "sub", .flags = CompositeItemFlags::kSubItem, .rootKey = rootKey};
}

Ptr<IContainerItem> RootOf(const Ptr<IContainerItem>& item)
{
    return As<ITokenizableSubItem>(item)->GetParentItem();
}

class SubItems : public CompositeTest {
protected:
    SubItems()
    {
        script.interfaces = {IID_IExtCompositeFolders, IID_IExtCompositeItemInfo,
                             IID_IExtCompositeSubItems};
        parms.subItemTokenShared = true;
    }
};

TEST_F(SubItems, ShareOneExtractionOfTheirRoot)
{
    const auto box = OpenBox({{SubItem(L"x", L"1"), SubItem(L"y", L"1"), {L"mail", "mail", L"1"}}});
    const ItemVector items = host.List(box);
    const auto tokens = PATHMOORLIB::CreateItemTokenList();
    ASSERT_EQ(box->GetAccessTokens(items, tokens.get(), &parms, nullptr), S_OK);
    EXPECT_EQ(tokens->GetCount(), 1);
    EXPECT_EQ(RootOf(items[0]), RootOf(items[1]));
    EXPECT_EQ(ContentOf(RootOf(items[0])), "mail");
    EXPECT_EQ(TokenOf(items[0]), nullptr);

    TakeCalls();
    EXPECT_EQ(box->GetAccessToken(items[1], nullptr, &parms, nullptr), S_OK);
    EXPECT_THAT(TakeCalls(), ElementsAre(L"SelectFolder"));

    parms.subItemTokenShared = false;
    EXPECT_EQ(box->GetAccessToken(items[1], nullptr, &parms, nullptr), S_OK);
    EXPECT_EQ(ContentOf(items[1]), "sub");
}

TEST_F(SubItems, WithoutARootKeyUseTheFileItself)
{
    const auto box = OpenBox({{SubItem(L"x", L"")}});
    const auto item = host.List(box).at(0);
    Ptr<IAccessToken> token;
    ASSERT_EQ(box->GetAccessToken(item, &token, &parms, nullptr), S_OK);
    EXPECT_THAT(token->GetPath(), testing::EndsWith(tree.Path(L"a.box")));
    EXPECT_EQ(PathOf(RootOf(item)), tree.Path(L"a.box"));
    EXPECT_EQ(As<IContainerItemAttributes>(RootOf(item))->GetSize(), token->GetName().size());
    EXPECT_THAT(TakeCalls(L"Extract"), IsEmpty());
}

TEST_F(SubItems, RootsWithEqualKeysInNeighbouringFilesBothStayInAList)
{
    const auto tokens = PATHMOORLIB::CreateItemTokenList();
    for (const std::string name : {"a.box", "b.box"}) {
        const auto box = OpenBox({{SubItem(L"x", L"1"), {L"mail", name, L"1"}}}, name);
        EXPECT_EQ(box->GetAccessTokens({host.List(box).at(0)}, tokens.get(), &parms, nullptr),
                  S_OK);
    }
    ASSERT_EQ(tokens->GetCount(), 2);
    EXPECT_EQ(ContentOf(tokens->GetAt(1)->GetTokenOwner()), "b.box");
}

TEST_F(SubItems, InAnAttachedFileFindTheirRootInTheOuterFileEveryTime)
{
    script.files["inner"] = {{{L"deep", "wrong", L"1"}}};
    const auto outer =
        OpenBox({{{.path = L"in.box", .content = "inner", .key = L"1:1", .rootKey = L"1"},
                  {L"mail", "mail", L"1"}}});
    const auto inner = OpenNested(host.List(outer).at(0));
    const auto item = host.List(inner).at(0);
    for (int request = 0; request < 2; ++request) {
        ASSERT_EQ(inner->GetAccessToken(item, nullptr, &parms, nullptr), S_OK);
        EXPECT_EQ(ContentOf(RootOf(item)), "mail");
        As<ITokenizableItem>(RootOf(item))->SetAccessToken(nullptr);
    }
}

TEST_F(SubItems, FailWhenTheirRootCannotBeHad)
{
    const auto box = OpenBox({{SubItem(L"x", L"1"), {L"mail", "mail", L"1"}}});
    parms.continueOnError = true;
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"GetRootKey", L"Getting root key"},
        {"GetInfoForKey", L"Getting info for key"},
        {"ExtractFile", L"Extracting file"},
    };
    for (const auto& [call, step] : cases) {
        Fail(call);
        log.reports.Take();
        EXPECT_EQ(box->GetAccessToken(host.List(box).at(0), nullptr, &parms, nullptr),
                  kScriptedFailure)
            << call;
        EXPECT_GE(log.Count(step), 1U) << call;
    }
    script.interfaces = {IID_IExtCompositeFolders};
    const auto plain = OpenBox({{SubItem(L"x", L"1")}}, "b.box");
    EXPECT_EQ(plain->GetAccessToken(host.List(plain).at(0), nullptr, &parms, nullptr),
              Result::kNotSupported);
    EXPECT_EQ(log.Count(L"Looking for sub item ifc on incorrect container"), 1U);
}

}  // namespace
}  // namespace pathmoor::test
