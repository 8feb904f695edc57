#pragma once

#include <utility>

#include "containers/container_file.h"

namespace pathmoor {

/// Looks at one item through several of its interfaces, and finds each only once. What it has
/// fetched stays as fetched; what was null is asked for again. For one thread at a time.
class CResultItemWrapper {
public:
    explicit CResultItemWrapper(Ptr<IContainerItem> item) : m_item(std::move(item)) {}

    const Ptr<IContainerItem>& GetItem() const { return m_item; }

    // The views live as long as the wrapper, and are null when the item does not offer them.
    IContainerItemAttributes* GetAttributes() const { return GetView(m_attributes); }
    IContainerFile* GetFile() const { return GetView(m_file); }
    ITokenizableItem* GetTokenizable() const { return GetView(m_tokenizable); }

    /// That of the container that holds the item. Null for an item that the host made without one.
    const Ptr<IMoniker>& GetMoniker() const;
    /// The container's path, with its backslash; empty when the item has no moniker.
    std::wstring GetPath() const { return GetMoniker() ? GetMoniker()->GetPath() : L""; }

    // These need an item with attributes.
    std::wstring GetName() const { return GetAttributes()->GetName(); }
    std::wstring GetFileName() const { return GetAttributes()->GetFileName(); }
    std::wstring GetFullPath() const { return GetPath() + GetName(); }
    /// Whether the item lies inside a member of a composite file, as an attachment does.
    bool IsSubItem() const;

    /// Null when the item has none, or is not a file.
    Ptr<ILineList> GetLineList() const;
    /// Null when the item has none, or is not a file.
    IItemNotification* GetNotification() const;

private:
    template <class View>
    View* GetView(View*& view) const
    {
        if (!view) {
            view = ItemAs<View>(m_item);
        }
        return view;
    }

    Ptr<IContainerItem> m_item;
    mutable Ptr<IMoniker> m_moniker;
    mutable Ptr<IItemNotification> m_notification;
    mutable IContainerItemAttributes* m_attributes = nullptr;
    mutable IContainerFile* m_file = nullptr;
    mutable ITokenizableItem* m_tokenizable = nullptr;
};

}  // namespace pathmoor
