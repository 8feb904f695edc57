#pragma once

#include <string>
#include <utility>

#include "pathmoor/container.h"
#include "platform/clock.h"

namespace pathmoor {

/// A moniker as the cache knows it: a copy that nobody changes, with its text key built once.
class CCacheKey {
public:
    /// Matches nothing.
    CCacheKey() = default;
    CCacheKey(const IMoniker& moniker, std::wstring textKey);

    /// Whether `moniker`, which has that text key, names the same place.
    bool Matches(const IMoniker& moniker, const std::wstring& textKey) const;

private:
    Ptr<IMoniker> m_moniker;
    std::wstring m_textKey;
};

/// One entry of the cache. It answers to the moniker that it was asked for by, and to its
/// container's own, which may be spelled otherwise.
class CContainerCache {
public:
    explicit CContainerCache(CCacheKey key) : m_key(std::move(key)) {}

    bool Matches(const IMoniker& moniker, const std::wstring& textKey) const;

    /// Null until the container has been made.
    const Ptr<IContainer>& GetContainer() const { return m_container; }
    void SetContainer(Ptr<IContainer> container);

    void MarkUsed() { m_lastUse = Clock::Now(); }
    Milliseconds GetLastUse() const { return m_lastUse; }

private:
    CCacheKey m_key;
    CCacheKey m_ownKey;
    Ptr<IContainer> m_container;
    Milliseconds m_lastUse{};
};

}  // namespace pathmoor
