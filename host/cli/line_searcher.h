#pragma once

#include <memory>

#include "cli/byte_source.h"
#include "cli/matcher.h"
#include "pathmoor/progress.h"

namespace pathmoor::cli {

/// Receives the lines of one file that match, without their line ends. Numbers start at 1.
class ILineSink {
public:
    virtual ~ILineSink() = default;
    virtual void AddLine(uint64_t number, std::string_view line) = 0;
    /// A line that is too long to be held comes in parts.
    virtual void BeginLongLine(uint64_t number) = 0;
    virtual void AddToLongLine(std::string_view part) = 0;
    virtual void EndLongLine() = 0;
};

enum class Verdict {
    kNoMatch,
    kMatch,
    kBinaryMatch,  ///< The file matches and holds a NUL. The sink may have some lines already.
};

/// Searches one file after another, block by block, in one buffer. For one thread.
class CLineSearcher {
public:
    static constexpr size_t kDefaultBlockSize = 128 << 10;

    /// A line longer than a block is searched in parts. `status` is asked for each block.
    CLineSearcher(IMatcher& matcher, IRunningStatus& status, size_t blockSize = kDefaultBlockSize);

    /// Without a sink, the first match ends the search and no file counts as binary.
    Verdict Search(IByteSource& source, ILineSink* sink);

private:
    /// The search of one file.
    class CPass;

    IMatcher& m_matcher;
    IRunningStatus& m_status;
    const size_t m_blockSize;
    std::string m_buffer;
};

}  // namespace pathmoor::cli
