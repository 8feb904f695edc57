#include "platform/read_ahead_scope.h"

namespace pathmoor {

CReadAheadScope::CReadAheadScope(const std::vector<std::wstring>& /*exclusions*/,
                                 int32_t /*levels*/)
{}

CReadAheadScope::~CReadAheadScope() = default;

void CReadAheadScope::AddLocation(const std::wstring& /*folder*/) {}

}  // namespace pathmoor
