#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/handle.h"
#include "platform/ole.h"

namespace pathmoor {

/// The id of a COM interface, for those named with PATHMOOR_INTERFACE_ID.
template <class Interface>
const IID& IidOf() = delete;

}  // namespace pathmoor

/// Ties `IName` to `IID_IName`. Stands at global scope.
#define PATHMOOR_INTERFACE_ID(Interface)           \
    template <>                                    \
    inline const IID& pathmoor::IidOf<Interface>() \
    {                                              \
        return IID_##Interface;                    \
    }

PATHMOOR_INTERFACE_ID(IUnknown)
PATHMOOR_INTERFACE_ID(IClassFactory)
PATHMOOR_INTERFACE_ID(IErrorInfo)
PATHMOOR_INTERFACE_ID(ISequentialStream)
PATHMOOR_INTERFACE_ID(IStream)

namespace pathmoor {

template <class T>
struct ComReferenceTraits : NullableTraits<T*> {
    static void Free(T* object) { object->Release(); }
};

/// One reference to a COM object.
template <class T>
class ComPtr : public Owned<ComReferenceTraits<T>> {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    ComPtr(const ComPtr& other) : ComPtr(other.Get()) {}
    ComPtr(ComPtr&&) noexcept = default;
    ~ComPtr() = default;

    /// Takes a reference of its own.
    explicit ComPtr(T* object) : Owned<ComReferenceTraits<T>>(object)
    {
        if (object) {
            object->AddRef();
        }
    }

    template <class Derived, class = std::enable_if_t<std::is_convertible_v<Derived*, T*>>>
    ComPtr(const ComPtr<Derived>& other) : ComPtr(other.Get())
    {}

    /// Takes over the caller's reference.
    static ComPtr Adopt(T* object)
    {
        ComPtr adopted;
        adopted.Reset(object);
        return adopted;
    }

    ComPtr& operator=(ComPtr other) noexcept
    {
        this->Reset(other.Detach());
        return *this;
    }

    T* operator->() const { return this->Get(); }
    T& operator*() const { return *this->Get(); }

    /// `Put` for calls that take an interface id and an untyped out argument.
    void** PutVoid() { return reinterpret_cast<void**>(this->Put()); }

    template <class Other>
    HRESULT Query(ComPtr<Other>& other) const
    {
        return this->Get()->QueryInterface(IidOf<Other>(), other.PutVoid());
    }

    /// An optional interface of the object; empty when it is not offered.
    template <class Other>
    ComPtr<Other> As() const
    {
        ComPtr<Other> other;
        Query(other);
        return other;
    }

    HRESULT CreateInstance(const CLSID& clsid, DWORD context = CLSCTX_INPROC_SERVER)
    {
        return CoCreateInstance(clsid, nullptr, context, IidOf<T>(), PutVoid());
    }
};

/// Keeps the calling thread in the multithreaded apartment. A thread that already is in another
/// apartment stays there.
class CComApartment {
public:
    CComApartment() : m_entered(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    CComApartment(const CComApartment&) = delete;
    CComApartment& operator=(const CComApartment&) = delete;

    ~CComApartment()
    {
        if (m_entered) {
            CoUninitialize();
        }
    }

private:
    bool m_entered;
};

}  // namespace pathmoor
