#pragma once

#include "cli/location.h"

namespace pathmoor::cli {

/// The attributes side of a found item.
const IContainerItemAttributes& AttributesOf(const IContainerItem& item);

/// The location through which an item was found. `first` serves an item without a source.
const CLocation& LocationOf(const IContainerItemAttributes& attributes, const CLocation& first);

/// Spells the paths of items, most of which share their folder with the one before. For one thread
/// at a time.
class CItemPaths {
public:
    /// The result lasts until the next call. `folder` is the moniker of the item's container.
    const std::string& Spell(const CLocation& location, Ptr<IMoniker> folder,
                             const IContainerItemAttributes& attributes);

    /// Whether the last path leads through plain folders only, so that it can be opened as it is.
    bool IsPlain() const { return m_isPlain; }

private:
    const CLocation* m_location = nullptr;
    Ptr<IMoniker> m_folder;
    bool m_isPlain = false;
    size_t m_folderSize = 0;
    std::string m_path;
};

}  // namespace pathmoor::cli
