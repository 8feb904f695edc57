#include "frame/container_cache.h"

namespace pathmoor {
namespace {

/// Text keys are in lower case, but the keys of two entries may differ in nothing else, as those of
/// an archive's members `A.zip` and `a.zip` do. An entry without a key is found by its text.
bool KeysAgree(const IMonikerEntry& a, const IMonikerEntry& b)
{
    const std::wstring keyA = a.GetKey();
    const std::wstring keyB = b.GetKey();
    return keyA == keyB || (keyA.empty() && a.GetText() == keyB) ||
           (keyB.empty() && b.GetText() == keyA);
}

}  // namespace

CCacheKey::CCacheKey(const IMoniker& moniker, std::wstring textKey)
    : m_moniker(moniker.Clone()), m_textKey(std::move(textKey))
{}

bool CCacheKey::Matches(const IMoniker& moniker, const std::wstring& textKey) const
{
    if (!m_moniker || m_textKey != textKey || m_moniker->GetCount() != moniker.GetCount()) {
        return false;
    }
    for (int32_t i = 0; i < moniker.GetCount(); ++i) {
        if (!KeysAgree(*m_moniker->GetEntry(i), *moniker.GetEntry(i))) {
            return false;
        }
    }
    return true;
}

bool CContainerCache::Matches(const IMoniker& moniker, const std::wstring& textKey) const
{
    return m_key.Matches(moniker, textKey) || m_ownKey.Matches(moniker, textKey);
}

void CContainerCache::SetContainer(Ptr<IContainer> container)
{
    const Ptr<IMoniker> own = container->GetMoniker();
    m_ownKey = CCacheKey(*own, own->GetTextKey());
    m_container = std::move(container);
}

}  // namespace pathmoor
