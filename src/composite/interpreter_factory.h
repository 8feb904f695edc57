#pragma once

#include "composite/extension_factory.h"
#include "pathmoor/container.h"

namespace pathmoor {

/// Opens composite files through the registered interpreters, and answers what is asked about them.
class CCompositeInterpreterFactory final : public CExtensionFactory {
public:
    CCompositeInterpreterFactory();

    /// Gives the root folder of the file that `entry` names in `parent`; null, with S_OK, when no
    /// enabled interpreter serves it. `attributes` and `progress` may be null, and `progress` is
    /// not kept beyond the call.
    HRESULT OpenContainerWithInterpreter(Ptr<IContainer>& container,
                                         const Ptr<IMonikerEntry>& entry,
                                         const Ptr<IContainerItemAttributes>& attributes,
                                         Ptr<IContainer> parent, IWorkProgress* progress) const;

    bool HasTextInterpreter(const std::wstring& path) const;
    bool IsTextSearchable(const std::wstring& path) const;

private:
    /// Null for a file without an interpreter, and for an interpreter without a configuration.
    Ptr<IConfigInterpreter> FindConfig(const std::wstring& path) const;
};

}  // namespace pathmoor
