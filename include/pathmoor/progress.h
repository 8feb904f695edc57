#pragma once

#include "pathmoor/types.h"

namespace INTERNAL_IFC {

/// The cancel question. A search asks it often, and from all of its threads.
class IRunningStatus {
public:
    virtual ~IRunningStatus() = default;
    virtual bool IsCancelled() = 0;
};

/// Where a long operation reports, and asks whether to stop. Every text may be null.
class IWorkProgress {
public:
    virtual ~IWorkProgress() = default;
    virtual bool IsCancelled() = 0;
    virtual void SetProgress(int64_t done, int64_t total, const wchar_t* text) = 0;
    /// A report whose meaning is the host's. The library only passes it on.
    virtual void ReportStatus(uint32_t kind, int64_t value, const wchar_t* text) = 0;
    /// The progress of part `index` of `count` equal parts. It does not outlive this one.
    virtual void CreateChild(Ptr<IWorkProgress>& child, int64_t index, int64_t count,
                             const wchar_t* text) = 0;
    /// The progress of the `size` units that follow `done` of `total`.
    virtual void CreateChildEx(Ptr<IWorkProgress>& child, int64_t done, int64_t total, int64_t size,
                               const wchar_t* text) = 0;
};

}  // namespace INTERNAL_IFC
