#include "containers/shell/shell_item_attributes.h"

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "containers/shell/shell_func.h"

namespace pathmoor {

HRESULT CShellItemAttributes::ReadShellItem(IShellItem* item)
{
    return Guarded(L"ShellItemAttributes", [&] {
        ThrowIfFailed(GetShellItemName(*item, m_name), L"Getting shell item name");
        ThrowIfFailed(GetShellItemKey(*item, m_key), L"Getting shell key");
        // An item that its parent cannot parse could not be found again by its key.
        std::wstring relativeKey;
        ThrowIfFailed(GetShellItemDisplayName(*item, SIGDN_PARENTRELATIVEPARSING, relativeKey),
                      L"Getting shell key");

        SFGAOF kind = 0;
        m_isFolder =
            SUCCEEDED(item->GetAttributes(SFGAO_FOLDER, &kind)) && (kind & SFGAO_FOLDER) != 0;
        if (const auto properties = ComPtr<IShellItem>(item).As<IShellItem2>()) {
            properties->GetFileTime(PKEY_DateModified, &m_modified);
        }
        return S_OK;
    });
}

Ptr<IContainerItemAttributes> CShellItemAttributes::Clone() const
{
    return boost::make_shared<CShellItemAttributes>(*this);
}

}  // namespace pathmoor
