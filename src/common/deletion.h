#pragma once

#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/win32.h"

namespace pathmoor {

/// One attempt. Fails only when the file is still there afterwards.
HRESULT TryDeleteFile(const std::wstring& path);

/// Deletes a file, even a read-only one, trying until it is gone or the time has passed.
bool WaitForDeletion(const std::wstring& path, Milliseconds timeout);

/// Hands the file to the host's deletion service, or deletes it at once. Never throws.
HRESULT RequestTempFileDeletion(const std::wstring& path);

/// Has a temporary file deleted, unless somebody takes it over first.
class CTempFileOwner {
public:
    /// An empty path is no file.
    explicit CTempFileOwner(std::wstring path) : m_path(std::move(path)) {}
    CTempFileOwner(const CTempFileOwner&) = delete;
    CTempFileOwner& operator=(const CTempFileOwner&) = delete;

    ~CTempFileOwner()
    {
        if (!m_path.empty()) {
            RequestTempFileDeletion(m_path);
        }
    }

    /// Gives up ownership.
    std::wstring Detach() { return std::exchange(m_path, {}); }

private:
    std::wstring m_path;
};

}  // namespace pathmoor
