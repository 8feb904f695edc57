#include "support/scripted_interpreter.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace pathmoor::test {
namespace {

constexpr wchar_t kModuleFile[] = L"scripted.dll";

}  // namespace

CScriptedInterpreter::CScriptedInterpreter(Loading loading) : script(boost::make_shared<Script>())
{
    // On Windows, all test programs that run at one time share the registry.
    CLSID clsid{};
    EXPECT_EQ(CoCreateGuid(&clsid), S_OK);
    m_name = L"Pathmoor.Scripted" + std::to_wstring(clsid.Data1);
    if (loading == Loading::kByProgId) {
        RegisterClass(clsid);
    } else {
        m_module.Reset(LoadLibraryExW(kModuleFile, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR));
        TellModule(script);
    }
}

CScriptedInterpreter::~CScriptedInterpreter()
{
    script->onCall = nullptr;
    if (m_module) {
        TellModule(nullptr);
    } else {
        UnregisterProgId(m_name);
    }
}

void CScriptedInterpreter::RegisterClass(const CLSID& clsid)
{
    m_class.emplace(clsid, [this] { return CreateScriptedExtension(script); });
    EXPECT_EQ(RegisterProgId(m_name, clsid), S_OK);
}

void CScriptedInterpreter::TellModule(const Ptr<Script>& told) const
{
    ASSERT_TRUE(m_module) << "The scripted module is not built";
    auto* setScript = reinterpret_cast<void (*)()>(GetProcAddress(m_module.Get(), "SetScript"));
    reinterpret_cast<SetScriptFunction*>(setScript)(m_name.c_str(), told);
}

Ptr<TestDescriptor> CScriptedInterpreter::Register(IPathmoorLibData& library,
                                                   const std::wstring& extension) const
{
    auto descriptor = boost::make_shared<TestDescriptor>();
    descriptor->extension = extension;
    descriptor->name = m_name;
    descriptor->isComObject = !m_module;
    descriptor->libraryFile = m_module ? kModuleFile : L"";
    EXPECT_EQ(library.RegisterInterpreter(descriptor), S_OK);
    return descriptor;
}

}  // namespace pathmoor::test
