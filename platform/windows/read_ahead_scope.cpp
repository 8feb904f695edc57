#include "platform/read_ahead_scope.h"

namespace pathmoor {

CReadAheadScope::CReadAheadScope() = default;

CReadAheadScope::~CReadAheadScope() = default;

void CReadAheadScope::AddLocation(const std::wstring& /*folder*/, int32_t /*levels*/) {}

}  // namespace pathmoor
