#pragma once

#include <string_view>

#include "pathmoor/container.h"

namespace pathmoor {

enum class TokenLoop {
    /// Tokens are cheap: no cancel question is asked, and the first failure ends the call.
    kStrict,
    /// Each token is a copy: the loop can be cancelled, and honours `IsContinueOnError`.
    kInterruptible,
};

/// `IContainer::GetAccessTokens` for a container that makes its tokens one by one. It runs in a
/// guard, whose reports name `source`.
HRESULT CollectAccessTokens(std::wstring_view source, TokenLoop loop, IContainer& container,
                            const ItemVector& items, IItemTokenList* tokens,
                            ITokenExtractParms* parms, IWorkProgress* progress);

}  // namespace pathmoor
