#pragma once

#include "cli/filters.h"
#include "cli/item_paths.h"
#include "cli/trail.h"

namespace pathmoor::cli {

/// Decides which containers the walk enters and which files it takes, and reports those that it
/// would pass over in silence. Only the walking thread uses it.
class CScope {
public:
    CScope(const Options& options, CTrail& trail, CMessages& messages);

    bool Enters(IContainer& container);
    bool Takes(IContainer& container, const IContainerItemAttributes& entry);

    /// Call when the walk has left a location.
    void CheckLastListing();

private:
    bool EntersFolder(IContainer& folder, const std::string& spelled);
    bool EntersArchive(IContainer& archive, const std::string& path);

    /// Passes over special files, and links unless they are followed.
    bool IsSearchedKind(const IContainerItemAttributes& file) const;

    /// Reports the subject when the path does not allow that `access(2)` mode.
    bool CanAccess(const std::string& path, int mode, std::string_view subject);

    const bool m_followLinks;
    const CNameFilter m_names;
    const CExclusions m_exclusions;
    CTrail& m_trail;
    CMessages& m_messages;
    CItemPaths m_paths;
    bool m_awaitsEntry = false;  ///< A folder was entered, and has listed nothing so far.
};

}  // namespace pathmoor::cli
