#include "common/cached_value_list.h"

#include "common/property_key_registry.h"

namespace pathmoor {

void CCachedValueList::SetPropertyString(const PROPERTYKEY& key, const std::wstring& value)
{
    Set(GetPropertyKeyId(key), value);
}

void CCachedValueList::SetPropertyInt64(const PROPERTYKEY& key, const int64_t& value)
{
    Set(GetPropertyKeyId(key), value);
}

bool CCachedValueList::GetPropertyString(const PROPERTYKEY& key, std::wstring* value) const
{
    return Get(GetPropertyKeyId(key), value);
}

bool CCachedValueList::GetPropertyInt64(const PROPERTYKEY& key, int64_t* value) const
{
    return Get(GetPropertyKeyId(key), value);
}

// The old value leaves with the argument, after the lock: a token's end deletes a file and may take
// the lock of a composite file, and the item's lock may be the one that all items share.
void CCachedValueList::Set(int32_t id, boost::any value)
{
    const CItemLock lock(m_mutex);
    m_values[id].swap(value);
}

}  // namespace pathmoor
