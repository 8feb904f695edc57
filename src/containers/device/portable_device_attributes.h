#pragma once

#include "containers/device/portable_device_wrapper.h"
#include "containers/item_attributes_base.h"

namespace pathmoor {

/// The attributes of an object on a device. Its key is its persistent unique id, and a storage
/// counts as a folder.
class CPortableDeviceAttributes final : public CKeyedItemAttributes {
public:
    /// Fails without a name, a unique id or a content type. A missing size or date stays 0.
    HRESULT ReadDeviceObject(const Ptr<CPortableDeviceWrapper>& device,
                             const std::wstring& objectId, IRunningStatus* cancel);

    Ptr<IContainerItemAttributes> Clone() const override;
};

}  // namespace pathmoor
