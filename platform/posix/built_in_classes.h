#pragma once

/// The COM classes that the layer itself provides. To add one, declare its maker here and give it
/// a line in `kBuiltInClasses`.

#include "platform/com_ptr.h"
#include "platform/shell.h"

namespace pathmoor::posix {

ComPtr<IUnknown> MakeShellLink();

struct BuiltInClass {
    CLSID clsid;
    ComPtr<IUnknown> (*make)();
};

inline constexpr BuiltInClass kBuiltInClasses[] = {
    {CLSID_ShellLink, MakeShellLink},
};

}  // namespace pathmoor::posix
