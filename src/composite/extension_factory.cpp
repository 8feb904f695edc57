#include "composite/extension_factory.h"

#include <boost/make_shared.hpp>

#include "common/format.h"
#include "common/guard.h"
#include "common/paths.h"
#include "composite/extension_setup.h"
#include "composite/library_mgr.h"
#include "platform/text.h"

namespace pathmoor {
namespace {

std::wstring NameOf(const IInterpreterDescriptor& descriptor)
{
    std::wstring name;
    descriptor.GetName(name);
    return name;
}

HRESULT CreateByProgId(const std::wstring& progId, ComPtr<IUnknown>& object)
{
    CLSID clsid{};
    const HRESULT hr = CLSIDFromProgID(progId.c_str(), &clsid);
    return FAILED(hr) ? hr : object.CreateInstance(clsid);
}

ComPtr<IExtCompositeInterpreter> CreateObject(const IInterpreterDescriptor& descriptor)
{
    ComPtr<IUnknown> object;
    if (descriptor.IsLibrary()) {
        std::wstring file;
        descriptor.GetLibraryFile(file);
        ThrowIfFailed(GetLibraryMgr().CreateExtension(file, NameOf(descriptor), object),
                      L"Creating Extension using library");
    } else if (descriptor.IsComObject()) {
        ThrowIfFailed(CreateByProgId(NameOf(descriptor), object), L"Creating Extension using COM");
    }
    ComPtr<IExtCompositeInterpreter> extension;
    ThrowIfFailed(object ? object.Query(extension) : E_FAIL, L"Querying for extension ifc");
    return extension;
}

}  // namespace

HRESULT CExtensionFactory::RegisterInterpreter(const Ptr<IInterpreterDescriptor>& descriptor)
{
    std::wstring extension;
    descriptor->GetExtension(extension);
    const std::wstring key = ToLower(std::move(extension));
    m_registry.insert_or_assign(key, boost::make_shared<CExtensionInfo>(key, descriptor));
    return S_OK;
}

Ptr<CExtensionInfo> CExtensionFactory::FindEntry(const std::wstring& path) const
{
    // Every listed file comes by here, and many hosts register nothing.
    if (m_registry.empty()) {
        return nullptr;
    }
    const auto found = m_registry.find(GetExtension(path, kNoExtension));
    return found == m_registry.end() ? nullptr : found->second;
}

Ptr<IInterpreterDescriptor> CExtensionFactory::FindInterpreterForFile(
    const std::wstring& path) const
{
    const auto entry = FindEntry(path);
    return entry ? entry->GetDescriptor() : nullptr;
}

int CExtensionFactory::FindInterpreterCandidates(const std::wstring& path,
                                                 const std::wstring& location,
                                                 Candidates* candidates) const
{
    const auto entry = FindEntry(path);
    if (!entry) {
        return 0;
    }
    if (const InterpreterFilter filter = entry->GetFilter(); filter && !filter(location)) {
        return 0;
    }
    if (candidates) {
        candidates->push_back(entry);
    }
    return 1;
}

HRESULT CExtensionFactory::CreateExtension(CExtensionInfo& entry,
                                           Ptr<ICompositeInterpreter>& interpreter) const
{
    if (!entry.IsEnabled()) {
        return S_OK;
    }
    IInterpreterDescriptor& descriptor = *entry.GetDescriptor();
    const HRESULT hr = Guarded(L"common/extensionfactory", [&] {
        interpreter = entry.FindReusableInterpreter();
        if (!interpreter) {
            const auto extension = CreateObject(descriptor);
            SetUpExtension(extension, descriptor);
            descriptor.OnExtensionCreated();
            interpreter = m_maker(extension);
            entry.KeepIfCacheable(interpreter);
        }
        return S_OK;
    });
    if (FAILED(hr)) {
        LogErrorMessage(
            hr,
            FormatString(L"Extension {} (*.{}) could not be loaded. Ignoring for rest of session.",
                         NameOf(descriptor), entry.GetKey()));
        entry.Disable();
    }
    return hr;
}

}  // namespace pathmoor
