#include "search/extract_thread.h"

#include "common/guard.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"ExtractThread";

/// With no more items than this in the queue, a batch is accepted whatever the limits.
constexpr int64_t kFewItems = 10;

}  // namespace

CExtractThread::CExtractThread(IRunningStatus* status, ExtractCallback extract,
                               CSearchThread& searchThread, uint64_t queueLimit, uint64_t byteLimit)
    : CSearchSchedulerThread(status, queueLimit),
      m_extract(std::move(extract)),
      m_searchThread(searchThread),
      m_byteLimit(byteLimit),
      m_progress(static_cast<IRunningStatus*>(this))
{}

bool CExtractThread::CanAccept()
{
    const int64_t items = GetItemTotal();
    return items <= kFewItems || (items <= GetQueueLimit() && GetQueuedBytes() <= m_byteLimit);
}

void CExtractThread::Process(const Ptr<CScheduleContainer>& batch)
{
    // Whatever was not extracted here is fetched when it is searched.
    Guarded(kSource, [&] { return m_extract(batch->container, batch.get(), &m_progress); });
    RememberForwarded(batch);
    m_searchThread.Enqueue(batch);
}

void CExtractThread::RememberForwarded(const Ptr<CScheduleContainer>& batch)
{
    const CAutoLock lock(m_forwardedLock);
    ForgetSearched();
    m_forwarded.push_back({batch, batch->byteTotal});
    m_forwardedBytes += batch->byteTotal;
}

/// Batches are searched in the order in which they were passed on.
void CExtractThread::ForgetSearched()
{
    while (!m_forwarded.empty() && m_forwarded.front().batch.expired()) {
        m_forwardedBytes -= m_forwarded.front().bytes;
        m_forwarded.pop_front();
    }
}

uint64_t CExtractThread::GetQueuedBytes()
{
    const CAutoLock lock(m_forwardedLock);
    ForgetSearched();
    return m_forwardedBytes;
}

}  // namespace pathmoor
