#pragma once

#include <atomic>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/com_ptr.h"

namespace pathmoor {

/// IUnknown for a class that implements the given interfaces. Make objects with `MakeCom`.
template <class First, class... Others>
class CComObject : public First, public Others... {
public:
    CComObject() = default;
    CComObject(const CComObject&) = delete;
    CComObject& operator=(const CComObject&) = delete;
    virtual ~CComObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(const IID& iid, void** object) override
    {
        if (!object) {
            return E_POINTER;
        }
        *object = iid == IID_IUnknown ? static_cast<First*>(this) : FindInterface(iid);
        if (!*object) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }

    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    /// Null when the interface is not offered. Override it to hide an interface, or to offer the
    /// base of a listed one.
    virtual void* FindInterface(const IID& iid)
    {
        void* found = nullptr;
        static_cast<void>(Match<First>(iid, found) || (Match<Others>(iid, found) || ...));
        return found;
    }

private:
    template <class Interface>
    bool Match(const IID& iid, void*& found)
    {
        found = iid == IidOf<Interface>() ? static_cast<Interface*>(this) : nullptr;
        return found != nullptr;
    }

    std::atomic<ULONG> m_references = 1;
};

template <class T, class... Args>
ComPtr<T> MakeCom(Args&&... args)
{
    return ComPtr<T>::Adopt(new T(std::forward<Args>(args)...));
}

/// Runs the body of a COM method, out of which no exception may pass.
template <class Body>
HRESULT ComBoundary(Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace pathmoor
