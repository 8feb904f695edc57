#pragma once

#include <utility>

#include "pathmoor/search_line.h"

namespace pathmoor {

class CSearchLine final : public ISearchLine {
public:
    /// A line without text data.
    CSearchLine() = default;
    explicit CSearchLine(Ptr<CStringX> text) : m_text(std::move(text)) {}
    /// A line of wide text, such as a path for the host's filters.
    explicit CSearchLine(std::wstring text);

    int32_t GetLineNumber() const override { return m_lineNumber; }
    void SetLineNumber(int32_t number) override { m_lineNumber = number; }
    int32_t GetLineIndex() const override { return m_lineIndex; }
    void SetLineIndex(int32_t index) override { m_lineIndex = index; }
    Ptr<CStringX> Reset() override;
    Ptr<CStringX> GetTextData() const override { return m_text; }
    Ptr<ITextLine> GetTextLine(int32_t value) override;
    bool HasHits() const override { return m_hitList && !m_hitList->hits.empty(); }
    Ptr<HitList> GetHitList(bool create) override;
    void SetLineKind(uint32_t kind) override { m_lineKind = kind; }
    uint32_t GetLineKind() const override { return m_lineKind; }
    /// No operation sets the flag.
    bool GetLineFlag() const override { return false; }
    void SetOffset(int64_t offset) override { m_offset = offset; }
    int64_t GetOffset() const override { return m_offset; }
    int64_t GetEndOffset() const override { return m_offset + GetLength(); }
    Ptr<ISearchLine> Clone() const override;
    void FreeExtra() override;
    void CopyFrom(const ISearchLine& other) override;
    bool IsNoLine() const override { return m_lineNumber == kNoLine; }
    int64_t GetLength() const override;

private:
    static constexpr uint32_t kInitialKind = 3;

    CStringX& MakeText();

    Ptr<ITextLine> m_textLine;
    Ptr<CStringX> m_text;
    int32_t m_lineNumber = -1;
    int32_t m_lineIndex = -1;
    uint32_t m_lineKind = kInitialKind;
    Ptr<HitList> m_hitList;
    int64_t m_offset = 0;
};

}  // namespace pathmoor
