#pragma once

// How a host describes an interpreter extension, which opens one kind of composite file. The
// library asks a descriptor on whichever thread opens such a file.

#include <functional>

#include "pathmoor/types.h"

namespace INTERNAL_IFC {

/// The file extension under which an interpreter serves files that have none.
constexpr wchar_t kNoExtension[] = L"|blank|";

/// The stored options of an interpreter.
class IConfigDataMgr {
public:
    virtual ~IConfigDataMgr() = default;
    virtual bool GetBool(const std::wstring& section, const std::wstring& key,
                         bool fallback) const = 0;
};

class IConfigInterpreter {
public:
    virtual ~IConfigInterpreter() = default;
    /// A type that contains "textconverter", "textinterpreter" or "ifilter" yields text.
    virtual void GetType(std::wstring& type) const = 0;
    /// Whether an interpreter of any other type yields text.
    virtual bool IsTextOutput() const = 0;
    /// Whether a file that does not open is searched as it is.
    virtual bool IsPlainTextSearchable() const = 0;
    /// The interpreter's whole XML element, for the extension. The library passes flags 0.
    virtual void GetXml(std::wstring& xml, int32_t flags) const = 0;
};

/// Decides by the location of a file's container whether an interpreter serves the file.
using InterpreterFilter = std::function<bool(std::wstring location)>;

class IInterpreterDescriptor {
public:
    virtual ~IInterpreterDescriptor() = default;
    /// The file extension that is served, without its dot, or `kNoExtension`.
    virtual void GetExtension(std::wstring& extension) const = 0;
    /// The ProgID, or the class name for the library's `VelCreateInstance`.
    virtual void GetName(std::wstring& name) const = 0;
    /// For the host's own use.
    virtual void GetDescription(std::wstring& description) const = 0;
    virtual bool IsComObject() const = 0;
    /// Takes precedence over `IsComObject`.
    virtual bool IsLibrary() const = 0;
    /// Called for each extension object, once it is configured.
    virtual void OnExtensionCreated() = 0;
    /// The library's name in the folder of the host's program. It is loaded in lower case.
    virtual void GetLibraryFile(std::wstring& file) const = 0;
    /// Without configuration data an extension gets no options, setup info or XML.
    virtual void GetConfigData(Ptr<IConfigDataMgr>& data) const = 0;
    /// May give null.
    virtual void GetConfigInterpreter(Ptr<IConfigInterpreter>& config) const = 0;
    virtual void GetSetupInfo(std::wstring& info) const = 0;
    /// For the host's own use.
    virtual HRESULT GetProperty(const std::wstring& name, std::wstring& value) const = 0;
    /// Asked once. An empty filter accepts every location.
    virtual void GetFilter(InterpreterFilter& filter) const = 0;
    virtual int32_t GetVersion() const = 0;
};

enum class InterpreterKind : int32_t {
    kOther = 0,
    kTextInterpreter = 1,
    kTextConverter = 2,
    kDefaultInterpreter = 3,
};

/// The state of a registered interpreter.
class IExtensionStatus {
public:
    virtual ~IExtensionStatus() = default;
    /// False once its extension has failed to load.
    virtual bool IsEnabled() const = 0;
    virtual bool IsPlainTextSearchable() const = 0;
};

/// The identity of a registered interpreter.
class IDataInterpreterInfo {
public:
    virtual ~IDataInterpreterInfo() = default;
    virtual void GetAnsiName(std::string& name) const = 0;
    virtual int32_t GetVersion() const = 0;
    virtual InterpreterKind GetKind() const = 0;
    virtual void GetName(std::wstring& name) const = 0;
    virtual HRESULT GetProperty(const std::wstring& name, std::wstring& value) const = 0;
    /// Eight hexadecimal digits that follow from name, version and kind.
    virtual void GetUniqueId(std::wstring& id) const = 0;
};

}  // namespace INTERNAL_IFC
