#pragma once

// What the result columns show of an item, which must have attributes.

#include "containers/result_item_wrapper.h"
#include "search/file_type_list.h"

namespace pathmoor::ResultSorting {

/// The folder that holds the item, also inside a composite file.
std::wstring GetItemPath(const CResultItemWrapper& item);
int32_t GetFolderDepth(const CResultItemWrapper& item);
uint64_t GetSize(const CResultItemWrapper& item);
/// -1 when nobody has counted.
int64_t GetHitCount(const CResultItemWrapper& item);
std::wstring GetTypeText(const CResultItemWrapper& item, CFileTypeList& types);

// Numbers that grow with the local time, in whole seconds. An invalid date has the lowest.
double GetModifiedDate(const CResultItemWrapper& item);
double GetCreatedDate(const CResultItemWrapper& item);
double GetAccessedDate(const CResultItemWrapper& item);

// "Unknown" for an item without a notification.
std::wstring GetMessageText(const CResultItemWrapper& item);
std::wstring GetDetailsText(const CResultItemWrapper& item);
std::wstring GetSeverityText(const CResultItemWrapper& item);

}  // namespace pathmoor::ResultSorting
