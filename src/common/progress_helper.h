#pragma once

// Progress objects for the length of one call. Neither owns what it points to, and neither may
// outlive it.

#include <functional>
#include <vector>

#include "pathmoor/progress.h"

namespace pathmoor {

/// Passes reports to its parent, and is cancelled when any of its predicates says so.
class CProgressHelper : public IWorkProgress, public IRunningStatus {
public:
    /// Drops reports, and is never cancelled.
    CProgressHelper() = default;
    /// Drops reports, and is cancelled with `status`, which may be null.
    explicit CProgressHelper(IRunningStatus* status);
    /// Reports to `parent`, which may be null, and is cancelled with it.
    explicit CProgressHelper(IWorkProgress* parent);

    void AddPredicate(std::function<bool()> isCancelled);

    bool IsCancelled() override;
    void SetProgress(int64_t done, int64_t total, const wchar_t* text) override;
    void ReportStatus(uint32_t kind, int64_t value, const wchar_t* text) override;
    void CreateChild(Ptr<IWorkProgress>& child, int64_t index, int64_t count,
                     const wchar_t* text) override;
    void CreateChildEx(Ptr<IWorkProgress>& child, int64_t done, int64_t total, int64_t size,
                       const wchar_t* text) override;

private:
    Ptr<IWorkProgress> MakeOwnChild();

    std::vector<std::function<bool()>> m_predicates;
    IWorkProgress* m_parent = nullptr;
};

/// Drops reports, and is cancelled when the manager, which may be null, says stop.
template <class Manager>
class CCancelHelper final : public CProgressHelper {
public:
    explicit CCancelHelper(Manager* manager)
    {
        AddPredicate([manager] { return manager && manager->ShouldStop(); });
    }
};

}  // namespace pathmoor
