#include "cli/item_paths.h"

namespace pathmoor::cli {

const CLocation& LocationOf(const IContainerItemAttributes& attributes, const CLocation& first)
{
    const Ptr<IResultSource> source = attributes.GetResultSource();
    return source ? static_cast<const CLocation&>(*source) : first;
}

const std::string& CItemPaths::Spell(const CLocation& location, Ptr<IMoniker> folder,
                                     const IContainerItemAttributes& attributes)
{
    if (&location != m_location || folder != m_folder) {
        m_path = location.Spell(folder->GetDisplayPath());
        m_folderSize = m_path.size();
        m_isPlain =
            location.GetLocationType() == LocationType::kPath && !folder->HasCompositeOrShortcut();
        m_location = &location;
        m_folder = std::move(folder);
    }
    m_path.resize(m_folderSize);
    AppendNativeNames(attributes.GetName(), m_path);
    return m_path;
}

}  // namespace pathmoor::cli
