#pragma once

#include <utility>

#include "containers/container_file.h"

namespace pathmoor {

/// The body of `IContainer::GetAccessToken`: hands out the token that the item holds, after storing
/// `make(attributes)` on an item that holds none. `token` may be null.
template <class Make>
HRESULT GetOrMakeToken(const Ptr<IContainerItem>& item, Ptr<IAccessToken>* token, Make make)
{
    auto& owner = RequireView<ITokenizableItem>(item);
    Ptr<IAccessToken> held = owner.GetAccessToken();
    if (!held) {
        held = make(RequireView<IContainerItemAttributes>(item));
        owner.SetAccessToken(held);
    }
    if (token) {
        *token = std::move(held);
    }
    return S_OK;
}

}  // namespace pathmoor
