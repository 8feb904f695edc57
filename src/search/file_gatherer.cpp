#include "search/file_gatherer.h"

#include <boost/make_shared.hpp>

#include "containers/container_file.h"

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

void CFileGatherer::HoldOnTo(const Ptr<IContainerItem>& file)
{
    m_recent[m_added++ % kRecentFiles] = file;
    if (const auto* nextToGo = ItemAs<CContainerFile>(m_recent[m_added % kRecentFiles])) {
        nextToGo->PrefetchForRelease();
    }
}

}  // namespace pathmoor
