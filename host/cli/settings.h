#pragma once

#include <boost/make_shared.hpp>

#include "cli/options.h"

namespace pathmoor::cli {

class CSortSpec final : public ISortSpec {
public:
    explicit CSortSpec(const Options& options) : m_options(options) {}

    SortColumn GetSortColumn() const override { return m_options.sortColumn; }
    bool IsDescending() const override { return m_options.descending; }

private:
    const Options& m_options;
};

/// The options, as the library asks for them.
class CSettings final : public ISearchSettings {
public:
    explicit CSettings(const Options& options) : m_options(options) {}

    int32_t GetMaxThreads() const override { return m_options.threads; }
    int32_t GetMaxDepth() const override { return m_options.depthLimit; }

    uint64_t GetDeferredLimit() const override
    {
        if (m_options.mode == ScheduleMode::kDeferred) {
            return IsSorted() ? UINT64_MAX : kDeferredFiles;
        }
        return m_options.enterArchives ? kQueuedMembers : kQueuedFiles;
    }

    Ptr<ISortSpec> GetSortSpec() const override
    {
        return IsSorted() ? boost::make_shared<CSortSpec>(m_options) : nullptr;
    }

private:
    /// These bound the memory. Only an order is worth holding every file for.
    static constexpr uint64_t kDeferredFiles = 32768;
    static constexpr uint64_t kQueuedFiles = 4096;
    /// A member waits as a temporary file.
    static constexpr uint64_t kQueuedMembers = 256;

    bool IsSorted() const { return m_options.sortColumn != SortColumn::kNone; }

    const Options& m_options;
};

}  // namespace pathmoor::cli
