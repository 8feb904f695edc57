#pragma once

// `IContainerItem::GetMoniker` and `IContainer::GetMoniker` have one signature and different
// answers. An override in a class that derives from both would serve both, so each is answered in a
// half of its own, and `CContainerBase` joins the halves.

#include <utility>

#include <boost/enable_shared_from_this.hpp>

#include "pathmoor/container.h"

namespace pathmoor {

/// A container as an item of the container that holds it.
class CContainerItemHalf : public IContainerItem {
public:
    uint32_t GetItemType() const override { return ItemKind::kContainer; }
    Ptr<IMoniker> GetMoniker() const final { return GetHolderMoniker(); }
    uint64_t GetMemorySize() const override { return 0; }

protected:
    /// The answer of `IContainerItem::GetMoniker`: a new, empty moniker unless overridden.
    virtual Ptr<IMoniker> GetHolderMoniker() const;
};

/// A container as the holder of its children.
class CContainerHalf : public IContainer {
public:
    AccessType GetAccessType() override { return AccessType::kOnDisk; }
    Ptr<IMoniker> GetMoniker() const final { return m_moniker; }
    /// The text of the moniker's last entry.
    std::wstring GetName() const override;
    /// The moniker's location.
    HRESULT GetSearchPath(std::wstring& path) override;
    bool IsAvailable() override { return true; }
    Ptr<IContainer> GetParent() const final { return m_parent; }

protected:
    CContainerHalf(Ptr<IMoniker> moniker, Ptr<IContainer> parent)
        : m_moniker(std::move(moniker)), m_parent(std::move(parent))
    {}

    const Ptr<IMoniker> m_moniker;
    const Ptr<IContainer> m_parent;
};

/// The base of every container, which must be held by a `Ptr` from its birth. It leaves open the
/// listing, the attributes of a child and the two ways of making tokens.
class CContainerBase : public CContainerItemHalf,
                       public CContainerHalf,
                       public boost::enable_shared_from_this<CContainerBase> {
public:
    /// On this class and those below it, the name means the container's own moniker.
    using CContainerHalf::GetMoniker;

    Ptr<IContainer> GetSelf() final { return shared_from_this(); }

protected:
    /// `moniker` is the container's own; `parent` is the answer of `GetParent`.
    explicit CContainerBase(Ptr<IMoniker> moniker, Ptr<IContainer> parent = nullptr)
        : CContainerHalf(std::move(moniker), std::move(parent))
    {}
};

}  // namespace pathmoor
