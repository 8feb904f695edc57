#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "composite/composite_interpreter.h"
#include "composite/extension_info.h"
#include "pathmoor/extension.h"

namespace pathmoor {

/// The registered interpreters, one for each file extension, and the making of their extension
/// objects. Any number of threads may use it, but none while an interpreter is being registered.
class CExtensionFactory {
public:
    using Candidates = std::vector<Ptr<CExtensionInfo>>;
    /// Wraps a configured extension into an interpreter.
    using Maker = Ptr<ICompositeInterpreter> (*)(const ComPtr<IExtCompositeInterpreter>& extension);

    explicit CExtensionFactory(Maker maker) : m_maker(maker) {}
    virtual ~CExtensionFactory() = default;

    /// Takes the place of an earlier interpreter for the same file extension.
    HRESULT RegisterInterpreter(const Ptr<IInterpreterDescriptor>& descriptor);

    /// The descriptor for the file's extension, whatever its filter says; null when there is none.
    Ptr<IInterpreterDescriptor> FindInterpreterForFile(const std::wstring& path) const;

    /// Counts the file's interpreters, disabled ones too, whose filter accepts `location`, and
    /// appends them to `candidates` unless that is null.
    int FindInterpreterCandidates(const std::wstring& path, const std::wstring& location,
                                  Candidates* candidates) const;

    /// The entry's reusable interpreter, or a new one; none, with S_OK, for a disabled entry. A
    /// failure disables the entry.
    HRESULT CreateExtension(CExtensionInfo& entry, Ptr<ICompositeInterpreter>& interpreter) const;

private:
    Ptr<CExtensionInfo> FindEntry(const std::wstring& path) const;

    const Maker m_maker;
    std::unordered_map<std::wstring, Ptr<CExtensionInfo>> m_registry;
};

}  // namespace pathmoor
