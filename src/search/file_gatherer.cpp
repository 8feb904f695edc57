#include "search/file_gatherer.h"

#include <boost/make_shared.hpp>

#include "containers/container_file.h"
#include "platform/prefetch.h"

namespace pathmoor {

void CFileGatherer::Add(const Ptr<IContainer>& container, const Ptr<IContainerItem>& file)
{
    if (m_batch && m_batch->container != container) {
        Flush();
    }
    if (!m_batch) {
        m_batch = boost::make_shared<CScheduleContainer>(container);
        m_batch->GetItems().reserve(kHandful);
    }
    m_batch->AddItem(file);
    HoldOnTo(file);
    if (m_batch->GetCount() == kHandful) {
        Flush();
    }
}

void CFileGatherer::Flush()
{
    if (m_batch) {
        m_target.Enqueue(std::move(m_batch));
    }
}

// Looking into an item waits for its memory, which another core has most likely written. So each
// item is fetched by its address alone one file before it is looked into.
void CFileGatherer::HoldOnTo(const Ptr<IContainerItem>& file)
{
    m_recent[m_added++ % kRecentFiles] = file;
    if (const IContainerItem* afterNext = m_recent[(m_added + 1) % kRecentFiles].get()) {
        PrefetchForWriting(afterNext, sizeof(CContainerFile));
    }
    if (const auto* nextToGo = ItemAs<CContainerFile>(m_recent[m_added % kRecentFiles])) {
        nextToGo->PrefetchForRelease();
    }
}

}  // namespace pathmoor
