#pragma once

// What a content search leaves on a file item. Any thread may call these: the item's lock guards
// what the item holds.

#include "pathmoor/content_stats.h"
#include "pathmoor/item.h"
#include "pathmoor/lock.h"

namespace INTERNAL_IFC {

/// Where the host reads a file's lines from.
class ILineSource {
public:
    virtual ~ILineSource() = default;
    /// Something that the library holds for the length of one line search; null refuses the search.
    /// The library passes the item's mutex and 100.
    virtual Ptr<IUnknownIfc> AcquireHandle(const Ptr<CQVCriticalSection>& mutex, int32_t value) = 0;
};

/// The lines of a file that hold hits. The host's.
class ILineList {
public:
    virtual ~ILineList() = default;
    virtual uint32_t GetCount() const = 0;
    virtual int32_t GetHitCount() const = 0;
    virtual uint64_t GetMemorySize() const = 0;
    virtual HRESULT Search(IUnknownIfc* argument, ILineSource* source) = 0;
    /// The lock of the item that holds the list.
    virtual void SetParentMutex(IParentMutex* item) = 0;
};

class IContainerFile {
public:
    virtual ~IContainerFile() = default;
    /// Stores both, and gives the item a lock of its own.
    virtual HRESULT SetLineList(const Ptr<ILineList>& lines,
                                const Ptr<ISearchContentStats>& stats) = 0;
    /// Text that the statistics hold moves into the item's token, when it has one.
    virtual void SetContentStats(const Ptr<ISearchContentStats>& stats) = 0;
    virtual Ptr<ISearchContentStats> GetContentStats() const = 0;
    virtual Ptr<ILineList> GetLineList() const = 0;
    /// 0 without a line list.
    virtual uint32_t GetLineCount() const = 0;
    /// False without statistics.
    virtual bool GetContentFlag() const = 0;
    virtual bool HasLineList() const = 0;
    /// `kInitialContentState` without statistics.
    virtual uint32_t GetContentState() const = 0;
    virtual Ptr<IContainerItemAttributes> GetAttributes() const = 0;
    /// Runs the line list's search, unless the statistics say that it has run.
    virtual HRESULT RunLineSearch(IUnknownIfc* argument, ILineSource* source) = 0;
};

}  // namespace INTERNAL_IFC
