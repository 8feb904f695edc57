#pragma once

#include <utility>

#include "pathmoor/types.h"

namespace INTERNAL_IFC {

/// The library's own result codes. Besides these it returns S_OK, S_FALSE, E_FAIL, E_NOTIMPL and
/// E_OUTOFMEMORY, and passes on the codes of the platform, the host and extensions.
namespace Result {

/// A failure code of the interface facility, `FACILITY_ITF`, which holds the library's own codes.
constexpr HRESULT Failure(uint16_t code)
{
    return static_cast<HRESULT>(0x80040000U | code);
}

/// No interpreter was found for a bookmarked composite file.
constexpr HRESULT kNoInterpreter = Failure(0x0101);
/// A path, name, object id or location type that does not fit; no data; no root item.
constexpr HRESULT kInvalidPath = Failure(0x0602);
/// A guard caught the framework's exception.
constexpr HRESULT kFrameworkException = Failure(0x0603);
/// A guard caught a standard exception.
constexpr HRESULT kStdException = Failure(0x0604);
/// A guard caught something else.
constexpr HRESULT kUnexpectedException = Failure(0x0605);
/// A file, a shell item or the path of a handle cannot be found; a path has no folder part.
constexpr HRESULT kNotFound = Failure(0x0607);
/// A code-page conversion failed, or an object was asked for what its kind cannot give.
constexpr HRESULT kNotSupported = Failure(0x0608);
/// The content-search thread pool was not created.
constexpr HRESULT kNoThreadPool = Failure(0x060D);
/// No unique file name could be made.
constexpr HRESULT kNoUniqueName = Failure(0x0611);
/// A moniker entry, moniker XML, path, stream, item or cache entry that cannot be used.
constexpr HRESULT kInvalidData = Failure(0x0612);
/// The file is still there after its deletion.
constexpr HRESULT kFileStillExists = Failure(0x0617);
/// A path cannot be opened, or its attributes cannot be read.
constexpr HRESULT kCannotOpenPath = Failure(0x0621);
/// A worker thread did not start.
constexpr HRESULT kThreadNotStarted = Failure(0x0B01);
/// A token list has another number of entries than there were items.
constexpr HRESULT kTokenCountMismatch = Failure(0x0B02);
/// The parent container is missing, or of the wrong kind.
constexpr HRESULT kNoParentContainer = Failure(0x0B03);
/// An extension lacks the optional interface that an operation needs.
constexpr HRESULT kMissingInterface = Failure(0x0B04);
/// A token list refused the token of an extracted member.
constexpr HRESULT kTokenRefused = Failure(0x0B05);
/// The target of a shortcut cannot be read.
constexpr HRESULT kBadShortcutTarget = Failure(0x0B07);
/// A container lies deeper than the search's depth limit.
constexpr HRESULT kMaxDepthExceeded = Failure(0x0B0A);
/// Waiting to write to the temporary-copy cache timed out.
constexpr HRESULT kCacheWriteTimeout = Failure(0x190B);

/// Success: a location or a filter matches. Any other answer counts as no match.
constexpr HRESULT kMatch = 0x00040301;
/// Success: a deletion was queued.
constexpr HRESULT kDeleteQueued = 0x00040B01;

}  // namespace Result
}  // namespace INTERNAL_IFC

/// The record of one failure. It is thrown only inside the library; the host meets it in its log.
struct CCP_Exception {
    static constexpr int32_t kNoLine = -1;

    CCP_Exception(HRESULT result, std::wstring message, DWORD osError, bool finished,
                  int32_t sourceLine)
        : hr(result),
          text(std::move(message)),
          lastError(osError),
          isFinal(finished),
          line(sourceLine)
    {}

    HRESULT hr;
    std::wstring text;  ///< The step that failed, or a finished message.
    DWORD lastError;    ///< The thread's last OS error when the record was made.
    bool isFinal;       ///< `text` is a finished message, and is reported unchanged.
    bool alwaysSet = true;
    int32_t line;  ///< The source line of the step, or `kNoLine`.
};
