#include <limits>

#include "composite_fixture.h"
#include "platform/file_time.h"

namespace pathmoor::test {
namespace {

class MemberAttributes : public CompositeTest {
protected:
    Ptr<IContainerItemAttributes> Listed(ScriptedMember member)
    {
        member.key = L"key";
        return As<IContainerItemAttributes>(host.List(OpenBox({{member}})).at(0));
    }

    Ptr<IContainerItemAttributes> Stored(const std::wstring& extraInfo) const
    {
        Ptr<IContainerItem> item;
        EXPECT_EQ(PATHMOORLIB::CreateContainerFactory()->CreateItemFromData(
                      MonikerOf(L"a.box"), ItemKind::kCompositeMember, L"dir\\a.txt", L"7", 12, {},
                      {}, {}, 0, extraInfo, nullptr, nullptr, item),
                  S_OK);
        return As<IContainerItemAttributes>(item);
    }
};

uint64_t TicksOf(DATE date)
{
    return ToTicks(LocalDateToFileTime(date));
}

TEST_F(MemberAttributes, PathIsSplitAtItsLastSingleBackslash)
{
    const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> cases[] = {
        {LR"(docs\report.txt)", LR"(docs\)", L"report.txt"},
        {LR"(a\\b\c.txt)", LR"(a\b\)", L"c.txt"},
        {LR"(x\\y)", L"", LR"(x\y)"},
        {LR"(a\\\b)", LR"(a\\)", L"b"},
        {LR"(dir\)", LR"(dir\)", L""},
        {L"a\tb\x02", L"", L"a b "},
        {L"", L"", L""},
    };
    for (const auto& [path, folder, name] : cases) {
        const auto member = Listed({path});
        EXPECT_EQ(member->GetFolder(), folder) << path;
        EXPECT_EQ(member->GetFileName(), name) << path;
        EXPECT_EQ(member->GetName(), std::wstring(folder) + name);
    }
}

TEST_F(MemberAttributes, AnySizeBecomesANumberOfBytes)
{
    using Limits = std::numeric_limits<double>;
    const std::pair<double, uint64_t> cases[] = {
        {3.9, 3},
        {-1, 0},
        {Limits::quiet_NaN(), 0},
        {0x1p63, uint64_t{1} << 63},
        {0x1p64, UINT64_MAX},
        {Limits::infinity(), UINT64_MAX},
    };
    for (const auto& [reported, size] : cases) {
        EXPECT_EQ(Listed({.size = reported})->GetSize(), size) << reported;
    }
}

TEST_F(MemberAttributes, MissingAndInvalidDatesBecomeTheModifiedDate)
{
    const auto plain = Listed({.accessed = 44000, .created = 40000});
    EXPECT_EQ(ToTicks(plain->GetAccessedTime()), TicksOf(kScriptedDate));
    EXPECT_EQ(ToTicks(plain->GetCreatedTime()), TicksOf(kScriptedDate));

    script.interfaces = {IID_IExtCompositeItemInfo};
    const auto dated = Listed({.accessed = 44000, .created = 40000});
    EXPECT_EQ(ToTicks(dated->GetModifiedTime()), TicksOf(kScriptedDate));
    EXPECT_EQ(ToTicks(dated->GetAccessedTime()), TicksOf(44000));
    EXPECT_EQ(ToTicks(dated->GetCreatedTime()), TicksOf(40000));

    const auto invalid = Listed({.accessed = 3000000, .created = -700000});
    EXPECT_EQ(ToTicks(invalid->GetAccessedTime()), TicksOf(kScriptedDate));
    EXPECT_EQ(ToTicks(invalid->GetCreatedTime()), TicksOf(kScriptedDate));
}

TEST_F(MemberAttributes, BlockKeyAndFlagsSurviveStorage)
{
    EXPECT_EQ(Listed({.flags = 9, .blockKey = 4096})->GetExtraInfo(), L"v1:-1=0");
    script.interfaces = {IID_IExtCompositeBatchExtract, IID_IExtCompositeFolders};
    EXPECT_EQ(Listed({.flags = 9, .blockKey = 4096})->Clone()->GetExtraInfo(), L"v1:4096=9");

    const std::tuple<const wchar_t*, int64_t, uint32_t> cases[] = {
        {L"v1:4096=9", 4096, 9},
        {L"v1:-1=0", -1, 0},
        {L"v1: +5x=3y", 5, 3},
        {L"v1:12=", 12, 0},
        {L"v1:12", 0, 0},
        {L"v1:=", 0, 0},
        {L" v1:1=1", 0, 0},
        {L"", 0, 0},
        {L"v1:1=-2", 1, 0xFFFFFFFE},
        {L"v1:1=3000000000", 1, 0x7FFFFFFF},
        {L"v1:1=-3000000000", 1, 0x80000000},
    };
    for (const auto& [text, blockKey, flags] : cases) {
        EXPECT_EQ(Stored(text)->GetBlockKey(), blockKey) << text;
        EXPECT_EQ(Stored(text)->GetCompositeAttributes(), flags) << text;
    }
    EXPECT_EQ(Stored(L"")->GetKey(), L"7");
    EXPECT_EQ(Stored(L"")->GetAccessType(), AccessType::kThroughContainer);
}

TEST_F(MemberAttributes, AreLookedUpByKeyOnlyWithItemInfo)
{
    AddBox("a.box", {{{.path = L"a.txt", .content = "abc", .key = L"7", .accessed = 3000000}}});
    Ptr<IContainer> container;
    Ptr<IContainerItem> item;
    EXPECT_EQ(host.library->GetItem(MonikerOf(L"a.box"), L"7", nullptr, container, item),
              Result::kMissingInterface);

    host.library->ResetContainerFactory();
    script.interfaces = {IID_IExtCompositeItemInfo};
    ASSERT_EQ(host.library->GetItem(MonikerOf(L"a.box"), L"7", nullptr, container, item), S_OK);
    EXPECT_EQ(PathOf(item), tree.Path(L"a.box\\a.txt"));
    EXPECT_EQ(item->GetItemType(), ItemKind::kCompositeMember);
    EXPECT_EQ(ToTicks(As<IContainerItemAttributes>(item)->GetAccessedTime()), 0U);
    std::string content;
    EXPECT_EQ(ReadItem(container, item, content), S_OK);
    EXPECT_EQ(content, "abc");
}

}  // namespace
}  // namespace pathmoor::test
