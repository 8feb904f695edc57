/*
 * Lets a test supply the objects that COM creates for a class id. Registration puts a factory
 * around the given function, each activation calls that function and asks the new object for the
 * wanted interface, and the cookie ends the registration on destruction.
 */
#include "support/scoped_class.h"

#include <gtest/gtest.h>

#include "platform/com_object.h"

namespace pathmoor::test {
namespace {

class CClassFactory final : public CComObject<IClassFactory> {
public:
    explicit CClassFactory(std::function<ComPtr<IUnknown>()> make) : m_make(std::move(make)) {}

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* /*outer*/, const IID& iid,
                                             void** object) override
    {
        // The returned pointer lives until this statement ends, so a failed query destroys the new
        // object here.
        return m_make()->QueryInterface(iid, object);
    }

    HRESULT STDMETHODCALLTYPE LockServer(BOOL /*lock*/) override { return S_OK; }

private:
    std::function<ComPtr<IUnknown>()> m_make;
};

}  // namespace

CScopedClass::CScopedClass(const CLSID& clsid, std::function<ComPtr<IUnknown>()> make)
{
    EXPECT_EQ(CoRegisterClassObject(clsid, MakeCom<CClassFactory>(std::move(make)).Get(),
                                    CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie),
              S_OK);
}

CScopedClass::~CScopedClass()
{
    CoRevokeClassObject(m_cookie);
}

}  // namespace pathmoor::test
