#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace pathmoor {

/// Owns a file descriptor. Closing leaves `errno` as it was.
class CDescriptor {
public:
    CDescriptor() = default;
    explicit CDescriptor(int descriptor) : m_descriptor(descriptor) {}
    CDescriptor(CDescriptor&& other) noexcept : m_descriptor(other.Detach()) {}

    CDescriptor& operator=(CDescriptor other) noexcept
    {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }

    ~CDescriptor()
    {
        if (m_descriptor >= 0) {
            const int error = errno;
            close(m_descriptor);
            errno = error;
        }
    }

    explicit operator bool() const { return m_descriptor >= 0; }
    int Get() const { return m_descriptor; }

    /// Hands the descriptor over to the caller.
    int Detach() { return std::exchange(m_descriptor, -1); }

private:
    int m_descriptor = -1;
};

}  // namespace pathmoor
