#pragma once

#include <functional>

#include "platform/com_ptr.h"

namespace pathmoor::test {

/// Registers a COM class for as long as it lives, ahead of any that the system has.
class CScopedClass {
public:
    /// `make` runs on the thread that asks for an object.
    CScopedClass(const CLSID& clsid, std::function<ComPtr<IUnknown>()> make);
    CScopedClass(const CScopedClass&) = delete;
    CScopedClass& operator=(const CScopedClass&) = delete;
    ~CScopedClass();

private:
    /// A class object serves the apartment that registered it, and content threads are in this one.
    CComApartment m_apartment;
    DWORD m_cookie = 0;
};

}  // namespace pathmoor::test
