/*
 * Passes each child of a listing to the list for its kind and counts it on the way. The manager's
 * questions go on to the base class and also serve as a pulse: they report a find of nothing, so
 * that progress goes out during stretches without a match.
 */
#include "search/forward_container_list.h"

#include "containers/container_file.h"

namespace pathmoor {
namespace {

constexpr Milliseconds kReportInterval{100};

}  // namespace

void CForwardContainerList::AddContainerItem(IContainer* container, const Ptr<IContainerItem>& item)
{
    const uint32_t kind = item->GetItemType() & ItemKind::kBasicMask;
    uint64_t size = 0;
    uint64_t count = 0;
    if (kind == ItemKind::kFile && m_targets.files) {
        const auto* attributes = ItemAs<IContainerItemAttributes>(item);
        size = attributes ? attributes->GetSize() : 0;
        count = 1;
        m_targets.files->AddContainerItem(container, item);
    } else if (kind == ItemKind::kContainer && m_targets.subContainers) {
        m_targets.subContainers->AddContainerItem(container, item);
    } else if (kind == ItemKind::kFoundFolder && m_targets.foundFolders) {
        count = 1;
        m_targets.foundFolders->AddContainerItem(container, item);
    }
    // Containers, and children without a list, arrive here with a count of 0: they can trigger a
    // report but add nothing.
    ReportFound(size, count);
}

bool CForwardContainerList::IsPathTraversable(const std::wstring& path, bool isFolder,
                                              bool isOwnPath)
{
    ReportFound(0, 0);
    return CForwardingTraverseMgr::IsPathTraversable(path, isFolder, isOwnPath);
}

bool CForwardContainerList::AcceptItem(IContainer* container,
                                       const Ptr<IContainerItemAttributes>& attributes)
{
    const bool accepted = CForwardingTraverseMgr::AcceptItem(container, attributes);
    ReportFound(0, 0);
    return accepted;
}

void CForwardContainerList::ReportFound(uint64_t size, uint64_t count)
{
    if (!m_progress) {
        return;
    }
    // With the last report at 1000 ms, a call at 1100 is not due and one at 1101 is.
    const bool due = Clock::Now() - m_lastReport > kReportInterval;
    m_progress->OnItemAdded(size, count, due);
    if (due) {
        // The clock is read again, so the time that the report itself took does not count towards
        // the next interval.
        m_lastReport = Clock::Now();
    }
}

}  // namespace pathmoor
