#pragma once

#include <functional>
#include <string>

#include "platform/shell.h"

namespace pathmoor {

// In each of these three, `name` changes only on success.
HRESULT GetShellItemDisplayName(IShellItem& item, SIGDN kind, std::wstring& name);
/// The name that the address bar shows.
HRESULT GetShellItemName(IShellItem& item, std::wstring& name);
/// The absolute parsing name, which alone finds the item again.
HRESULT GetShellItemKey(IShellItem& item, std::wstring& name);

/// The item of a path, or of any other absolute parsing name.
HRESULT ParseShellItem(const std::wstring& key, ComPtr<IShellItem>& item);

/// Throws when the folder cannot be listed.
ComPtr<IEnumShellItems> BindToChildren(IShellItem& folder);

/// Visits the items for as long as `visit` returns true, and returns the enumerator's last answer.
HRESULT VisitShellItems(IEnumShellItems& items, const std::function<bool(IShellItem&)>& visit);

/// The child of the Computer folder that has this name, ignoring case.
HRESULT GetShellItemUnderComputer(const std::wstring& name, ComPtr<IShellItem>& item);

}  // namespace pathmoor
