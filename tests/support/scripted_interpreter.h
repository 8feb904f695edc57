#pragma once

#include <optional>

#include "pathmoor/library.h"
#include "support/scoped_class.h"
#include "support/scripted_extension.h"
#include "support/test_descriptor.h"

namespace pathmoor::test {

enum class Loading { kByProgId, kFromLibrary };

/// Lets the library make extension objects for one script, for as long as it lives. A program that
/// loads them from the library depends on `scripted_module`; one that offers progress, on `Ambrel`.
class CScriptedInterpreter {
public:
    explicit CScriptedInterpreter(Loading loading = Loading::kByProgId);
    CScriptedInterpreter(const CScriptedInterpreter&) = delete;
    CScriptedInterpreter& operator=(const CScriptedInterpreter&) = delete;
    /// Takes the script's hook away, since extension objects may live on.
    ~CScriptedInterpreter();

    /// Registers the script for a file extension. The descriptor may still be changed.
    Ptr<TestDescriptor> Register(IPathmoorLibData& library, const std::wstring& extension) const;

    const Ptr<Script> script;

private:
    void RegisterClass(const CLSID& clsid);
    void TellModule(const Ptr<Script>& told) const;

    CComApartment m_apartment;
    std::wstring m_name;
    std::optional<CScopedClass> m_class;  ///< Empty when the extension is loaded from the library.
    ModuleHandle m_module;                ///< Empty when the extension is found by ProgID.
};

}  // namespace pathmoor::test
