#pragma once

#include "pathmoor/types.h"
#include "platform/ole.h"

namespace INTERNAL_IFC {

enum class SeekOrigin : uint32_t { kStart = 0, kCurrent = 1, kEnd = 2 };

/// The bytes of an item. Each out count may be null, and is otherwise set whatever the result.
class IQVStream {
public:
    virtual ~IQVStream() = default;
    virtual HRESULT Write(const void* buffer, uint32_t size, uint32_t* written) = 0;
    /// Succeeds with 0 bytes at the end.
    virtual HRESULT Read(void* buffer, uint32_t size, uint32_t* read) = 0;
    virtual HRESULT Seek(int64_t offset, SeekOrigin origin, uint64_t* position) = 0;
};

/// A file, as Tessary opens it, for one thread at a time. Each out count may be null.
class IFileStream {
public:
    virtual ~IFileStream() = default;
    /// Fails when what was written could not be kept. Destruction closes too.
    virtual HRESULT Close() = 0;
    /// `create` makes the file, or empties it; `append` starts at its end; the last two say what
    /// others may do with it meanwhile.
    virtual HRESULT Open(const std::wstring& path, BOOL create, BOOL write, BOOL append, BOOL read,
                         BOOL shareRead, BOOL shareWrite) = 0;
    virtual bool IsOpen() const = 0;
    virtual HRESULT Read(void* buffer, uint32_t size, uint32_t* read) = 0;
    virtual HRESULT Write(const void* buffer, uint32_t size, uint32_t* written) = 0;
    virtual HRESULT Seek(int64_t offset, SeekOrigin origin, uint64_t* position) = 0;
    virtual HRESULT GetPosition(uint64_t& position) = 0;
    /// Copies up to `size` bytes from the current position. A short write is a failure.
    virtual HRESULT CopyTo(IFileStream* destination, uint64_t size, uint64_t* read,
                           uint64_t* written) = 0;
    /// Fills in the size. The library passes STATFLAG_NONAME.
    virtual HRESULT Stat(STATSTG& statistics, DWORD flags) = 0;
};

}  // namespace INTERNAL_IFC
