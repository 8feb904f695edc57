#pragma once

// The moniker of a device is one entry: its name, with the device id as the key. That of a folder
// at any depth adds one more: its path below the device, with its persistent unique id as the key.

#include <string_view>

#include "containers/container_base.h"
#include "containers/device/portable_device_wrapper.h"

namespace pathmoor {

/// A portable device, or a folder on one. It never changes, so any thread may use it.
class CContainerPortableDevice final : public CContainerBase {
public:
    static constexpr std::wstring_view kSource = L"ContainerPortableDevice";

    CContainerPortableDevice(Ptr<CPortableDeviceWrapper> device, Ptr<IMoniker> moniker,
                             std::wstring objectId, std::wstring name);

    /// A child whose properties cannot be read is reported and left out. S_FALSE at the end.
    HRESULT EnumerateItems(IContainerItemList* sink, ITraverseMgr* manager,
                           const Ptr<IPathmoorLibData>& library) override;
    /// A file's token owns a temporary copy.
    HRESULT GetAccessToken(const Ptr<IContainerItem>& item, Ptr<IAccessToken>* token,
                           ITokenExtractParms* parms, IWorkProgress* progress) override;
    HRESULT GetItemAttributes(const std::wstring& key,
                              Ptr<IContainerItemAttributes>& attributes) override;
    HRESULT GetAccessTokens(const ItemVector& items, IItemTokenList* tokens,
                            ITokenExtractParms* parms, IWorkProgress* progress) override;
    std::wstring GetName() const override { return m_name; }

    const Ptr<CPortableDeviceWrapper>& GetDevice() const { return m_device; }

private:
    /// What one listing has been given and told.
    struct Listing;

    void ListChild(const std::wstring& objectId, Listing& listing);
    HRESULT CreateSubFolderFromAttributes(const std::wstring& objectId,
                                          const IContainerItemAttributes& attributes,
                                          Ptr<IContainer>& folder) const;
    Ptr<IAccessToken> MakeFolderToken(const IContainerItemAttributes& folder);
    Ptr<IAccessToken> CopyToTempFile(const IContainerItemAttributes& file,
                                     IRunningStatus* cancel) const;

    const Ptr<CPortableDeviceWrapper> m_device;
    const std::wstring m_objectId;
    const std::wstring m_name;
};

/// `parent` is the moniker of the container above, and null for the device itself.
HRESULT CreateDeviceContainer(const Ptr<CPortableDeviceWrapper>& device, const IMoniker* parent,
                              const std::wstring& objectId, const std::wstring& name,
                              const std::wstring& key, Ptr<IContainer>& container);

// `cancel` may be null in each of these.

/// Opens a device, which is shown under `name`.
HRESULT CreateDeviceRootContainer(const std::wstring& deviceId, const std::wstring& name,
                                  Ptr<IContainer>& root, IRunningStatus* cancel);

HRESULT CreateDeviceRootFromEntry(const IMonikerEntry& entry, Ptr<IContainer>& root,
                                  IRunningStatus* cancel);

HRESULT CreateSubFolderFromEntry(const CContainerPortableDevice& parent, const IMonikerEntry& entry,
                                 Ptr<IContainer>& folder, IRunningStatus* cancel);

}  // namespace pathmoor
