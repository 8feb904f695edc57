#include <stdexcept>

#include "containers/fixtures.h"
#include "platform/file_time.h"

namespace pathmoor::test {
namespace {

TEST(DirItemAttributes, FileDataAndStoredDataFillTheSameFields)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    data.ftLastWriteTime = ToFileTime(1);
    data.ftLastAccessTime = ToFileTime(2);
    data.ftCreationTime = ToFileTime(3);
    data.nFileSizeHigh = 1;
    data.nFileSizeLow = 7;
    data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    const CDirItemAttributes onDisk(L"abc", data);
    const CDirItemAttributes stored = *MakeAttributes(L"abc");

    for (const auto* attributes : {&onDisk, &stored}) {
        EXPECT_EQ(ToTicks(attributes->GetModifiedTime()), 1);
        EXPECT_EQ(ToTicks(attributes->GetAccessedTime()), 2);
        EXPECT_EQ(ToTicks(attributes->GetCreatedTime()), 3);
        EXPECT_EQ(attributes->GetMemorySize(), 46);
        EXPECT_EQ(attributes->GetExtraInfo(), L"00000000");
    }
    EXPECT_EQ(onDisk.GetSize(), 0x1'0000'0007);
    EXPECT_TRUE(onDisk.IsFolder());
    EXPECT_FALSE(stored.IsFolder());
}

TEST(DirItemAttributes, TheLastOfEightFlagsAsksForTheShortcutTarget)
{
    for (const auto* extraInfo : {L"", L"1", L"00000001", L"000000010"}) {
        EXPECT_EQ(MakeAttributes(L"a.lnk", extraInfo)->GetShortcutTarget(), kUnresolvedTarget);
        EXPECT_EQ(MakeAttributes(L"a.lnk", extraInfo)->GetExtraInfo(), L"00000001");
    }
    for (const auto* extraInfo : {L"10", L"11111110", L"000000001"}) {
        EXPECT_EQ(MakeAttributes(L"a.lnk", extraInfo)->GetShortcutTarget(), L"");
    }
    for (const auto* extraInfo : {L"2", L"00000001x"}) {
        EXPECT_THROW(MakeAttributes(L"a.lnk", extraInfo), std::invalid_argument);
    }
}

TEST(DirItemAttributes, ACloneKeepsARenameAndTheFlags)
{
    CContainerFile file(DataFolder(), MakeAttributes(L"a.lnk", L"1"));
    EXPECT_EQ(file.GetRenameTime(), 0);
    file.Rename(L"b.lnk");
    file.SetTextSearchable(false);

    const CContainerFile copy(DataFolder(), file.Clone());
    file.Rename(L"c.lnk");
    EXPECT_EQ(copy.GetFileName(), L"b.lnk");
    EXPECT_EQ(copy.GetKey(), L"b.lnk");
    EXPECT_NE(copy.GetRenameTime(), 0);
    EXPECT_FALSE(copy.IsTextSearchable());
    EXPECT_EQ(copy.GetExtraInfo(), L"00000001");
}

TEST(DirItemAttributes, AStoredDeviceItemKeepsItsKeyAndIsReachedThroughItsContainer)
{
    const auto copy = CKeyedDirItemAttributes(*MakeAttributes(L"a.jpg"), L"o17").Clone();
    EXPECT_EQ(copy->GetName(), L"a.jpg");
    EXPECT_EQ(copy->GetKey(), L"o17");
    EXPECT_EQ(copy->GetAccessType(), AccessType::kThroughContainer);
}

}  // namespace
}  // namespace pathmoor::test
