#pragma once

#include "cli/item_paths.h"
#include "cli/job.h"

namespace pathmoor::cli {

/// Searches the files that the library hands to one content thread, and prints what it finds.
class CContentSearcher final : public IContentSearcher {
public:
    explicit CContentSearcher(const Job& job);

    HRESULT SearchItem(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item,
                       bool flag) override;
    bool IsItemMatched() const override { return m_matched; }
    bool HandlesErrors() const override { return true; }
    /// The job has the same one.
    void SetRunningStatus(IRunningStatus* /*status*/) override {}

private:
    bool IsFollowedShortcut(std::string_view path) const;
    void SearchToken(IAccessToken& token, uint64_t size);
    void SearchFile(const std::string& path, uint64_t size);
    void Search(IByteSource& source);

    const Job& m_job;
    const std::unique_ptr<IMatcher> m_matcher;
    CLineSearcher m_searcher;
    CPrinter m_printer;
    CItemPaths m_paths;
    bool m_matched = false;
};

}  // namespace pathmoor::cli
