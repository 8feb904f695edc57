#pragma once

// What a host can keep with a file item. Any thread may call these: the item's lock guards them.

#include "pathmoor/types.h"
#include "platform/ole.h"

namespace INTERNAL_IFC {

/// The ids that have a meaning in every value list. All but the last are the library's.
namespace CachedValueId {

constexpr int32_t kCachedFileList = 1;
constexpr int32_t kParentItem = 2;
constexpr int32_t kAccessToken = 3;
constexpr int32_t kLineList = 4;
constexpr int32_t kContentStats = 5;
/// A number that the host may set, by which an item without a line list is sorted.
constexpr int32_t kHitCount = 6;

}  // namespace CachedValueId

/// Values by id or by property key. A getter answers whether there is a value, and copies it when
/// `value` is not null; it throws `boost::bad_any_cast` for a value of another type.
class ICachedValueList {
public:
    virtual ~ICachedValueList() = default;
    virtual void SetPropertyString(const PROPERTYKEY& key, const std::wstring& value) = 0;
    virtual void SetString(int32_t id, const std::wstring& value) = 0;
    virtual void SetPropertyInt64(const PROPERTYKEY& key, const int64_t& value) = 0;
    virtual void SetInt64(int32_t id, const int64_t& value) = 0;
    virtual void SetInterface(int32_t id, const Ptr<IUnknownIfc>& value) = 0;
    virtual bool GetPropertyString(const PROPERTYKEY& key, std::wstring* value) const = 0;
    virtual bool GetString(int32_t id, std::wstring* value) const = 0;
    virtual bool GetPropertyInt64(const PROPERTYKEY& key, int64_t* value) const = 0;
    virtual bool GetInt64(int32_t id, int64_t* value) const = 0;
    virtual bool GetInterface(int32_t id, Ptr<IUnknownIfc>* value) const = 0;
};

/// A temporary file of the host's.
class ICachedTempFile {
public:
    virtual ~ICachedTempFile() = default;
    virtual std::wstring GetPath() const = 0;
    virtual int64_t GetSize() const = 0;
};

/// Stands for a file that the host's store has taken.
class ITempCacheHandle {
public:
    virtual ~ITempCacheHandle() = default;
    virtual HRESULT RestoreFile(Ptr<ICachedTempFile>& file) = 0;
};

/// The host's store of temporary files. It is called without the item's lock.
class ITempCacheStore {
public:
    virtual ~ITempCacheStore() = default;
    virtual HRESULT StoreFile(const uint64_t* itemSerial, uint32_t id, const std::wstring& path,
                              Ptr<ITempCacheHandle>& handle) = 0;
};

/// The temporary files of one item. Once there is a store, those under 50 MiB go into it.
class ICachedFileList {
public:
    virtual ~ICachedFileList() = default;
    virtual HRESULT AddItem(uint32_t id, const Ptr<ICachedTempFile>& file) = 0;
    /// The first file added under the id. Leaves `file` alone when there is none.
    virtual HRESULT RestoreItem(uint32_t id, Ptr<ICachedTempFile>& file) = 0;
    virtual HRESULT SetCacheStore(const Ptr<ITempCacheStore>& store) = 0;
};

/// Both lists are made on first use, and belong to the item.
class IContainerItemCache {
public:
    virtual ~IContainerItemCache() = default;
    virtual ICachedValueList* GetValueCache() = 0;
    virtual ICachedFileList* GetCachedFileList() = 0;
    virtual bool HasCachedFileList() const = 0;
};

}  // namespace INTERNAL_IFC
