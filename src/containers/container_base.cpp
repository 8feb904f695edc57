#include "containers/container_base.h"

#include <boost/make_shared.hpp>

#include "containers/moniker.h"

namespace pathmoor {

Ptr<IMoniker> CContainerItemHalf::GetHolderMoniker() const
{
    return boost::make_shared<CMoniker>();
}

std::wstring CContainerHalf::GetName() const
{
    return m_moniker->GetLastEntry()->GetText();
}

HRESULT CContainerHalf::GetSearchPath(std::wstring& path)
{
    path = m_moniker->GetLocation();
    return S_OK;
}

}  // namespace pathmoor
