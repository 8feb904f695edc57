#pragma once

#include <atomic>
#include <string>
#include <utility>

#include "pathmoor/interpreter.h"
#include "pathmoor/lock.h"

namespace pathmoor {

/// One registered interpreter. Any thread may use it.
class CExtensionInfo final : public IExtensionStatus, public IDataInterpreterInfo {
public:
    /// `key` is the file extension that is served, in lower case.
    CExtensionInfo(std::wstring key, Ptr<IInterpreterDescriptor> descriptor)
        : m_key(std::move(key)), m_descriptor(std::move(descriptor))
    {}

    bool IsEnabled() const override { return m_enabled; }
    bool IsPlainTextSearchable() const override;

    void GetAnsiName(std::string& name) const override;
    int32_t GetVersion() const override { return m_descriptor->GetVersion(); }
    InterpreterKind GetKind() const override;
    void GetName(std::wstring& name) const override { m_descriptor->GetName(name); }
    HRESULT GetProperty(const std::wstring& name, std::wstring& value) const override;
    void GetUniqueId(std::wstring& id) const override;

    const std::wstring& GetKey() const { return m_key; }
    const Ptr<IInterpreterDescriptor>& GetDescriptor() const { return m_descriptor; }
    /// A copy of the filter, for which the descriptor is asked only once.
    InterpreterFilter GetFilter();
    void Disable() { m_enabled = false; }

private:
    const std::wstring m_key;
    const Ptr<IInterpreterDescriptor> m_descriptor;
    std::atomic<bool> m_enabled = true;

    CQVCriticalSection m_filterLock;
    bool m_filterFetched = false;  ///< Guarded by m_filterLock.
    InterpreterFilter m_filter;    ///< Guarded by m_filterLock.
};

/// The descriptor's configuration interpreter; null when it has none.
Ptr<IConfigInterpreter> ConfigInterpreterOf(const IInterpreterDescriptor& descriptor);

/// Whether an interpreter with that configuration yields text. False for null.
bool IsTextInterpreter(const Ptr<IConfigInterpreter>& config);

std::wstring MakeInterpreterUniqueId(const IDataInterpreterInfo& info);

}  // namespace pathmoor
