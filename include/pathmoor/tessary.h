#pragma once

// Tessary, the host's stream library, which the library imports. Any thread may call it.

#include "pathmoor/stream.h"
#include "platform/export.h"

#ifdef Tessary_EXPORTS
#define TESSARY_API PATHMOOR_EXPORT
#else
#define TESSARY_API PATHMOOR_IMPORT
#endif

namespace TESSARY {

using INTERNAL_IFC::IFileStream;
using pathmoor::Ptr;

/// The folder for temporary files. Only the user can read it; it is made on first need and removed
/// at exit.
TESSARY_API HRESULT GetQVXTempPath(std::wstring& folder);

/// A stream that is not open yet.
TESSARY_API HRESULT CreateNewFileStream(Ptr<IFileStream>& stream);

/// A new stream, opened as by `IFileStream::Open` without `shareWrite`.
TESSARY_API HRESULT OpenFileStream(const std::wstring& path, BOOL create, BOOL write, BOOL append,
                                   BOOL read, BOOL shareRead, Ptr<IFileStream>& stream);

/// A new stream that reads an existing file.
TESSARY_API HRESULT OpenRead(const std::wstring& path, BOOL shareWrite, Ptr<IFileStream>& stream);

}  // namespace TESSARY
