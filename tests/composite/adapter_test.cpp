// What no container asks of an interpreter, and the reuse of one that is cacheable.

#include "common/base_access_token.h"
#include "composite/interpreter_factory.h"
#include "composite_fixture.h"

namespace pathmoor::test {
namespace {

struct CacheableInterpreter final : ICompositeInterpreter, ICacheableObject {
    MOCK_METHOD(HRESULT, Reset, (void*), (override));
    MOCK_METHOD(HRESULT, GetNextItem, (Ptr<IContainerItemAttributes>&), (override));
    MOCK_METHOD(HRESULT, GetItemInfo, (const std::wstring&, Ptr<IContainerItemAttributes>&),
                (override));
    MOCK_METHOD(HRESULT, GetRootKey, (const std::wstring&, std::wstring&), (override));
    MOCK_METHOD(HRESULT, Open, (const Ptr<IAccessToken>&, const Ptr<IContainerItem>&), (override));
    MOCK_METHOD(HRESULT, Close, (), (override));
    MOCK_METHOD(HRESULT, ExtractFiles,
                (const ExtractFileVector&, ITokenExtractParms*, const Ptr<CQVCriticalSection>&,
                 IWorkProgress*),
                (override));
    MOCK_METHOD(bool, HasFolders, (), (const, override));
    MOCK_METHOD(HRESULT, GetNextFolder, (std::wstring&, std::wstring&), (override));
    MOCK_METHOD(HRESULT, SelectFolder, (const std::wstring&), (override));
    MOCK_METHOD(bool, IsFolder, (const std::wstring&), (override));

    static Ptr<ICompositeInterpreter> Create(const ComPtr<IExtCompositeInterpreter>& /*extension*/)
    {
        return boost::make_shared<CacheableInterpreter>();
    }

    bool IsReusable() const override { return reusable; }

    bool reusable = true;
};

class Adapter : public CompositeTest {
protected:
    Ptr<ICompositeInterpreter> Create(const CExtensionFactory& factory)
    {
        Ptr<ICompositeInterpreter> made;
        EXPECT_EQ(factory.CreateExtension(entry, made), S_OK);
        return made;
    }

    CExtensionInfo entry{L"box", descriptor};
};

TEST_F(Adapter, ACacheableInterpreterServesAgainOnlyWhenItIsFreeAndWilling)
{
    const CExtensionFactory factory(CacheableInterpreter::Create);
    Create(factory);
    const auto busy = Create(factory);
    EXPECT_EQ(descriptor->extensionsCreated, 1);

    As<CacheableInterpreter>(Create(factory))->reusable = false;
    EXPECT_EQ(descriptor->extensionsCreated, 2);
    EXPECT_TRUE(As<CacheableInterpreter>(Create(factory))->reusable);
    EXPECT_EQ(descriptor->extensionsCreated, 3);

    entry.Disable();
    EXPECT_EQ(Create(factory), nullptr);
}

TEST_F(Adapter, AMemberIsAFolderByItsFlagAndNotWhenTheExtensionFails)
{
    script.interfaces = {IID_IExtCompositeFolders};
    AddBox("a.box", {{{.path = L"folder", .flags = CompositeItemFlags::kFolder},
                      {.path = L"file", .flags = ~CompositeItemFlags::kFolder}}});
    const auto token = CBaseAccessToken::Create({.name = L"a.box", .realFolder = tree.Root()});
    const auto adapter = Create(CCompositeInterpreterFactory());
    ASSERT_EQ(adapter->Open(token, nullptr), S_OK);
    EXPECT_TRUE(adapter->IsFolder(L"folder"));
    EXPECT_FALSE(adapter->IsFolder(L"file"));

    Fail("GetItemFlags");
    EXPECT_FALSE(adapter->IsFolder(L"folder"));
    EXPECT_EQ(log.Count(L"Get folder type"), 1U);
}

TEST_F(Adapter, AStreamThatIsNoMembersIsOpenedAsACopy)
{
    script.interfaces = {IID_IExtCompositeStreamOpen};
    AddBox("a.box", {});
    Ptr<IQVStream> file;
    ASSERT_EQ(
        CBaseAccessToken::Create({.name = L"a.box", .realFolder = tree.Root()})->GetStream(file),
        S_OK);
    const auto token = CreateStreamAccessToken(L"a.box", file);
    EXPECT_EQ(Create(CCompositeInterpreterFactory())->Open(token, nullptr), S_OK);
    EXPECT_THAT(TakeCalls(L"Open"), ElementsAre(testing::StartsWith(L"OpenFile")));
    EXPECT_EQ(log.Count(L"Invalid stream for archive"), 1U);
}

}  // namespace
}  // namespace pathmoor::test
