#pragma once

#include <array>
#include <cstddef>

#include "platform/win32.h"

namespace pathmoor {

/// The slots into which a COM enumerator writes one batch. It frees what they hold by `Traits`.
template <class Traits, size_t kSlots>
class COutBatch {
public:
    using Type = typename Traits::Type;
    using Slots = std::array<Type, kSlots>;

    COutBatch() = default;
    COutBatch(const COutBatch&) = delete;
    COutBatch& operator=(const COutBatch&) = delete;
    ~COutBatch() { Clear(); }

    /// Replaces the batch by `next(slots, count)`, and returns its result.
    template <class Next>
    HRESULT Fetch(Next next)
    {
        Clear();
        return next(m_slots, m_count);
    }

    bool IsEmpty() const { return m_count == 0; }
    const Type* begin() const { return m_slots.data(); }
    const Type* end() const { return m_slots.data() + m_count; }

private:
    void Clear()
    {
        for (const Type value : *this) {
            Traits::Free(value);
        }
        m_count = 0;
    }

    Slots m_slots{};
    ULONG m_count = 0;
};

}  // namespace pathmoor
