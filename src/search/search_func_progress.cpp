// What the host's observer and notifier hear. An observer that throws loses that notification, and
// nothing else.

#include <algorithm>

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "common/host_services.h"
#include "containers/composite_bookmark.h"
#include "pathmoor/wendle.h"
#include "search/item_notification.h"
#include "search/search_func.h"
#include "search/thread_mgr.h"

namespace pathmoor {
namespace {

void AttachContainerWarning(IContainerFile& file)
{
    Ptr<ISearchContentStats> stats = file.GetContentStats();
    if (!stats) {
        stats = WENDLE::CreateSearchContentStats();
    }
    stats->SetNotification(boost::make_shared<CItemNotification>(
        Severity::kWarning, GetLanguageString(RES::StringId::kContainerWarning)));
    file.SetContentStats(stats);
}

}  // namespace

void CSearchFunc::OnItemAdded(uint64_t size, uint64_t count, bool send)
{
    if (!m_observer) {
        return;
    }
    // A listing asks this for every entry, found or not, and an atomic addition of nothing costs
    // the same as any other.
    if (size != 0 || count != 0) {
        m_found.bytes += size;
        m_found.count += count;
    }
    if (send) {
        SendFileProgress(0);
    }
}

void CSearchFunc::OnContentItemAdded(IContainerItem* item)
{
    if (const auto* file = ItemAs<CContainerFile>(item)) {
        AddContentSearchedFile(*file);
    }
}

void CSearchFunc::AddContentSearchedFile(const IContainerItemAttributes& file)
{
    if (m_observer) {
        m_searched.bytes += file.GetSize();
        ++m_searched.count;
        SendFileProgress(1);
    }
}

void CSearchFunc::SendFileProgress(uint32_t fewestInContentSearch)
{
    Guarded(kSource, [&] {
        const auto parms = boost::make_shared<CNotifyParmsFileProgress>();
        parms->foundBytes = m_found.bytes;
        parms->foundCount = m_found.count;
        parms->searchedBytes = m_searched.bytes;
        parms->searchedCount = m_searched.count;
        parms->firstHostCount = m_traverseMgr->GetFirstProgressCount();
        parms->secondHostCount = m_traverseMgr->GetSecondProgressCount();
        parms->scheduleMode = m_mode;
        parms->listing =
            parms->scheduleMode == ScheduleMode::kImmediate || m_phase == SearchPhase::kWalking;
        parms->filesInContentSearch =
            std::max(m_contentPool ? m_contentPool->GetActiveCount() : 0, fewestInContentSearch);
        return m_observer->NotifyWithParms(this, NotifyCode::kFileProgress, parms);
    });
}

/// Needs an observer.
void CSearchFunc::NotifyCurrentLocation(const std::wstring& location)
{
    if (m_contentPool) {
        m_contentPool->NotifyLocation(location);
        return;
    }
    Guarded(kSource, [&] {
        const auto parms = boost::make_shared<CNotifyParms>();
        parms->phase = m_phase;
        parms->location = location;
        parms->onePhase = m_mode == ScheduleMode::kImmediate;
        return m_observer->NotifyWithParms(this, NotifyCode::kLocation, parms);
    });
}

/// False when the host has no notifier, and the message is dropped.
bool CSearchFunc::AddMessage(MessageKind kind, const std::wstring& text)
{
    const Ptr<ISearchNotifier> notifier = m_resultMgr->GetNotifier();
    if (notifier) {
        notifier->AddMessage(kind, text);
    }
    return notifier != nullptr;
}

/// Tells of a container that could not be listed. For a composite file that is searched as it is
/// instead, the warning goes with its item.
HRESULT CSearchFunc::AddContainerWarning(IContainer& container)
{
    return Guarded(kSource, [&] {
        const auto* bookmark = dynamic_cast<const CContainerCompositeBookmark*>(&container);
        const auto file = bookmark
                              ? boost::dynamic_pointer_cast<IContainerFile>(bookmark->GetFileItem())
                              : nullptr;
        if (!file || !bookmark->GetBookmarkAttributes()->IsTextSearchable()) {
            AddMessage(bookmark ? MessageKind::kWarning : MessageKind::kError,
                       container.GetMoniker()->GetDisplayPath());
            return S_OK;
        }
        AttachContainerWarning(*file);
        if (const Ptr<ISearchNotifier> notifier = m_resultMgr->GetNotifier()) {
            notifier->AddNotifiedItem(file);
        }
        return S_OK;
    });
}

}  // namespace pathmoor
