#pragma once

#include <unordered_map>

#include "pathmoor/lock.h"
#include "platform/ole.h"

namespace pathmoor {

/// Gives each property key a value id of its own, above the fixed ids.
class CPropertyKeyRegistry {
public:
    /// Registers the key on first sight.
    int32_t GetId(const PROPERTYKEY& key);

private:
    struct Hash {
        size_t operator()(const PROPERTYKEY& key) const;
    };
    struct Equal {
        bool operator()(const PROPERTYKEY& a, const PROPERTYKEY& b) const;
    };

    CQVCriticalSection m_lock;  ///< No other lock is taken inside it.
    std::unordered_map<PROPERTYKEY, int32_t, Hash, Equal> m_ids;  ///< Guarded by m_lock.
};

/// The key's id in the process-wide registry.
int32_t GetPropertyKeyId(const PROPERTYKEY& key);

}  // namespace pathmoor
