#pragma once

#include <stdexcept>
#include <string>

#include "pathmoor/errors.h"

namespace pathmoor::cli {

/// Something that the user is told of. `what` is the reason, in plain words and without the path.
class CFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The reason for an `errno` value.
std::string DescribeErrno(int error);

/// The reason for a code of the library, the platform or an extension.
std::string DescribeResult(HRESULT hr);

/// Throws `CFailure` for a negative code.
void Check(HRESULT hr);

}  // namespace pathmoor::cli
