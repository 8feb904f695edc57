#pragma once

#include <string>

#include "pathmoor/container.h"

namespace pathmoor {

/// Whether a listing enters a link to a folder that has those FILE_ATTRIBUTE bits.
bool MayFollowReparsePoint(ITraverseMgr& manager, DWORD attributes);

/// Gives the sink what the manager wants of the folder whose search path is `path`: items, the
/// containers of sub-folders, links and shortcuts, and bookmarks. A folder that cannot be opened
/// is empty. Throws, for the caller's guard, when the listing breaks off.
void ListFolderItems(IContainer& folder, const std::wstring& path, IContainerItemList& sink,
                     ITraverseMgr& manager, const Ptr<IPathmoorLibData>& library);

}  // namespace pathmoor
