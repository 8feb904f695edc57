#include "containers/result_item_wrapper.h"

namespace pathmoor {

const Ptr<IMoniker>& CResultItemWrapper::GetMoniker() const
{
    if (!m_moniker) {
        m_moniker = m_item->GetMoniker();
    }
    return m_moniker;
}

bool CResultItemWrapper::IsSubItem() const
{
    return (GetAttributes()->GetCompositeAttributes() & CompositeItemFlags::kSubItem) != 0 ||
           (GetMoniker() && GetMoniker()->HasKeyedComposite());
}

Ptr<ILineList> CResultItemWrapper::GetLineList() const
{
    return GetFile() ? GetFile()->GetLineList() : nullptr;
}

IItemNotification* CResultItemWrapper::GetNotification() const
{
    if (!m_notification && GetFile()) {
        if (const Ptr<ISearchContentStats> stats = GetFile()->GetContentStats()) {
            m_notification = stats->GetNotification();
        }
    }
    return m_notification.get();
}

}  // namespace pathmoor
