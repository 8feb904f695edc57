#include "containers/device/container_portable_device.h"

#include <boost/make_shared.hpp>

#include "common/base_access_token.h"
#include "common/guard.h"
#include "common/paths.h"
#include "common/progress_helper.h"
#include "common/streams.h"
#include "common/temp_names.h"
#include "containers/device/portable_device_attributes.h"
#include "containers/item_token.h"
#include "containers/moniker.h"
#include "containers/out_batch.h"
#include "containers/token_loop.h"
#include "pathmoor/tessary.h"
#include "platform/com_values.h"

namespace pathmoor {
namespace {

constexpr size_t kIdsPerBatch = 100;

Ptr<IMoniker> MakeDeviceMoniker(const IMoniker* parent, const std::wstring& name,
                                const std::wstring& key)
{
    auto moniker = boost::make_shared<CMoniker>();
    std::wstring text;
    if (parent) {
        moniker->AppendEntry(parent->GetEntry(0));
    }
    if (parent && parent->GetCount() > 1) {
        // Not `JoinPath`, which would drop the blank with which a folder's name may start.
        text = parent->GetLastEntry()->GetText();
        EndWithSeparator(text);
    }
    moniker->AddEntry(MonikerEntryType::kPortableDevice, text + name, key);
    return moniker;
}

}  // namespace

struct CContainerPortableDevice::Listing {
    IContainerItemList& sink;
    ITraverseMgr& manager;
    IRunningStatus& cancel;
    bool isRecursive;
    std::wstring path;
    bool wantsItems = false;
};

CContainerPortableDevice::CContainerPortableDevice(Ptr<CPortableDeviceWrapper> device,
                                                   Ptr<IMoniker> moniker, std::wstring objectId,
                                                   std::wstring name)
    : CContainerBase(std::move(moniker)),
      m_device(std::move(device)),
      m_objectId(std::move(objectId)),
      m_name(std::move(name))
{}

HRESULT CContainerPortableDevice::EnumerateItems(IContainerItemList* sink, ITraverseMgr* manager,
                                                 const Ptr<IPathmoorLibData>& /*library*/)
{
    return Guarded(kSource, [&] {
        CCancelHelper cancel(manager);
        ComPtr<IEnumPortableDeviceObjectIDs> children;
        ThrowIfFailed(m_device->EnumChildObjects(m_objectId, children, &cancel),
                      L"Getting enum ifc for folder");
        Listing listing{*sink, *manager, cancel, manager->IsRecursive(), m_moniker->GetPath()};
        listing.wantsItems = manager->IsPathTraversable(listing.path, true, true);

        const auto next = [&](std::span<LPWSTR> slots, ULONG& count) {
            return CPortableDeviceWrapper::GetNextObjectIds(*children, slots, count, &cancel);
        };
        for (COutBatch<TaskStringTraits, kIdsPerBatch> ids;;) {
            const HRESULT hr = ThrowIfFailed(ids.Fetch(next), L"Enum next list");
            if (ids.IsEmpty()) {
                return hr;
            }
            for (const wchar_t* id : ids) {
                ListChild(id, listing);
            }
        }
    });
}

void CContainerPortableDevice::ListChild(const std::wstring& objectId, Listing& listing)
{
    const auto attributes = boost::make_shared<CPortableDeviceAttributes>();
    if (FAILED(attributes->ReadDeviceObject(m_device, objectId, &listing.cancel))) {
        return;
    }
    ITraverseMgr& manager = listing.manager;
    if (Ptr<IContainer> folder;
        attributes->IsFolder() && listing.isRecursive &&
        manager.IsPathTraversable(listing.path + attributes->GetFileName() + kSeparator, true,
                                  false) &&
        SUCCEEDED(CreateSubFolderFromAttributes(objectId, *attributes, folder))) {
        listing.sink.AddContainerItem(this, boost::dynamic_pointer_cast<IContainerItem>(folder));
    }
    if (listing.wantsItems && manager.AcceptItem(this, attributes)) {
        attributes->SetResultSource(manager.GetResultSource());
        listing.sink.AddContainerItem(
            this, attributes->IsFolder()
                      ? boost::make_shared<CContainerDirResult>(m_moniker, attributes)
                      : boost::make_shared<CContainerFile>(m_moniker, attributes));
    }
}

HRESULT CContainerPortableDevice::CreateSubFolderFromAttributes(
    const std::wstring& objectId, const IContainerItemAttributes& attributes,
    Ptr<IContainer>& folder) const
{
    return Guarded(kSource, [&] {
        return ThrowIfFailed(
            CreateDeviceContainer(m_device, m_moniker.get(), objectId, attributes.GetName(),
                                  attributes.GetKey(), folder),
            L"Creating sub shell folder");
    });
}

HRESULT CContainerPortableDevice::GetAccessToken(const Ptr<IContainerItem>& item,
                                                 Ptr<IAccessToken>* token,
                                                 ITokenExtractParms* /*parms*/,
                                                 IWorkProgress* progress)
{
    return Guarded(kSource, [&] {
        return GetOrMakeToken(item, token, [&](const IContainerItemAttributes& attributes) {
            CProgressHelper cancel(progress);
            return attributes.IsFolder() ? MakeFolderToken(attributes)
                                         : CopyToTempFile(attributes, &cancel);
        });
    });
}

Ptr<IAccessToken> CContainerPortableDevice::MakeFolderToken(const IContainerItemAttributes& folder)
{
    std::wstring path;
    ThrowIfFailed(GetSearchPath(path), L"Getting search path");
    return CBaseAccessToken::Create({.name = folder.GetFileName(),
                                     .realFolder = std::move(path),
                                     .hasItemName = true,
                                     .hasFileData = true});
}

Ptr<IAccessToken> CContainerPortableDevice::CopyToTempFile(const IContainerItemAttributes& file,
                                                           IRunningStatus* cancel) const
{
    std::wstring objectId;
    ThrowIfFailed(m_device->GetObjectIdFromUniqueId(file.GetKey(), objectId, cancel),
                  L"Getting object id");
    std::wstring path;
    ThrowIfFailed(MakeTempFileName(file.GetFileName(), nullptr, path), L"Getting temp name");

    // The token comes first, so that after a failure the file is closed before it is deleted.
    Ptr<IAccessToken> token = CreateAccessToken(file.GetFileName(), path, false);
    Ptr<IFileStream> copy;
    ThrowIfFailed(TESSARY::CreateNewFileStream(copy), L"Creating temp stream");
    ThrowIfFailed(copy->Open(path, TRUE, TRUE, FALSE, TRUE, TRUE, FALSE),
                  L"Opening new file stream");

    CFileStreamWrapper destination(copy);
    ThrowIfFailed(m_device->CopyObjectData(objectId, &destination, cancel), L"Getting data stream");
    ThrowIfFailed(copy->Seek(0, SeekOrigin::kStart, nullptr), L"Seeking to start");
    ThrowIfFailed(copy->Close(), L"Closing temp stream");
    return token;
}

HRESULT CContainerPortableDevice::GetItemAttributes(const std::wstring& key,
                                                    Ptr<IContainerItemAttributes>& attributes)
{
    return Guarded(kSource, [&] {
        std::wstring objectId;
        ThrowIfFailed(m_device->GetObjectIdFromUniqueId(key, objectId, nullptr),
                      L"Getting local object id");
        const auto read = boost::make_shared<CPortableDeviceAttributes>();
        ThrowIfFailed(read->ReadDeviceObject(m_device, objectId, nullptr),
                      L"Loading attr for local id");
        attributes = read;
        return S_OK;
    });
}

HRESULT CContainerPortableDevice::GetAccessTokens(const ItemVector& items, IItemTokenList* tokens,
                                                  ITokenExtractParms* parms,
                                                  IWorkProgress* progress)
{
    return CollectAccessTokens(kSource, TokenLoop::kInterruptible, *this, items, tokens, parms,
                               progress);
}

HRESULT CreateDeviceContainer(const Ptr<CPortableDeviceWrapper>& device, const IMoniker* parent,
                              const std::wstring& objectId, const std::wstring& name,
                              const std::wstring& key, Ptr<IContainer>& container)
{
    return Guarded(CContainerPortableDevice::kSource, [&] {
        container = boost::make_shared<CContainerPortableDevice>(
            device, MakeDeviceMoniker(parent, name, key), objectId, name);
        return S_OK;
    });
}

}  // namespace pathmoor
