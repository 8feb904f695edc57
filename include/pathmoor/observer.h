#pragma once

// How a search tells the host what it is doing.

#include "pathmoor/file_item.h"

namespace INTERNAL_IFC {

enum class ScheduleMode : int32_t {
    kScheduler = 0,  ///< Files are searched while the walk goes on.
    kImmediate = 1,  ///< The files of each container are searched right after its listing.
    kDeferred = 2,   ///< Files are collected, and searched in sorted order after the walk.
};

enum class SearchPhase : uint32_t { kBeforeWalk = 0, kWalking = 1, kAfterWalk = 2 };

enum class NotifyCode : uint32_t {
    kFileProgress = 0x8064,  ///< With `CNotifyParmsFileProgress`.
    kLocation = 0x8072,      ///< With `CNotifyParms`.
    kFileFinished = 0x8096,  ///< Reaches the host without parameters.
};

/// The base of a notification's parameters, which do not change once they are sent.
class IUnknownParms {
public:
    virtual ~IUnknownParms() = default;
};

/// Where the search is.
struct CNotifyParms : IUnknownParms {
    SearchPhase phase = SearchPhase::kBeforeWalk;
    std::wstring location;  ///< The container being walked, or a file being searched.
    uint64_t reserved = 0;
    bool onePhase = false;
};

/// How far the search has come. It is sent for each finished file, after each container, and at
/// most every 100 ms during a listing.
struct CNotifyParmsFileProgress : IUnknownParms {
    uint64_t foundBytes = 0;
    uint64_t foundCount = 0;
    uint64_t searchedBytes = 0;
    uint64_t searchedCount = 0;
    uint64_t firstHostCount = 0;   ///< `ITraverseMgr::GetFirstProgressCount`
    uint64_t secondHostCount = 0;  ///< `ITraverseMgr::GetSecondProgressCount`
    bool listing = false;          ///< More files may still be found.
    ScheduleMode scheduleMode = ScheduleMode::kScheduler;
    uint32_t filesInContentSearch = 0;
};

/// What a content thread tells its pool when it has finished a file.
struct CNotifySearchFileFinished : IUnknownParms {
    Ptr<IContainerItem> item;
};

/// Called from the walking thread, the scheduler's and content threads, also at the same time, and
/// often under the lock of the thread pool: be brief. The results are not used.
class IObserver {
public:
    virtual ~IObserver() = default;
    virtual HRESULT Notify(const void* sender, NotifyCode code) = 0;
    virtual HRESULT NotifyWithParms(const void* sender, NotifyCode code,
                                    const Ptr<IUnknownParms>& parms) = 0;
};

enum class MessageKind : uint32_t { kOutOfScope = 2, kError = 5, kWarning = 6 };

/// Receives what a user should hear of. Called from the walking thread and from content threads.
class ISearchNotifier {
public:
    virtual ~ISearchNotifier() = default;
    virtual void AddMessage(MessageKind kind, const std::wstring& text) = 0;
    /// An item whose content statistics carry an `IItemNotification`.
    virtual void AddNotifiedItem(const Ptr<IContainerFile>& item) = 0;
};

}  // namespace INTERNAL_IFC
