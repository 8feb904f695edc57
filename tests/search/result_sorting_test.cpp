#include "search/result_sorting.h"

#include <random>

#include "common/host_services.h"
#include "made_up_items.h"
#include "search/file_type_list.h"
#include "search/item_notification.h"
#include "search_fixture.h"
#include "support/time_zone.h"

namespace pathmoor::test {
namespace {

constexpr uint64_t kSecond = 10'000'000;
constexpr uint64_t kYear2020 = 132'223'104'000'000'000;
constexpr uint64_t kYear1800 = 62'798'112'000'000'000;
constexpr uint64_t kInvalidTime = uint64_t{1} << 63;

Ptr<IContainerItem> WithHits(const wchar_t* name, int64_t hits)
{
    const auto item = MakeUpItem({.name = name});
    item->GetValueCache()->SetInt64(CachedValueId::kHitCount, hits);
    return item;
}

Ptr<IContainerItem> Notified(Severity severity, const wchar_t* message, const wchar_t* details)
{
    const auto item = MakeUpItem({});
    const auto stats = boost::make_shared<CSearchContentStats>();
    stats->SetNotification(boost::make_shared<CItemNotification>(severity, message, details));
    item->SetContentStats(stats);
    return item;
}

/// Checks every pair, both ways round and in both directions.
void ExpectAscending(SortColumn column, const ItemVector& items)
{
    for (const bool descending : {false, true}) {
        const ItemComparator isBefore = CreateComparator(SortSpec(column, descending));
        for (size_t a = 0; a < items.size(); ++a) {
            for (size_t b = 0; b < items.size(); ++b) {
                EXPECT_EQ(isBefore(items[a], items[b]), descending ? b < a : a < b)
                    << "column " << static_cast<int>(column) << ", items " << a << " and " << b;
            }
        }
    }
}

TEST(ResultSorting, TiesAreBrokenByKindThenNameThenPath)
{
    const ItemVector items = {
        MakeUpItem({.name = L"z", .isFolder = true}),
        MakeUpItem({.name = L"a", .folder = L"C:\\z\\"}),
        MakeUpItem({.name = L"b", .folder = L"C:\\a\\"}),
        MakeUpItem({.name = L"B", .folder = L"C:\\B\\"}),
    };
    for (const auto column : {SortColumn::kName, SortColumn::kSize, SortColumn::kHits,
                              SortColumn::kModified, SortColumn::kNotificationSeverity}) {
        ExpectAscending(column, items);
    }
}

TEST(ResultSorting, NumbersAreComparedOverTheirWholeRange)
{
    ExpectAscending(SortColumn::kSize, {MakeUpItem({.name = L"c", .size = 1}),
                                        MakeUpItem({.name = L"b", .size = uint64_t{1} << 32}),
                                        MakeUpItem({.name = L"a", .size = ~uint64_t{0}})});
    ExpectAscending(SortColumn::kHits, {WithHits(L"d", INT32_MIN), MakeUpItem({.name = L"c"}),
                                        WithHits(L"b", 0), WithHits(L"a", INT32_MAX)});
}

TEST(ResultSorting, DatesAreComparedInWholeSecondsWithInvalidOnesFirst)
{
    ExpectAscending(SortColumn::kModified,
                    {MakeUpItem({.name = L"y", .ticks = kInvalidTime + kSecond}),
                     MakeUpItem({.name = L"z", .ticks = kInvalidTime}),
                     MakeUpItem({.name = L"e", .ticks = kYear1800 + kSecond}),
                     MakeUpItem({.name = L"d", .ticks = kYear1800 + 2 * kSecond}),
                     MakeUpItem({.name = L"b", .ticks = kYear2020 + kSecond / 2}),
                     MakeUpItem({.name = L"c", .ticks = kYear2020}),
                     MakeUpItem({.name = L"a", .ticks = kYear2020 + kSecond})});
    for (const auto column : {SortColumn::kCreated, SortColumn::kLastAccessed}) {
        ExpectAscending(column, {MakeUpItem({.name = L"b", .ticks = kSecond}),
                                 MakeUpItem({.name = L"a", .ticks = 0})});
    }
}

#ifndef _WIN32  // There, the environment does not choose the zone.

TEST(ResultSorting, DatesKeepTheOrderOfTheirTimesWhenTheClocksGoBack)
{
    // 27 October 2024, 00:00 UTC; at 01:00 UTC Central Europe goes from 03:00 back to 02:00.
    constexpr uint64_t kChangeDay = 133'744'608'000'000'000;
    constexpr uint64_t kMinute = 60 * kSecond;
    const CTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    ExpectAscending(SortColumn::kModified,
                    {MakeUpItem({.name = L"b", .ticks = kChangeDay + 30 * kMinute}),
                     MakeUpItem({.name = L"a", .ticks = kChangeDay + 75 * kMinute})});
}

#endif

TEST(ResultSorting, TextsAreComparedAsTheyAreShown)
{
    ExpectAscending(SortColumn::kPath, {MakeUpItem({.name = L"b", .folder = L"C:\\a\\"}),
                                        MakeUpItem({.name = L"a", .folder = L"C:\\B\\"})});
    // " File", "DOC File", "File", "File folder", "PDF File"
    ExpectAscending(SortColumn::kType,
                    {MakeUpItem({.name = L"z."}), MakeUpItem({.name = L"y.doc"}),
                     MakeUpItem({.name = L"x"}), MakeUpItem({.name = L"w.zip", .isFolder = true}),
                     MakeUpItem({.name = L"a.pdf"}), MakeUpItem({.name = L"b.PDF"})});

    const auto error = Notified(Severity::kError, L"w", L"b");
    const auto info = Notified(Severity::kInfo, L"B", L"V");
    const auto warning = Notified(Severity::kWarning, L"a", L"a");
    const auto unknown = MakeUpItem({});
    ExpectAscending(SortColumn::kNotificationSeverity, {error, info, unknown, warning});
    ExpectAscending(SortColumn::kNotificationMessage, {warning, info, unknown, error});
    ExpectAscending(SortColumn::kNotificationDetails, {warning, error, unknown, info});
}

TEST(ResultSorting, DepthCountsFoldersAndBreaksNoTie)
{
    const auto share = MakeUpItem({.name = L"a", .folder = L"\\\\server\\share\\"});
    ExpectAscending(SortColumn::kFolderDepth, {MakeUpItem({.folder = L"Z:\\"}), share,
                                               MakeUpItem({.folder = L"C:\\a\\b\\"})});
    const ItemComparator isBefore = CreateComparator(SortSpec(SortColumn::kFolderDepth, false));
    EXPECT_FALSE(isBefore(share, MakeUpItem({.name = L"b", .folder = L"Z:\\z\\"})));
}

TEST(ResultSorting, OtherColumnsHaveNoOrder)
{
    for (const int32_t column : {-1, 11, 24, 26}) {
        EXPECT_FALSE(CreateComparator(SortSpec(SortColumn{column}, false)));
    }
}

TEST(ResultSorting, ALongListIsSortedOrLeftAsItWas)
{
    // Long enough for the sort to use its threads.
    constexpr size_t kCount = 70'000;
    const auto attributes = MakeUpItem({})->GetAttributes();
    ItemVector items;
    while (items.size() < kCount) {
        items.push_back(boost::make_shared<CContainerFile>(nullptr, attributes));
    }
    const auto byAddress = [](const auto& a, const auto& b) { return a.get() < b.get(); };
    std::ranges::sort(items, byAddress);
    const ItemVector sorted = items;
    std::ranges::shuffle(items, std::minstd_rand());
    const ItemVector unsorted = items;

    std::atomic<size_t> comparisons = 0;
    const auto failing = [&](const auto& a, const auto& b) {
        return ++comparisons == 3 * kCount ? throw std::runtime_error("No order") : byAddress(a, b);
    };
    EXPECT_THROW(SortItems(items, failing), std::runtime_error);
    EXPECT_TRUE(items == unsorted);

    SortItems(items, byAddress);
    EXPECT_TRUE(items == sorted);
}

TEST(FileTypeList, StaysWithTheHostUntilItsOwnerEnds)
{
    {
        const CFileTypeListOwner owner;
        Ptr<CFileType> first;
        Ptr<CFileType> second;
        GetFileTypeList()->GetFileType(first, L"report.pdf");
        GetFileTypeList()->GetFileType(second, L"REPORT.PDF");
        EXPECT_EQ(first->name, L"PDF File");
        EXPECT_EQ(first, second);
    }
    EXPECT_FALSE(GetService<IUnknownMgr>(ServiceId::kFileTypeList));

    const CScopedService hostsOwn(ServiceId::kFileTypeList, boost::make_shared<IUnknownMgr>());
    {
        const CFileTypeListOwner owner;
        EXPECT_FALSE(CreateComparator(SortSpec(SortColumn::kType, false)));
    }
    EXPECT_TRUE(GetService<IUnknownMgr>(ServiceId::kFileTypeList));
}

}  // namespace
}  // namespace pathmoor::test
