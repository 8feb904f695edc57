#pragma once

// Wendle, the host's text library, which the library imports. Any thread may call it.

#include "pathmoor/content_stats.h"
#include "pathmoor/search_line.h"
#include "platform/export.h"

#ifdef Wendle_EXPORTS
#define WENDLE_API PATHMOOR_EXPORT
#else
#define WENDLE_API PATHMOOR_IMPORT
#endif

namespace WENDLE {

using pathmoor::Ptr;

/// New, empty statistics.
WENDLE_API Ptr<INTERNAL_IFC::ISearchContentStats> CreateSearchContentStats();

/// A line that holds its arguments. `hits` may be null.
WENDLE_API Ptr<INTERNAL_IFC::ITextLine> CreateTextLine(int32_t lineNumber, int32_t lineIndex,
                                                       const std::wstring& text, int32_t value,
                                                       int32_t flags,
                                                       const Ptr<INTERNAL_IFC::HitList>& hits);

}  // namespace WENDLE
