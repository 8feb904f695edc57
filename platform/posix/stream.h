/*
 * Declares COM's stream interfaces, with the modes, origins and status record that their calls
 * exchange. IStream extends ISequentialStream, so a stream can be passed wherever only reading and
 * writing in sequence is needed.
 */
#pragma once

#include "platform/export.h"
#include "platform/posix/com.h"
#include "platform/posix/times.h"

inline constexpr IID IID_ISequentialStream{
    0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
inline constexpr IID IID_IStream{
    0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Reading is the absence of bits, so `mode & STGM_READ` is 0 for every mode and cannot serve as a
// test. The three access modes are alternatives, not flags to combine.
inline constexpr DWORD STGM_READ = 0x0;
inline constexpr DWORD STGM_WRITE = 0x1;
inline constexpr DWORD STGM_READWRITE = 0x2;
inline constexpr DWORD STGM_SHARE_DENY_NONE = 0x40;

// The values 0, 1 and 2 are what Seek takes as its `origin`.
enum STREAM_SEEK { STREAM_SEEK_SET, STREAM_SEEK_CUR, STREAM_SEEK_END };
enum STATFLAG { STATFLAG_DEFAULT, STATFLAG_NONAME };
enum STGTY { STGTY_STREAM = 2 };

struct STATSTG {
    LPOLESTR pwcsName;
    DWORD type;
    ULARGE_INTEGER cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
};

// Callers go through the table of virtual functions, so the order of the methods is part of the
// interface, here and in IStream.
struct ISequentialStream : IUnknown {
    virtual HRESULT Read(void* buffer, ULONG size, ULONG* bytesRead) = 0;
    virtual HRESULT Write(const void* buffer, ULONG size, ULONG* bytesWritten) = 0;
};

struct IStream : ISequentialStream {
    // The distance is signed, to allow moving back; the resulting position is not.
    virtual HRESULT Seek(LARGE_INTEGER distance, DWORD origin, ULARGE_INTEGER* position) = 0;
    virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;
    virtual HRESULT CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* bytesRead,
                           ULARGE_INTEGER* bytesWritten) = 0;
    virtual HRESULT Commit(DWORD flags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) = 0;
    virtual HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) = 0;
    virtual HRESULT Stat(STATSTG* status, DWORD flags) = 0;
    virtual HRESULT Clone(IStream** clone) = 0;
};

using HGLOBAL = HANDLE;

/// A stream that grows in memory, for one thread at a time. `memory` must be null.
PATHMOOR_PLATFORM_API HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease,
                                                    IStream** stream);
