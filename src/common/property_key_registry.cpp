#include "common/property_key_registry.h"

#include "common/process_wide.h"

namespace pathmoor {

size_t CPropertyKeyRegistry::Hash::operator()(const PROPERTYKEY& key) const
{
    constexpr size_t kBothHalves = 0x10001;
    const std::hash<uint64_t> hash;
    return hash(key.fmtid.Data4[0]) ^ key.fmtid.Data2 * kBothHalves ^ key.fmtid.Data1 ^
           hash(key.pid);
}

bool CPropertyKeyRegistry::Equal::operator()(const PROPERTYKEY& a, const PROPERTYKEY& b) const
{
    return a.pid == b.pid && a.fmtid == b.fmtid;
}

int32_t CPropertyKeyRegistry::GetId(const PROPERTYKEY& key)
{
    constexpr int32_t kFirstId = 0x10001;
    const CAutoLock lock(m_lock);
    return m_ids.try_emplace(key, kFirstId + static_cast<int32_t>(m_ids.size())).first->second;
}

int32_t GetPropertyKeyId(const PROPERTYKEY& key)
{
    return GetPropertyKeyRegistry().GetId(key);
}

}  // namespace pathmoor
