#include "containers/token_loop.h"

#include "common/guard.h"
#include "common/host_services.h"

namespace pathmoor {

HRESULT CollectAccessTokens(std::wstring_view source, TokenLoop loop, IContainer& container,
                            const ItemVector& items, IItemTokenList* tokens,
                            ITokenExtractParms* parms, IWorkProgress* progress)
{
    const bool interruptible = loop == TokenLoop::kInterruptible;
    const auto addItem = [&](const Ptr<IContainerItem>& item) {
        const HRESULT hr = container.GetAccessToken(item, nullptr, parms, progress);
        if (FAILED(hr) && interruptible && parms->IsContinueOnError()) {
            tokens->AddWithoutToken(item, hr);
            return S_OK;
        }
        ThrowIfFailed(hr, L"Getting access token");
        tokens->AddWithToken(item, parms);
        return hr;
    };

    return Guarded(source, [&] {
        const auto total = static_cast<int32_t>(items.size());
        tokens->ReserveMore(total);
        HRESULT hr = S_OK;
        for (int32_t i = 0; i < total; ++i) {
            if (interruptible && progress && progress->IsCancelled()) {
                break;
            }
            hr = addItem(items[i]);
            if (progress) {
                progress->SetProgress(i + 1, total,
                                      GetLanguageString(RES::StringId::kMakingTokens));
            }
        }
        return hr;
    });
}

}  // namespace pathmoor
