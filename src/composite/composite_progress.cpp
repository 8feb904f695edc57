#include "composite/composite_progress.h"

#include "common/guard.h"
#include "composite/library_mgr.h"

namespace pathmoor {

IWorkProgress* CCompositeProgress::GetCurrentObserver() const
{
    return m_extractionObserver ? m_extractionObserver : m_defaultObserver;
}

bool CCompositeProgress::IsCancelled()
{
    IWorkProgress* observer = GetCurrentObserver();
    return observer && observer->IsCancelled();
}

void CCompositeProgress::SetProgress(int64_t done, int64_t total, const wchar_t* text)
{
    if (IWorkProgress* observer = GetCurrentObserver()) {
        observer->SetProgress(done, total, text);
    }
}

void CCompositeProgress::ReportStatus(uint32_t kind, int64_t value, const wchar_t* text)
{
    if (IWorkProgress* observer = GetCurrentObserver()) {
        observer->ReportStatus(kind, value, text);
    }
}

void CCompositeProgress::CreateChild(Ptr<IWorkProgress>& child, int64_t index, int64_t count,
                                     const wchar_t* text)
{
    child.reset();
    if (IWorkProgress* observer = GetCurrentObserver()) {
        observer->CreateChild(child, index, count, text);
    }
}

void CCompositeProgress::CreateChildEx(Ptr<IWorkProgress>& child, int64_t done, int64_t total,
                                       int64_t size, const wchar_t* text)
{
    child.reset();
    if (IWorkProgress* observer = GetCurrentObserver()) {
        observer->CreateChildEx(child, done, total, size, text);
    }
}

HRESULT GetProgressBridge(IWorkProgress* progress, ComPtr<IExtProgressBridge>& bridge)
{
    return Guarded(L"common/ExtensionHelper", [&] {
        auto* create = GetLibraryMgr().GetExport<CreateProgressBridgeFunction>(
            L"Ambrel.dll", "CreateProgressBridge",
            L"Getting proc address for CreateProgressBridge");
        ComPtr<IUnknown> object;
        ThrowIfFailed(create(progress, object.Put()),
                      L"Creating progress bridge directly from library");
        return ThrowIfFailed(object.Query(bridge), L"Querying for prog ifc");
    });
}

}  // namespace pathmoor
