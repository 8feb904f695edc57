/*
 * Passes the question whether to stop from a running status to library calls that want a progress
 * object, and ignores all that they report.
 */
#pragma once

#include <boost/make_shared.hpp>

#include "pathmoor/progress.h"

namespace pathmoor::cli {

/// A progress that shows nothing, and only carries the cancel question into a long operation.
class CCancelProgress final : public IWorkProgress {
public:
    explicit CCancelProgress(IRunningStatus& status) : m_status(status) {}

    bool IsCancelled() override { return m_status.IsCancelled(); }
    void SetProgress(int64_t, int64_t, const wchar_t*) override {}
    void ReportStatus(uint32_t, int64_t, const wchar_t*) override {}

    void CreateChild(Ptr<IWorkProgress>& child, int64_t, int64_t, const wchar_t*) override
    {
        // The child refers to the status and not to its parent, so it may outlive the parent.
        child = boost::make_shared<CCancelProgress>(m_status);
    }

    void CreateChildEx(Ptr<IWorkProgress>& child, int64_t, int64_t, int64_t,
                       const wchar_t*) override
    {
        child = boost::make_shared<CCancelProgress>(m_status);
    }

private:
    // Not owned: the status must outlive this object and all its children.
    IRunningStatus& m_status;
};

}  // namespace pathmoor::cli
