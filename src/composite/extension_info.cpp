#include "composite/extension_info.h"

#include "common/code_page.h"
#include "common/format.h"

namespace pathmoor {
namespace {

std::wstring TypeOf(const Ptr<IConfigInterpreter>& config)
{
    std::wstring type;
    if (config) {
        config->GetType(type);
    }
    return type;
}

bool Contains(std::wstring_view text, std::wstring_view part)
{
    return text.find(part) != std::wstring_view::npos;
}

InterpreterKind KindOf(std::wstring_view type)
{
    if (Contains(type, L"textconverter")) {
        return InterpreterKind::kTextConverter;
    }
    if (Contains(type, L"textinterpreter")) {
        return InterpreterKind::kTextInterpreter;
    }
    return Contains(type, L"defaultinterpreter") ? InterpreterKind::kDefaultInterpreter
                                                 : InterpreterKind::kOther;
}

}  // namespace

bool CExtensionInfo::IsPlainTextSearchable() const
{
    const auto config = ConfigInterpreterOf(*m_descriptor);
    return !config || config->IsPlainTextSearchable();
}

void CExtensionInfo::GetAnsiName(std::string& name) const
{
    std::wstring wide;
    GetName(wide);
    name = ToMultiByte(CP_ACP, wide);
}

InterpreterKind CExtensionInfo::GetKind() const
{
    return KindOf(TypeOf(ConfigInterpreterOf(*m_descriptor)));
}

HRESULT CExtensionInfo::GetProperty(const std::wstring& name, std::wstring& value) const
{
    return m_descriptor->GetProperty(name, value);
}

void CExtensionInfo::GetUniqueId(std::wstring& id) const
{
    id = MakeInterpreterUniqueId(*this);
}

InterpreterFilter CExtensionInfo::GetFilter()
{
    const CAutoLock lock(m_lock);
    if (!m_filterFetched) {
        m_descriptor->GetFilter(m_filter);
        m_filterFetched = true;
    }
    return m_filter;
}

Ptr<ICompositeInterpreter> CExtensionInfo::FindReusableInterpreter() const
{
    const CAutoLock lock(m_lock);
    const auto* cacheable = dynamic_cast<const ICacheableObject*>(m_cachedInterpreter.get());
    return cacheable && m_cachedInterpreter.unique() && cacheable->IsReusable()
               ? m_cachedInterpreter
               : nullptr;
}

void CExtensionInfo::KeepIfCacheable(Ptr<ICompositeInterpreter> interpreter)
{
    if (dynamic_cast<ICacheableObject*>(interpreter.get())) {
        // The earlier one leaves with the argument, and so closes its file after the lock is free.
        const CAutoLock lock(m_lock);
        m_cachedInterpreter.swap(interpreter);
    }
}

Ptr<IConfigInterpreter> ConfigInterpreterOf(const IInterpreterDescriptor& descriptor)
{
    Ptr<IConfigInterpreter> config;
    descriptor.GetConfigInterpreter(config);
    return config;
}

bool IsTextInterpreter(const Ptr<IConfigInterpreter>& config)
{
    if (!config) {
        return false;
    }
    const std::wstring type = TypeOf(config);
    const InterpreterKind kind = KindOf(type);
    return kind == InterpreterKind::kTextConverter || kind == InterpreterKind::kTextInterpreter ||
           Contains(type, L"ifilter") || config->IsTextOutput();
}

std::wstring MakeInterpreterUniqueId(const IDataInterpreterInfo& info)
{
    std::string name;
    info.GetAnsiName(name);
    const int32_t version = info.GetVersion();
    const auto kind = static_cast<int32_t>(info.GetKind());
    const std::string text = fmt::format("unique:{}+version:{}+type:{}", name, version, kind);
    return Crc32Hex(std::as_bytes(std::span(text)));
}

}  // namespace pathmoor
