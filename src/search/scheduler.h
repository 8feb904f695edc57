#pragma once

// The list to which the walk adds its files while they are searched on other threads:
//
//   files on disk               ->  gatherer  ------------------------->  search thread
//   others without a block key  --------------------------------------->  search thread
//   members of composite files  ->  pending batch  ->  extract thread  -->  search thread
//
// A batch holds neighbouring members of one container with one block key. Each thread starts when
// it is first needed.

#include <memory>
#include <optional>

#include "search/extract_thread.h"
#include "search/file_gatherer.h"

namespace pathmoor {

/// The walking thread holds the scheduler's lock while it waits for room in a queue; the
/// scheduler's own threads never take it. An item that cannot be queued is reported and left out.
class CSearchScheduler final : public IContainerItemList {
public:
    CSearchScheduler(IResultMgr* resultMgr, IRunningStatus* status, uint64_t queueLimit,
                     ItemOperation operation, ExtractCallback extract);
    ~CSearchScheduler() override { Shutdown(); }

    void AddContainerItem(IContainer* container, const Ptr<IContainerItem>& item) override;
    /// Adds an item of the current container.
    void AddItem(const Ptr<IContainerItem>& item) override;
    void Clear() override {}

    void SetCurrentContainer(const Ptr<IContainer>& container);
    /// Hands over the pending batch and the gathered files.
    void Flush();
    /// Returns when the item operation has run on every item, unless the search is cancelled, and
    /// both threads have ended.
    void Shutdown();

private:
    HRESULT AddItem(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item);
    int64_t PrepareExtraction(const IContainerItemAttributes& attributes);
    void AddToBatch(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item,
                    int64_t blockKey, uint64_t size);
    Ptr<IContainer> GetBatchContainer(const Ptr<IContainer>& container);
    void HandBatchToExtract();
    void GetTraverseData(Ptr<ITraverseData>& data);

    IResultMgr* const m_resultMgr;
    IRunningStatus* const m_status;
    const uint64_t m_queueLimit;
    const ItemOperation m_operation;
    const ExtractCallback m_extract;

    CQVCriticalSection m_lock;  ///< Guards all that follows.
    CProgressHelper m_progress;
    Ptr<CScheduleContainer> m_pending;
    Ptr<IContainer> m_currentContainer;
    Ptr<ITraverseData> m_traverseData;
    std::unique_ptr<CSearchThread> m_searchThread;
    std::optional<CFileGatherer> m_gatherer;  ///< There whenever the search thread is.
    std::unique_ptr<CExtractThread> m_extractThread;
};

}  // namespace pathmoor
