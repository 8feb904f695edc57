#pragma once

// One line of text, as the library hands it to the host's filters. For one thread at a time.

#include "pathmoor/types.h"

namespace INTERNAL_IFC {

/// A text, held wide, in a code page, or both.
struct CStringX {
    static constexpr uint32_t kNoCodePage = 0xFFFFFFFF;

    std::string multiByte;
    std::string secondMultiByte;  ///< For the host's own use. It is never copied.
    std::wstring wide;
    uint32_t codePage = kNoCodePage;  ///< That of `multiByte`.
};

/// One hit in a line. The host's.
using CTextLineHitPtr = Ptr<IUnknownIfc>;

/// The hits of a line, with counters whose meaning is the host's.
template <class Hit>
struct CTextLineHitList {
    static constexpr size_t kCounterCount = 100;

    virtual ~CTextLineHitList() = default;

    std::vector<Hit> hits;
    std::vector<int32_t> counters = std::vector<int32_t>(kCounterCount);
    int32_t current = -1;
};

using HitList = CTextLineHitList<CTextLineHitPtr>;

/// A line as Wendle makes it.
class ITextLine {
public:
    virtual ~ITextLine() = default;
    virtual int32_t GetLineNumber() const = 0;
    virtual int32_t GetLineIndex() const = 0;
    virtual std::wstring GetText() const = 0;
    virtual int32_t GetValue() const = 0;
    virtual int32_t GetFlags() const = 0;
    virtual Ptr<HitList> GetHitList() const = 0;
};

class ISearchLine {
public:
    /// The line number that stands for no line at all.
    static constexpr int32_t kNoLine = -99;

    virtual ~ISearchLine() = default;
    virtual int32_t GetLineNumber() const = 0;
    virtual void SetLineNumber(int32_t number) = 0;
    virtual int32_t GetLineIndex() const = 0;
    virtual void SetLineIndex(int32_t index) = 0;
    /// Readies the line for another text, and returns the text data to fill.
    virtual Ptr<CStringX> Reset() = 0;
    virtual Ptr<CStringX> GetTextData() const = 0;
    /// Made on first use, with `value`, and then kept.
    virtual Ptr<ITextLine> GetTextLine(int32_t value) = 0;
    virtual bool HasHits() const = 0;
    /// Null when there is none and `create` is false.
    virtual Ptr<HitList> GetHitList(bool create) = 0;
    /// The meaning of the kind is the host's. It starts as 3.
    virtual void SetLineKind(uint32_t kind) = 0;
    virtual uint32_t GetLineKind() const = 0;
    virtual bool GetLineFlag() const = 0;
    virtual void SetOffset(int64_t offset) = 0;
    virtual int64_t GetOffset() const = 0;
    virtual int64_t GetEndOffset() const = 0;
    virtual Ptr<ISearchLine> Clone() const = 0;
    /// Gives back spare memory, the text line included.
    virtual void FreeExtra() = 0;
    /// Ignores a line that is not one of the library's.
    virtual void CopyFrom(const ISearchLine& other) = 0;
    virtual bool IsNoLine() const = 0;
    /// In characters of the multibyte text when there is a code page, else of the wide text.
    virtual int64_t GetLength() const = 0;
};

}  // namespace INTERNAL_IFC
