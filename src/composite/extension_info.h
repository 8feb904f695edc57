#pragma once

#include <atomic>
#include <string>
#include <utility>

#include "composite/composite_interpreter.h"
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

    /// The kept interpreter, if nobody else holds it and it can serve again; otherwise null.
    Ptr<ICompositeInterpreter> FindReusableInterpreter() const;
    /// Keeps an interpreter that offers `ICacheableObject`, in the place of an earlier one.
    void KeepIfCacheable(Ptr<ICompositeInterpreter> interpreter);

private:
    const std::wstring m_key;
    const Ptr<IInterpreterDescriptor> m_descriptor;
    std::atomic<bool> m_enabled = true;

    mutable CQVCriticalSection m_lock;  ///< Guards the fields below.
    bool m_filterFetched = false;
    InterpreterFilter m_filter;
    Ptr<ICompositeInterpreter> m_cachedInterpreter;
};

/// The descriptor's configuration interpreter; null when it has none.
Ptr<IConfigInterpreter> ConfigInterpreterOf(const IInterpreterDescriptor& descriptor);

/// Whether an interpreter with that configuration yields text. False for null.
bool IsTextInterpreter(const Ptr<IConfigInterpreter>& config);

std::wstring MakeInterpreterUniqueId(const IDataInterpreterInfo& info);

}  // namespace pathmoor
