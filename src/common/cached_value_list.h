#pragma once

#include <map>

#include <boost/any.hpp>

#include "common/item_mutex.h"
#include "pathmoor/file_item.h"
#include "pathmoor/item_cache.h"

namespace pathmoor {

/// The fixed id under which an item keeps its object of that type.
template <class T>
constexpr int32_t CachedValueIdOf()
{
    if constexpr (std::is_same_v<T, ICachedFileList>) {
        return CachedValueId::kCachedFileList;
    } else if constexpr (std::is_same_v<T, IContainerItem>) {
        return CachedValueId::kParentItem;
    } else if constexpr (std::is_same_v<T, IAccessToken>) {
        return CachedValueId::kAccessToken;
    } else if constexpr (std::is_same_v<T, ILineList>) {
        return CachedValueId::kLineList;
    } else {
        static_assert(std::is_same_v<T, ISearchContentStats>);
        return CachedValueId::kContentStats;
    }
}

/// The values of one item. Every operation takes the item's lock.
class CCachedValueList final : public ICachedValueList {
public:
    /// `mutex` is that of the item that owns the list.
    explicit CCachedValueList(const CItemMutex& mutex) : m_mutex(mutex) {}

    void SetPropertyString(const PROPERTYKEY& key, const std::wstring& value) override;
    void SetString(int32_t id, const std::wstring& value) override { Set(id, value); }
    void SetPropertyInt64(const PROPERTYKEY& key, const int64_t& value) override;
    void SetInt64(int32_t id, const int64_t& value) override { Set(id, value); }
    void SetInterface(int32_t id, const Ptr<IUnknownIfc>& value) override { Set(id, value); }
    bool GetPropertyString(const PROPERTYKEY& key, std::wstring* value) const override;
    bool GetString(int32_t id, std::wstring* value) const override { return Get(id, value); }
    bool GetPropertyInt64(const PROPERTYKEY& key, int64_t* value) const override;
    bool GetInt64(int32_t id, int64_t* value) const override { return Get(id, value); }
    bool GetInterface(int32_t id, Ptr<IUnknownIfc>* value) const override { return Get(id, value); }

    template <class T>
    void SetValue(const Ptr<T>& value)
    {
        Set(CachedValueIdOf<T>(), value);
    }

    /// Null when there is none.
    template <class T>
    Ptr<T> GetValue() const
    {
        Ptr<T> value;
        Get(CachedValueIdOf<T>(), &value);
        return value;
    }

private:
    void Set(int32_t id, boost::any value);

    template <class T>
    bool Get(int32_t id, T* value) const
    {
        const CItemLock lock(m_mutex);
        const auto entry = m_values.find(id);
        if (entry != m_values.end() && value) {
            *value = boost::any_cast<const T&>(entry->second);
        }
        return entry != m_values.end();
    }

    const CItemMutex& m_mutex;
    std::map<int32_t, boost::any> m_values;  ///< Guarded by m_mutex.
};

}  // namespace pathmoor
