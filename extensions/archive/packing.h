#pragma once

#include "extensions/archive/reader.h"

namespace pathmoor::archives {

/// Tells the packing from the content alone. Fails with `kNoArchive` for a file of no known format;
/// one of a known format passes, however damaged it is.
HRESULT DetectPacking(const Source& source, Packing& packing);

}  // namespace pathmoor::archives
