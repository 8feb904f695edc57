#pragma once

#include "pathmoor/extension.h"

namespace pathmoor {

/// The one progress that an extension knows. It forwards to the observer of the running extraction,
/// else to the default observer; without either it drops reports and is never cancelled. Observers
/// are not owned, and are switched under the composite's lock.
class CCompositeProgress final : public IWorkProgress, public SharedProgress {
public:
    /// Makes a progress, which may be null, the observer for the length of one extraction.
    class CExtraction {
    public:
        CExtraction(CCompositeProgress& progress, IWorkProgress* observer) : m_progress(progress)
        {
            progress.m_extractionObserver = observer;
        }

        CExtraction(const CExtraction&) = delete;
        CExtraction& operator=(const CExtraction&) = delete;
        ~CExtraction() { m_progress.m_extractionObserver = nullptr; }

    private:
        CCompositeProgress& m_progress;
    };

    void SetDefaultObserver(IWorkProgress* observer) { m_defaultObserver = observer; }

    bool IsCancelled() override;
    void SetProgress(int64_t done, int64_t total, const wchar_t* text) override;
    void ReportStatus(uint32_t kind, int64_t value, const wchar_t* text) override;
    void CreateChild(Ptr<IWorkProgress>& child, int64_t index, int64_t count,
                     const wchar_t* text) override;
    void CreateChildEx(Ptr<IWorkProgress>& child, int64_t done, int64_t total, int64_t size,
                       const wchar_t* text) override;

private:
    IWorkProgress* GetCurrentObserver() const;

    IWorkProgress* m_defaultObserver = nullptr;
    IWorkProgress* m_extractionObserver = nullptr;
};

/// Has the bridge library wrap a progress for an extension.
HRESULT GetProgressBridge(IWorkProgress* progress, ComPtr<IExtProgressBridge>& bridge);

}  // namespace pathmoor
