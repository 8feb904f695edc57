#include "containers/item_token_list.h"

#include <algorithm>
#include <utility>

#include <boost/make_shared.hpp>

#include "common/base_access_token.h"
#include "common/guard.h"
#include "containers/result_item_wrapper.h"

namespace pathmoor {
namespace {

constexpr std::wstring_view kSource = L"ItemTokenList";

/// The exact keys of the entries that lie inside a composite file. A text key ignores their case,
/// yet an archive may hold both `A.zip` and `a.zip`.
std::wstring MemberKeysOf(const IMoniker& moniker)
{
    std::wstring keys;
    for (int32_t i = 1; i < moniker.GetCount(); ++i) {
        if (moniker.GetEntry(i - 1)->IsComposite()) {
            keys += moniker.GetEntry(i)->GetKey() + L'>';
        }
    }
    return keys;
}

std::wstring OwnerKeyOf(const CResultItemWrapper& owner)
{
    const Ptr<IMoniker>& moniker = owner.GetMoniker();
    const std::wstring place = moniker ? moniker->GetTextKey() + MemberKeysOf(*moniker) : L"";
    return place + L':' + (owner.GetAttributes() ? owner.GetAttributes()->GetKey() : L"");
}

/// The item whose token serves this one; null for a sub item whose root item is not known yet.
Ptr<IContainerItem> FindTokenOwner(const Ptr<IContainerItem>& item, const ITokenExtractParms& parms)
{
    if (!parms.IsSubItemTokenShared() || !CResultItemWrapper(item).IsSubItem()) {
        return item;
    }
    const auto* subItem = ItemAs<ITokenizableSubItem>(item);
    return subItem ? subItem->GetParentItem() : nullptr;
}

Ptr<IAccessToken> CreateNamedToken(IAccessToken& token, const Ptr<IContainerItem>& owner)
{
    Ptr<IAccessToken> named;
    ThrowIfFailed(dynamic_cast<ITemporaryAccessToken&>(token).CreateSimilarNamedToken(owner, named),
                  L"Creating new similar named token");
    return named;
}

}  // namespace

class CItemTokenList::CItemToken final : public IItemToken {
public:
    CItemToken(Ptr<IContainerItem> owner, Ptr<IContainerItem> requested, Ptr<IAccessToken> token)
        : m_owner(std::move(owner)), m_requested(std::move(requested)), m_token(std::move(token))
    {}

    CItemToken(Ptr<IContainerItem> owner, HRESULT status)
        : m_owner(std::move(owner)), m_status(status)
    {}

    bool IsParentToken() const override { return m_owner != m_requested; }
    Ptr<IContainerItem> GetTokenOwner() const override { return m_owner; }
    Ptr<IAccessToken> GetToken() const override { return m_token; }
    HRESULT GetStatus() const override { return m_status; }

private:
    Ptr<IContainerItem> m_owner;
    Ptr<IContainerItem> m_requested;
    Ptr<IAccessToken> m_token;
    HRESULT m_status = S_OK;
};

bool CItemTokenList::AddWithToken(const Ptr<IContainerItem>& item, ITokenExtractParms* parms)
{
    return Guarded(kSource, [&] { return AddServingToken(item, *parms) ? S_OK : S_FALSE; }) == S_OK;
}

bool CItemTokenList::AddServingToken(const Ptr<IContainerItem>& item,
                                     const ITokenExtractParms& parms)
{
    const Ptr<IContainerItem> owner = FindTokenOwner(item, parms);
    auto* holder = ItemAs<ITokenizableItem>(owner);
    Ptr<IAccessToken> token = holder ? holder->GetAccessToken() : nullptr;
    if (!token) {
        return false;
    }
    if (FAILED(token->GetStatus())) {
        AddWithoutToken(item, token->GetStatus());
        return true;
    }
    if (parms.IsFileRequired()) {
        if (!token->HasFileData()) {
            return false;
        }
        if (!token->HasItemName()) {
            token = CreateNamedToken(*token, owner);
            holder->SetAccessToken(token);
        }
    }
    AddUniqueToken(boost::make_shared<CItemToken>(owner, item, token));
    return true;
}

void CItemTokenList::AddWithoutToken(const Ptr<IContainerItem>& item, HRESULT status)
{
    if (auto* holder = ItemAs<ITokenizableItem>(item); holder && !holder->HasAccessToken()) {
        holder->SetAccessToken(CBaseAccessToken::Create({.status = status}));
    }
    AddUniqueToken(boost::make_shared<CItemToken>(item, status));
}

void CItemTokenList::AddUniqueToken(const Ptr<IItemToken>& entry)
{
    if (m_ownerKeys.insert(OwnerKeyOf(CResultItemWrapper(entry->GetTokenOwner()))).second) {
        m_entries.push_back(entry);
    }
}

void CItemTokenList::Clear()
{
    m_entries.clear();
    m_ownerKeys.clear();
}

// Room is asked for container by container; growing by just that much would copy the list each
// time.
void CItemTokenList::Reserve(int32_t count)
{
    if (std::cmp_greater(count, m_entries.capacity())) {
        m_entries.reserve(std::max<size_t>(count, 2 * m_entries.capacity()));
    }
}

void CItemTokenList::Assign(const IItemTokenList* other)
{
    if (const auto* list = dynamic_cast<const CItemTokenList*>(other)) {
        *this = *list;
    }
}

}  // namespace pathmoor
