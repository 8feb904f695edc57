#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "composite/composite_interpreter.h"
#include "composite/extension_info.h"

namespace pathmoor {

/// The registered interpreters, one for each file extension, and the making of their extension
/// objects. Any number of threads may use it, but none while an interpreter is being registered.
class CExtensionFactory {
public:
    using Candidates = std::vector<Ptr<CExtensionInfo>>;

    virtual ~CExtensionFactory() = default;

    /// Takes the place of an earlier interpreter for the same file extension.
    HRESULT RegisterInterpreter(const Ptr<IInterpreterDescriptor>& descriptor);

    /// The descriptor for the file's extension, whatever its filter says; null when there is none.
    Ptr<IInterpreterDescriptor> FindInterpreterForFile(const std::wstring& path) const;

    /// Counts the file's interpreters, disabled ones too, whose filter accepts `location`, and
    /// appends them to `candidates` unless that is null.
    int FindInterpreterCandidates(const std::wstring& path, const std::wstring& location,
                                  Candidates* candidates) const;

    /// A new, configured interpreter; none, with S_OK, for a disabled entry. A failure disables
    /// the entry.
    static HRESULT CreateExtension(CExtensionInfo& entry, Ptr<ICompositeInterpreter>& interpreter);

private:
    Ptr<CExtensionInfo> FindEntry(const std::wstring& path) const;

    std::unordered_map<std::wstring, Ptr<CExtensionInfo>> m_registry;
};

}  // namespace pathmoor
