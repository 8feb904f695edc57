#pragma once

// The objects with which a host describes a search, and takes part in it.
//
// Threads. The walk runs on the thread that called the search. These are called from the search's
// worker threads, several at once and while the walk goes on, and must be ready for it:
//
//   the result list    `AddContainerItem`
//   IRunningStatus     `IsCancelled`, and that of the `IWorkProgress` of `SearchItemList`
//   IObserver          both operations
//   ISearchNotifier    `AddNotifiedItem`
//   IResultSource      `GetResultMgr`
//   IResultMgr         `CreateContentSearcher`, `GetNotifier`, `IsOnePhaseSearch`,
//                      `GetScheduledSearchFlag`, `WantsItemToken`
//   ITraverseMgr       the two progress counts
//
// All their other operations, and the settings, locations, filters and traverse data, are called by
// the walk alone. A content searcher is made, used and released on one content thread. None of
// these objects is called by a search that has returned.
//
// The services of services.h and the descriptors of interpreter.h are called on any thread. So are
// the line list and the notification that a host has left on an item: a long list is sorted by
// several threads, which read them.

#include "pathmoor/container.h"
#include "pathmoor/observer.h"

namespace INTERNAL_IFC {

/// Any other value is a search by name.
enum class SearchType : int32_t {
    kNameOnly = 0,         ///< Accepted files and folders go straight to the result list.
    kContent = 1,          ///< Files go to content searchers, and those that match to the list.
    kTokenExtraction = 2,  ///< Files go to the list with their access tokens.
};

/// Searches the content of one file at a time.
class IContentSearcher {
public:
    virtual ~IContentSearcher() = default;
    /// `container` is null when the item already holds its token. `flag` is the result manager's
    /// immediate or scheduled search flag.
    virtual HRESULT SearchItem(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item,
                               bool flag) = 0;
    /// Whether the item just searched goes to the result list.
    virtual bool IsItemMatched() const = 0;
    /// With false, the error of the item's log becomes the details of its notification.
    virtual bool HandlesErrors() const = 0;
    /// Called once, before the first item.
    virtual void SetRunningStatus(IRunningStatus* status) = 0;
};

class ITraverseData {
public:
    virtual ~ITraverseData() = default;
    /// The container from which the scheduler extracts the members of a composite file on disk.
    /// `IPathmoorLibData::GetContainer` gives a suitable one.
    virtual HRESULT GetCompositeContainer(const Ptr<IMoniker>& moniker, IWorkProgress* progress,
                                          Ptr<IContainer>& container) = 0;
};

/// What is searched for, and where. The same object must be an `ITraverseMgr` too.
class IResultMgr {
public:
    virtual ~IResultMgr() = default;
    /// Called with true when a deferred search has collected its limit of files. From then on
    /// `GetScheduleMode` must answer `kImmediate`.
    virtual void SetOnePhaseSearch(bool onePhase) = 0;
    virtual bool IsOnePhaseSearch() = 0;
    /// The content searcher's flag for files that are searched right after their listing.
    virtual bool GetImmediateSearchFlag() = 0;
    /// The flag for all other files. With true, items that have a line list but no content flag
    /// are searched again.
    virtual bool GetScheduledSearchFlag() = 0;
    virtual SearchType GetSearchType() = 0;
    /// May be null. It lives for the whole search.
    virtual IObserver* GetObserver() = 0;
    /// Called after the walk of each group of inclusion locations but the last.
    virtual void EndLocationGroup(const std::wstring& key) = 0;
    /// Replaces `batch` with the next locations and returns S_OK; anything else ends the list.
    virtual HRESULT GetInclusionBatch(LocationVector& batch, IRunningStatus* status) = 0;
    /// The same for the locations that are left out.
    virtual HRESULT GetExclusionBatch(LocationVector& batch, IRunningStatus* status) = 0;
    /// `IsPathInScope` wants all of these to match. A search does not ask for them.
    virtual FilterVector GetInclusionFilters() = 0;
    /// A container whose path matches one of these is left out.
    virtual FilterVector GetExclusionFilters() = 0;
    /// In a token extraction, false lists the item without a token.
    virtual bool WantsItemToken(const Ptr<IContainerItem>& item) = 0;
    /// Called by each content thread for its first file, and for the next one after a failure.
    virtual HRESULT CreateContentSearcher(Ptr<IContentSearcher>& searcher) = 0;
    /// In `kScheduler` mode, the members of a composite file on disk that share a block key are
    /// extracted together, from the container that this data gives. It is asked for when such a
    /// batch would begin, until it is given, and then kept. While it fails, each such member is
    /// reported to the log and left unsearched, and the search still succeeds: a host that
    /// registers interpreters has to give it.
    virtual HRESULT GetTraverseData(Ptr<ITraverseData>& data) = 0;
    /// Without a notifier, a location or root that fails ends the search.
    virtual Ptr<ISearchNotifier> GetNotifier() = 0;
    /// Asked before the exclusions are. False leaves the container out, with all below it.
    virtual bool IsContainerInScope(const Ptr<IContainer>& container) = 0;
    virtual ScheduleMode GetScheduleMode() = 0;
};

/// Any other value leaves the items in the order in which they were found.
enum class SortColumn : int32_t {
    kNone = -1,
    kName = 0,
    kPath = 1,
    kSize = 2,
    kHits = 3,
    kType = 4,
    kModified = 5,
    kCreated = 6,
    kLastAccessed = 7,
    kNotificationMessage = 8,
    kNotificationDetails = 9,
    kNotificationSeverity = 10,
    kFolderDepth = 25,
};

class ISortSpec {
public:
    virtual ~ISortSpec() = default;
    virtual SortColumn GetSortColumn() const = 0;
    virtual bool IsDescending() const = 0;
};

class ISearchSettings {
public:
    virtual ~ISearchSettings() = default;
    /// The most content threads, taken as 1 to 1024.
    virtual int32_t GetMaxThreads() const = 0;
    /// A container deeper than this is reported and left out. Roots have depth 1.
    virtual int32_t GetMaxDepth() const = 0;
    /// How many files may wait: in the scheduler's queues, or in the deferred list before the
    /// search turns immediate.
    virtual uint64_t GetDeferredLimit() const = 0;
    /// The order of a deferred search. Null orders by container.
    virtual Ptr<ISortSpec> GetSortSpec() const = 0;
};

}  // namespace INTERNAL_IFC
