#pragma once

#include <unordered_set>

#include "pathmoor/item.h"

namespace pathmoor {

class CItemTokenList final : public IItemTokenList {
public:
    int32_t GetCount() const override { return static_cast<int32_t>(m_entries.size()); }
    Ptr<IItemToken> GetAt(int32_t index) const override { return m_entries[index]; }
    bool AddWithToken(const Ptr<IContainerItem>& item, ITokenExtractParms* parms) override;
    void AddWithoutToken(const Ptr<IContainerItem>& item, HRESULT status) override;
    void Clear() override;
    void Reserve(int32_t count) override;
    void ReserveMore(int32_t count) override { Reserve(GetCount() + count); }
    void Assign(const IItemTokenList* other) override;

private:
    class CItemToken;

    bool AddServingToken(const Ptr<IContainerItem>& item, const ITokenExtractParms& parms);
    /// Drops the entry when its owner has one already.
    void AddUniqueToken(const Ptr<IItemToken>& entry);

    std::vector<Ptr<IItemToken>> m_entries;
    std::unordered_set<std::wstring> m_ownerKeys;
};

}  // namespace pathmoor
