/*
 * Derives one comparable text or number per call from an item's moniker, attributes, line list or
 * notification, and keeps nothing between calls. The three dates share one path: the file time
 * becomes a local calendar time, then a DATE, then a number without the kink that DATE has below
 * zero. Missing counts, dates and notifications give a substitute value instead of a failure.
 */
#include "search/sort_keys.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/host_services.h"
#include "common/paths.h"
#include "platform/file_time.h"
#include "platform/win32.h"

namespace pathmoor::ResultSorting {
namespace {

constexpr wchar_t kUnknown[] = L"Unknown";

/// Shifted by today's offset from UTC, as the host shows times, so that the order of local dates
/// is that of the times themselves.
DATE ToLocalDate(FILETIME time)
{
    FILETIME local{};
    SYSTEMTIME calendar{};
    // The second call runs only if the first one filled `local`; either failure gives kNoDate.
    const bool converted =
        FileTimeToLocalFileTime(&time, &local) && FileTimeToSystemTime(&local, &calendar);
    return converted ? SystemTimeToDate(calendar) : kNoDate;
}

// A DATE of -1.25 is day -1 at 06:00, so it is later than -1 although it is smaller. Here ceil
// gives -1, and 2 * -1 + 1.25 = -0.75, which lies above -1 as it should.
double ToLinearDate(FILETIME time)
{
    const DATE date = ToLocalDate(time);
    if (!IsValidDate(date)) {
        return std::numeric_limits<double>::lowest();
    }
    // The days of a negative date count backwards, but its fraction still counts forwards.
    return date < 0 ? 2 * std::ceil(date) - date : date;
}

}  // namespace

std::wstring GetItemPath(const CResultItemWrapper& item)
{
    std::wstring path = item.GetMoniker() ? item.GetMoniker()->GetDisplayPath() : L"";
    if (item.GetAttributes()->GetAccessType() != AccessType::kOnDisk) {
        path += item.GetAttributes()->GetFolder();
    }
    return path;
}

int32_t GetFolderDepth(const CResultItemWrapper& item)
{
    // Skipping two characters keeps the leading backslashes of a share out of the count:
    // `\\server\share` counts 1, and `C:\a\b` counts 2. The minimum keeps `start` inside a shorter
    // path, which gives 0.
    constexpr ptrdiff_t kDriveOrSharePrefix = 2;
    const std::wstring path = GetItemPath(item);
    const auto start = path.begin() + std::min(kDriveOrSharePrefix, std::ssize(path));
    return static_cast<int32_t>(std::count(start, path.end(), kSeparator));
}

uint64_t GetSize(const CResultItemWrapper& item)
{
    return item.GetAttributes()->GetSize();
}

int64_t GetHitCount(const CResultItemWrapper& item)
{
    if (const auto lines = item.GetLineList()) {
        return lines->GetHitCount();
    }
    // Stays -1 when the item has no value cache or the cache writes no count.
    int64_t count = -1;
    if (auto* cache = ItemAs<IContainerItemCache>(item.GetItem())) {
        cache->GetValueCache()->GetInt64(CachedValueId::kHitCount, &count);
    }
    return count;
}

std::wstring GetTypeText(const CResultItemWrapper& item, CFileTypeList& types)
{
    if (item.GetAttributes()->IsFolder()) {
        return GetLanguageString(RES::StringId::kFolderType);
    }
    Ptr<CFileType> type;
    types.GetFileType(type, item.GetFileName());
    return type->name;
}

double GetModifiedDate(const CResultItemWrapper& item)
{
    return ToLinearDate(item.GetAttributes()->GetModifiedTime());
}

double GetCreatedDate(const CResultItemWrapper& item)
{
    return ToLinearDate(item.GetAttributes()->GetCreatedTime());
}

double GetAccessedDate(const CResultItemWrapper& item)
{
    return ToLinearDate(item.GetAttributes()->GetAccessedTime());
}

std::wstring GetMessageText(const CResultItemWrapper& item)
{
    const IItemNotification* notification = item.GetNotification();
    return notification ? notification->GetMessage() : kUnknown;
}

std::wstring GetDetailsText(const CResultItemWrapper& item)
{
    const IItemNotification* notification = item.GetNotification();
    return notification ? notification->GetDetails() : kUnknown;
}

std::wstring GetSeverityText(const CResultItemWrapper& item)
{
    if (const IItemNotification* notification = item.GetNotification()) {
        switch (notification->GetSeverity()) {
        case Severity::kInfo:
            return GetLanguageString(RES::StringId::kSeverityInfo);
        case Severity::kWarning:
            return GetLanguageString(RES::StringId::kSeverityWarning);
        case Severity::kError:
            return GetLanguageString(RES::StringId::kSeverityError);
        }
    }
    // Also reached by a severity that the switch does not list.
    return kUnknown;
}

}  // namespace pathmoor::ResultSorting
