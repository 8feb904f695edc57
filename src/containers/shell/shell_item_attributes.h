#pragma once

#include "containers/item_attributes_base.h"
#include "platform/shell.h"

namespace pathmoor {

/// The attributes of an item of the shell's namespace. Its key is its absolute parsing name. It has
/// no size, and no time but that of its last change.
class CShellItemAttributes final : public CKeyedItemAttributes {
public:
    HRESULT ReadShellItem(IShellItem* item);

    Ptr<IContainerItemAttributes> Clone() const override;
};

}  // namespace pathmoor
