// The half of the composite that gives its members their access tokens.

#include <boost/make_shared.hpp>

#include "common/guard.h"
#include "composite/composite_folder.h"
#include "composite/container_composite.h"
#include "composite/member_request.h"
#include "containers/container_file.h"
#include "containers/item_token_list.h"

namespace pathmoor {

HRESULT CContainerComposite::GetMemberToken(const Ptr<IContainerItem>& item,
                                            Ptr<IAccessToken>* token, ITokenExtractParms* parms,
                                            IWorkProgress* progress)
{
    const CAutoLock lock(m_lock);
    return CreateTokenList(item, token, parms, progress);
}

HRESULT CContainerComposite::GetMemberTokens(const ItemVector& items, IItemTokenList* tokens,
                                             ITokenExtractParms* parms, IWorkProgress* progress)
{
    const CAutoLock lock(m_lock);
    return CheckTokens(items, tokens, parms, progress);
}

HRESULT CContainerComposite::CreateTokenList(const Ptr<IContainerItem>& item,
                                             Ptr<IAccessToken>* token, ITokenExtractParms* parms,
                                             IWorkProgress* progress)
{
    return Guarded(kSource, [&] {
        CItemTokenList tokens;
        const HRESULT hr =
            ThrowIfFailed(CheckTokens({item}, &tokens, parms, progress), L"Creating token list");
        if (tokens.GetCount() != 1) {
            ThrowFailure(Result::kTokenCountMismatch, L"Checking token list");
        }
        const auto entry = tokens.GetAt(0);
        ThrowIfFailed(entry->GetStatus(), L"Checking token status");
        if (token) {
            *token = entry->GetToken();
        }
        return hr;
    });
}

HRESULT CContainerComposite::CheckTokens(const ItemVector& items, IItemTokenList* tokens,
                                         ITokenExtractParms* parms, IWorkProgress* progress)
{
    return Guarded(kSource, [&] {
        CMemberRequest request(shared_from_this(), *parms, progress);
        return ThrowIfFailed(request.CheckTokensAvailable(items, *tokens),
                             L"Checking tokens available");
    });
}

HRESULT CContainerComposite::CreateRootItem(const IContainerItemAttributes& item,
                                            Ptr<CContainerComposite>& owner,
                                            Ptr<IContainerItem>& root)
{
    return Guarded(kSource, [&] {
        const CAutoLock lock(m_lock);
        if (m_moniker->HasKeyedComposite()) {
            return ThrowIfFailed(CreateOuterRootItem(owner, root), L"Creating root item");
        }
        std::wstring rootKey;
        ThrowIfFailed(m_interpreter->GetRootKey(item.GetKey(), rootKey), L"Getting root item key");
        if (rootKey.empty()) {
            root = shared_from_this();
            return S_OK;
        }
        Ptr<IContainerItemAttributes> attributes;
        ThrowIfFailed(m_interpreter->GetItemInfo(rootKey, attributes), L"Getting root attr");
        owner = shared_from_this();
        // A key means something only inside its file, so the root is addressed there. Under the
        // moniker of the file's folder, a token list would confuse it with a neighbour's member.
        root = boost::make_shared<CContainerFile>(m_rootMoniker, std::move(attributes));
        return S_OK;
    });
}

HRESULT CContainerComposite::CreateOuterRootItem(Ptr<CContainerComposite>& owner,
                                                 Ptr<IContainerItem>& root)
{
    const auto* folder = dynamic_cast<CContainerCompositeFolder*>(m_parent.get());
    return folder ? folder->GetComposite()->CreateRootItem(*m_attributes, owner, root) : S_OK;
}

HRESULT CContainerComposite::ExtractFiles(const ExtractFileVector& files, ITokenExtractParms* parms,
                                          IWorkProgress* progress)
{
    const CAutoLock lock(m_lock);
    // Whoever holds this pointer holds the whole composite, so a member stream keeps the extension
    // open and the file in place.
    const Ptr<CQVCriticalSection> sharedLock(shared_from_this(), &m_lock);
    return m_interpreter->ExtractFiles(files, parms, sharedLock, progress);
}

}  // namespace pathmoor
