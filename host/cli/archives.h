#pragma once

#include "pathmoor/library.h"

namespace pathmoor::cli {

/// Lets the library open archives and compressed files, through the archive extension.
void RegisterArchives(IPathmoorLibData& library);

}  // namespace pathmoor::cli
