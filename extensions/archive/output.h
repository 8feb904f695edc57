#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "extensions/archive/results.h"

namespace pathmoor::archives {

/// The part of an open file that takes one member: all from `start` on. What is never written to
/// reads as zeros.
struct Region {
    int file = -1;
    int64_t start = 0;

    HRESULT Write(int64_t offset, std::span<const char> bytes) const;
    HRESULT Resize(int64_t size) const;
    HRESULT CopyFrom(const Region& other, int64_t size, const CancelQuestion& isCancelled) const;
};

/// A new file that only the user can read. It is removed again unless it is kept.
class CTargetFile {
public:
    CTargetFile() = default;
    CTargetFile(const CTargetFile&) = delete;
    CTargetFile& operator=(const CTargetFile&) = delete;
    ~CTargetFile();

    /// Fails when the name is taken, be it by a link.
    HRESULT Create(std::string path);

    /// Fails when the file system says that this many bytes will not fit.
    HRESULT CheckRoom(int64_t size) const;

    Region Content() const { return {m_file.Get()}; }
    void Keep() { m_file = {}; }

private:
    std::string m_path;
    CDescriptor m_file;
};

}  // namespace pathmoor::archives
