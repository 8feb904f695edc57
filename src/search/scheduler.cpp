#include "search/scheduler.h"

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "containers/container_file.h"
#include "search/required.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"SearchScheduler";
constexpr uint64_t kExtractedByteLimit = uint64_t{10} << 30;

/// A thread that does not start is not kept, so nothing ever waits for room in its queue.
template <class Thread, class... Args>
std::unique_ptr<Thread> StartThread(Args&&... args)
{
    auto thread = std::make_unique<Thread>(std::forward<Args>(args)...);
    if (!thread->CreateThread()) {
        ThrowFailure(Result::kThreadNotStarted, L"Starting thread");
    }
    return thread;
}

}  // namespace

CSearchScheduler::CSearchScheduler(IResultMgr* resultMgr, IRunningStatus* status,
                                   uint64_t queueLimit, ItemOperation operation,
                                   ExtractCallback extract)
    : m_resultMgr(resultMgr),
      m_status(status),
      m_queueLimit(queueLimit),
      m_operation(std::move(operation)),
      m_extract(std::move(extract)),
      m_progress(status)
{}

void CSearchScheduler::AddContainerItem(IContainer* container, const Ptr<IContainerItem>& item)
{
    const CAutoLock lock(m_lock);
    if (container && container != m_currentContainer.get()) {
        HandBatchToExtract();
        m_currentContainer = container->GetSelf();
    }
    AddItem(m_currentContainer, item);
}

void CSearchScheduler::AddItem(const Ptr<IContainerItem>& item)
{
    AddContainerItem(nullptr, item);
}

void CSearchScheduler::SetCurrentContainer(const Ptr<IContainer>& container)
{
    const CAutoLock lock(m_lock);
    m_currentContainer = container;
}

void CSearchScheduler::Flush()
{
    const CAutoLock lock(m_lock);
    HandBatchToExtract();
    if (m_gatherer) {
        m_gatherer->Flush();
    }
}

void CSearchScheduler::Shutdown()
{
    const CAutoLock lock(m_lock);
    Guarded(kSource, [&] {
        Flush();
        return S_OK;
    });
    // Each thread empties its queue as it ends, and the first feeds the second.
    m_extractThread.reset();
    m_gatherer.reset();
    m_searchThread.reset();
}

HRESULT CSearchScheduler::AddItem(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item)
{
    return Guarded(kSource, [&] {
        if (m_pending && !m_pending->container->GetMoniker()->IsEqual(container->GetMoniker())) {
            HandBatchToExtract();
        }
        const auto* attributes = ItemAs<IContainerItemAttributes>(item);
        if (!attributes) {
            ThrowFailure(Result::kInvalidData, L"Looking for container attributes");
        }
        if (!m_searchThread) {
            m_searchThread =
                StartThread<CSearchThread>(m_resultMgr, m_status, m_operation, m_queueLimit);
            m_gatherer.emplace(*m_searchThread);
        }

        const int64_t blockKey = PrepareExtraction(*attributes);
        if (m_pending && m_pending->blockKey != blockKey) {
            HandBatchToExtract();
        }
        if (attributes->GetAccessType() == AccessType::kOnDisk) {
            m_gatherer->Add(container, item);
            return S_OK;
        }
        m_gatherer->Flush();
        if (blockKey == kNoBlockKey) {
            m_searchThread->QueueItem(container, item);
        } else {
            AddToBatch(container, item, blockKey, attributes->GetSize());
        }
        return S_OK;
    });
}

/// The block key under which the item is batched; `kNoBlockKey` when it travels alone.
int64_t CSearchScheduler::PrepareExtraction(const IContainerItemAttributes& attributes)
{
    if (attributes.GetAccessType() != AccessType::kThroughContainer) {
        return kNoBlockKey;
    }
    if (!m_extractThread) {
        m_extractThread = StartThread<CExtractThread>(m_status, m_extract, *m_searchThread,
                                                      m_queueLimit, kExtractedByteLimit);
    }
    return attributes.GetBlockKey();
}

void CSearchScheduler::AddToBatch(const Ptr<IContainer>& container, const Ptr<IContainerItem>& item,
                                  int64_t blockKey, uint64_t size)
{
    if (!m_pending) {
        m_pending = boost::make_shared<CScheduleContainer>(GetBatchContainer(container));
        m_pending->blockKey = blockKey;
    }
    m_pending->AddItem(item);
    m_pending->byteTotal += size;
}

/// A composite file on disk is opened a second time, so that its extraction and its listing do not
/// wait for each other.
Ptr<IContainer> CSearchScheduler::GetBatchContainer(const Ptr<IContainer>& container)
{
    if (container->GetAccessType() != AccessType::kOnDisk) {
        return container;
    }
    Ptr<ITraverseData> data;
    GetTraverseData(data);
    Ptr<IContainer> opened;
    ThrowIfNotMade(data->GetCompositeContainer(container->GetMoniker(), &m_progress, opened),
                   opened, L"Getting composite container");
    return opened;
}

void CSearchScheduler::HandBatchToExtract()
{
    if (m_pending) {
        m_extractThread->Enqueue(std::move(m_pending));
    }
}

void CSearchScheduler::GetTraverseData(Ptr<ITraverseData>& data)
{
    if (!m_traverseData) {
        ThrowIfNotMade(m_resultMgr->GetTraverseData(m_traverseData), m_traverseData,
                       L"Getting traverse data");
    }
    data = m_traverseData;
}

}  // namespace pathmoor
