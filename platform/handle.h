#pragma once

#include <utility>

#include "platform/win32.h"

namespace pathmoor {

/// The sole owner of one system resource. `Traits` gives its `Type`, the value `None()` that stands
/// for no resource, and `Free`.
template <class Traits>
class Owned {
public:
    using Type = typename Traits::Type;

    Owned() = default;
    explicit Owned(Type value) : m_value(value) {}
    Owned(Owned&& other) noexcept : m_value(other.Detach()) {}
    ~Owned() { Reset(); }

    Owned& operator=(Owned&& other) noexcept
    {
        Reset(other.Detach());
        return *this;
    }

    explicit operator bool() const { return m_value != Traits::None(); }
    Type Get() const { return m_value; }

    /// Frees what is held and gives the address for a call's out argument.
    Type* Put()
    {
        Reset();
        return &m_value;
    }

    /// Gives up ownership.
    [[nodiscard]] Type Detach() { return std::exchange(m_value, Traits::None()); }

    void Reset(Type value = Traits::None())
    {
        if (Type old = std::exchange(m_value, value); old != Traits::None()) {
            Traits::Free(old);
        }
    }

    /// Frees the resource now, for callers that need to know whether that worked.
    [[nodiscard]] bool Close() { return !*this || Traits::Free(Detach()); }

private:
    Type m_value = Traits::None();
};

/// The base of the traits of resources that are absent when null.
template <class T>
struct NullableTraits {
    using Type = T;
    static Type None() { return nullptr; }
};

struct FileHandleTraits {
    using Type = HANDLE;
    static Type None() { return INVALID_HANDLE_VALUE; }
    static bool Free(Type file) { return CloseHandle(file) != FALSE; }
};

struct FindHandleTraits : FileHandleTraits {
    static bool Free(Type find) { return FindClose(find) != FALSE; }
};

struct ModuleHandleTraits : NullableTraits<HMODULE> {
    static bool Free(Type module) { return FreeLibrary(module) != FALSE; }
};

using FileHandle = Owned<FileHandleTraits>;
using FindHandle = Owned<FindHandleTraits>;
using ModuleHandle = Owned<ModuleHandleTraits>;

}  // namespace pathmoor
