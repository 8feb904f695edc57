// Ambrel: presents one of the library's progress objects to an extension as a COM object.

#include <limits>

#include "pathmoor/extension.h"
#include "platform/com_object.h"
#include "platform/export.h"

namespace pathmoor {
namespace {

/// A count that is negative or not a number is 0.
int64_t ToCount(double value)
{
    constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
    if (value >= static_cast<double>(kLargest)) {
        return kLargest;
    }
    return value > 0 ? static_cast<int64_t>(value) : 0;
}

class CProgressBridge final : public CComObject<IExtProgressBridge> {
public:
    explicit CProgressBridge(IWorkProgress& progress) : m_progress(progress)
    {
        if (auto* shared = dynamic_cast<SharedProgress*>(&progress)) {
            m_share = shared->weak_from_this().lock();
        }
    }

    HRESULT STDMETHODCALLTYPE IsCancelled(VARIANT_BOOL* cancelled) override
    {
        if (!cancelled) {
            return E_POINTER;
        }
        return ComBoundary([&] {
            *cancelled = m_progress.IsCancelled() ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        });
    }

    HRESULT STDMETHODCALLTYPE ReportProgress(double done, double total, BSTR text) override
    {
        return ComBoundary([&] {
            m_progress.SetProgress(ToCount(done), ToCount(total), text);
            return S_OK;
        });
    }

private:
    IWorkProgress& m_progress;
    Ptr<IWorkProgress> m_share;  ///< Null for a progress that is only borrowed.
};

}  // namespace
}  // namespace pathmoor

extern "C" PATHMOOR_EXPORT HRESULT CreateProgressBridge(INTERNAL_IFC::IWorkProgress* progress,
                                                        IUnknown** object)
{
    using namespace pathmoor;
    if (!progress || !object) {
        return E_POINTER;
    }
    return ComBoundary([&] {
        *object = MakeCom<CProgressBridge>(*progress).Detach();
        return S_OK;
    });
}
