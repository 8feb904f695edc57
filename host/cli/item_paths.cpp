#include "cli/item_paths.h"

#include <typeinfo>

#include "platform/posix/names.h"

namespace pathmoor::cli {

// A `dynamic_cast` searches the item's eight bases by their names, which takes longer than all else
// that is done to list a file. What it finds holds for every item of the same class.
const IContainerItemAttributes& AttributesOf(const IContainerItem& item)
{
    thread_local const std::type_info* knownClass = nullptr;
    thread_local std::ptrdiff_t distance = 0;

    const char* const address = reinterpret_cast<const char*>(&item);
    if (&typeid(item) != knownClass) {
        const auto& attributes = dynamic_cast<const IContainerItemAttributes&>(item);
        distance = reinterpret_cast<const char*>(&attributes) - address;
        knownClass = &typeid(item);
    }
    return *reinterpret_cast<const IContainerItemAttributes*>(address + distance);
}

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
