/*
 * Turns a sort column and a direction into a comparator for result items. Most columns share one
 * template: it reads a key from both items, compares the keys as text or number, and asks
 * `BreakTie` when they are equal. The outcome goes to `IsBefore` of the base class, which is given
 * the direction at construction. Depth and block order do without the tie-break.
 */
#include "search/result_sorting.h"

#include "platform/text.h"
#include "search/sort_keys.h"

namespace pathmoor {
namespace ResultSorting {
namespace {

// Being no template, it wins over the one below for strings, which would otherwise be compared
// with their case.
int CompareKeys(const std::wstring& a, const std::wstring& b)
{
    return CompareNoCase(a, b);
}

template <class Number>
int CompareKeys(Number a, Number b)
{
    // Gives -1 for 3 and 5, 1 for 5 and 3, and 0 for equal values. Without a subtraction, unsigned
    // keys cannot wrap.
    return a < b ? -1 : static_cast<int>(b < a);
}

/// Folders before files, then by file name, then by path.
int BreakTie(const CResultItemWrapper& a, const CResultItemWrapper& b)
{
    if (const bool isFolder = a.GetAttributes()->IsFolder();
        isFolder != b.GetAttributes()->IsFolder()) {
        return isFolder ? -1 : 1;
    }
    const int order = CompareNoCase(a.GetFileName(), b.GetFileName());
    // 0 is left only for items of the same kind whose names and paths compare equal without case.
    return order != 0 ? order : CompareNoCase(GetItemPath(a), GetItemPath(b));
}

/// Orders by a text or a number that `GetKey` reads from each item, and then breaks the tie.
template <class GetKey>
class CCompareColumn : public CBaseCompare {
public:
    explicit CCompareColumn(bool descending, GetKey getKey = {})
        : CBaseCompare(descending), m_getKey(std::move(getKey))
    {}

    bool operator()(const Ptr<IContainerItem>& first, const Ptr<IContainerItem>& second) const
    {
        const CResultItemWrapper a(first);
        const CResultItemWrapper b(second);
        const int order = CompareKeys(m_getKey(a), m_getKey(b));
        // The tie-break goes through the same call as the key. Two files of 10 bytes, "a.txt" and
        // "B.txt", give 0 for the size and are then ordered by name.
        return IsBefore(order != 0 ? order : BreakTie(a, b), 0);
    }

private:
    GetKey m_getKey;
};

template <auto Function>
struct KeyOf {
    auto operator()(const CResultItemWrapper& item) const { return Function(item); }
};

// Makes all keys equal, so that sorting by name rests on `BreakTie` alone.
struct NoKey {
    int operator()(const CResultItemWrapper& /*item*/) const { return 0; }
};

struct TypeKey {
    std::wstring operator()(const CResultItemWrapper& item) const
    {
        return GetTypeText(item, *types);
    }

    // Shared by the copies of the comparator, which keep the list alive even when the host's table
    // lets go of it.
    Ptr<CFileTypeList> types;
};

using CCompareName = CCompareColumn<NoKey>;
using CComparePath = CCompareColumn<KeyOf<GetItemPath>>;
using CCompareSize = CCompareColumn<KeyOf<GetSize>>;
using CCompareHits = CCompareColumn<KeyOf<GetHitCount>>;
using CCompareType = CCompareColumn<TypeKey>;
using CCompareModified = CCompareColumn<KeyOf<GetModifiedDate>>;
using CCompareCreated = CCompareColumn<KeyOf<GetCreatedDate>>;
using CCompareLastAccessed = CCompareColumn<KeyOf<GetAccessedDate>>;
using CCompareNotificationMessage = CCompareColumn<KeyOf<GetMessageText>>;
using CCompareNotificationDetails = CCompareColumn<KeyOf<GetDetailsText>>;
using CCompareNotificationSeverity = CCompareColumn<KeyOf<GetSeverityText>>;

/// Leaves items of equal depth unordered.
class CCompareDepth : public CBaseCompare {
public:
    using CBaseCompare::CBaseCompare;

    bool operator()(const Ptr<IContainerItem>& a, const Ptr<IContainerItem>& b) const
    {
        return IsBefore(GetFolderDepth(CResultItemWrapper(a)),
                        GetFolderDepth(CResultItemWrapper(b)));
    }
};

}  // namespace

// Both items must offer `IContainerItemAttributes`, since the keys are read straight through it.
bool CCompareBlock::operator()(const Ptr<IContainerItem>& a, const Ptr<IContainerItem>& b) const
{
    return IsBefore(ItemAs<IContainerItemAttributes>(a)->GetBlockKey(),
                    ItemAs<IContainerItemAttributes>(b)->GetBlockKey());
}

}  // namespace ResultSorting

// The result is empty for a column not listed here, and for the type column when there is no type
// list, so the caller must test it before use.
ItemComparator CreateComparator(const ISortSpec& spec)
{
    using namespace ResultSorting;
    const bool descending = spec.IsDescending();
    switch (spec.GetSortColumn()) {
    case SortColumn::kName:
        return CCompareName(descending);
    case SortColumn::kPath:
        return CComparePath(descending);
    case SortColumn::kSize:
        return CCompareSize(descending);
    case SortColumn::kHits:
        return CCompareHits(descending);
    case SortColumn::kType:
        if (auto types = GetFileTypeList()) {
            return CCompareType(descending, {std::move(types)});
        }
        return {};
    case SortColumn::kModified:
        return CCompareModified(descending);
    case SortColumn::kCreated:
        return CCompareCreated(descending);
    case SortColumn::kLastAccessed:
        return CCompareLastAccessed(descending);
    case SortColumn::kNotificationMessage:
        return CCompareNotificationMessage(descending);
    case SortColumn::kNotificationDetails:
        return CCompareNotificationDetails(descending);
    case SortColumn::kNotificationSeverity:
        return CCompareNotificationSeverity(descending);
    case SortColumn::kFolderDepth:
        return CCompareDepth(descending);
    default:
        return {};
    }
}

}  // namespace pathmoor
