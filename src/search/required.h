#pragma once

#include "common/guard.h"

namespace pathmoor {

/// Fails the step unless the call that gave `hr` succeeded and has filled its output `made`.
template <class T>
void ThrowIfNotMade(HRESULT hr, const Ptr<T>& made, std::wstring_view step,
                    int32_t line = __builtin_LINE())
{
    ThrowIfFailed(hr, step, line);
    if (!made) {
        ThrowFailure(Result::kInvalidData, step, line);
    }
}

}  // namespace pathmoor
