#pragma once

#include <mutex>
#include <utility>
#include <vector>

namespace pathmoor::test {

/// What a test saw, in order. Any thread may add to it.
template <class T>
class Recorded {
public:
    void Add(T value)
    {
        const std::lock_guard lock(m_mutex);
        m_values.push_back(std::move(value));
    }

    std::vector<T> Get() const
    {
        const std::lock_guard lock(m_mutex);
        return m_values;
    }

    /// Returns the values and forgets them.
    std::vector<T> Take()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_values, {});
    }

private:
    mutable std::mutex m_mutex;
    std::vector<T> m_values;  ///< Guarded by m_mutex.
};

}  // namespace pathmoor::test
