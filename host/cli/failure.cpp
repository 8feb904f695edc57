/*
 * Turns error codes into the words that the user reads. `DescribeResult` tries the codes that have
 * a wording of their own, then has `ToErrno` look for an `errno` value whose text the standard
 * library supplies; a code that neither knows is shown in hexadecimal. `Check` throws that same
 * text as a `CFailure`.
 */
#include "cli/failure.h"

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "platform/posix/names.h"

namespace pathmoor::cli {
namespace {

/// The reasons that the system has words for.
constexpr int kCommonErrors[] = {EACCES, EBUSY,  EFBIG,  EIO,    ELOOP,   EMFILE, ENAMETOOLONG,
                                 ENODEV, ENOENT, ENOMEM, ENOSPC, ENOTDIR, EROFS};

int ToErrno(HRESULT hr)
{
    switch (hr) {
    case Result::kNotFound:
    case HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND):
    case HRESULT_FROM_WIN32(ERROR_NOT_FOUND):
        return ENOENT;
    case E_OUTOFMEMORY:
        return ENOMEM;
    case STG_E_ACCESSDENIED:
        return EACCES;
    case STG_E_MEDIUMFULL:
        return ENOSPC;
    }
    // Each `errno` value is converted forward and compared, so the earlier entry wins where two
    // share a Windows code. Zero is free to mean that none fits.
    for (const int error : kCommonErrors) {
        if (hr == HRESULT_FROM_WIN32(ToWindowsError(error))) {
            return error;
        }
    }
    return 0;
}

}  // namespace

std::string DescribeErrno(int error)
{
    return std::generic_category().message(error);
}

std::string DescribeResult(HRESULT hr)
{
    switch (hr) {
    case HRESULT_FROM_WIN32(ERROR_INVALID_DATA):
    case HRESULT_FROM_WIN32(ERROR_HANDLE_EOF):
        return "Data is damaged or cut short";
    case HRESULT_FROM_WIN32(ERROR_FILE_ENCRYPTED):
        return "Data is encrypted";
    case HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED):
        return "Format is not supported";
    case Result::kCannotOpenPath:
        return "Cannot be opened";
    case Result::kBadShortcutTarget:
        return "Link cannot be followed";
    case Result::kMaxDepthExceeded:
        return "Deeper than the depth limit";
    case Result::kThreadNotStarted:
        return "Cannot start a thread";
    }
    const int error = ToErrno(hr);
    // The cast keeps the 32 bits as they are, so that a failure prints as 0x80004005, say, and not
    // as a negative number.
    return error != 0 ? DescribeErrno(error)
                      : fmt::format("Cannot be read (error {:#x})", static_cast<uint32_t>(hr));
}

void Check(HRESULT hr)
{
    if (FAILED(hr)) {
        throw CFailure(DescribeResult(hr));
    }
}

}  // namespace pathmoor::cli
