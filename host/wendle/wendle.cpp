#include "pathmoor/wendle.h"

#include <utility>

#include <boost/make_shared.hpp>

namespace pathmoor {
namespace {

class CTextLine final : public ITextLine {
public:
    CTextLine(int32_t lineNumber, int32_t lineIndex, std::wstring text, int32_t value,
              int32_t flags, Ptr<HitList> hits)
        : m_lineNumber(lineNumber),
          m_lineIndex(lineIndex),
          m_text(std::move(text)),
          m_value(value),
          m_flags(flags),
          m_hits(std::move(hits))
    {}

    int32_t GetLineNumber() const override { return m_lineNumber; }
    int32_t GetLineIndex() const override { return m_lineIndex; }
    std::wstring GetText() const override { return m_text; }
    int32_t GetValue() const override { return m_value; }
    int32_t GetFlags() const override { return m_flags; }
    Ptr<HitList> GetHitList() const override { return m_hits; }

private:
    const int32_t m_lineNumber;
    const int32_t m_lineIndex;
    const std::wstring m_text;
    const int32_t m_value;
    const int32_t m_flags;
    const Ptr<HitList> m_hits;
};

}  // namespace
}  // namespace pathmoor

namespace WENDLE {

Ptr<INTERNAL_IFC::ISearchContentStats> CreateSearchContentStats()
{
    return boost::make_shared<INTERNAL_IFC::CSearchContentStats>();
}

Ptr<INTERNAL_IFC::ITextLine> CreateTextLine(int32_t lineNumber, int32_t lineIndex,
                                            const std::wstring& text, int32_t value, int32_t flags,
                                            const Ptr<INTERNAL_IFC::HitList>& hits)
{
    return boost::make_shared<pathmoor::CTextLine>(lineNumber, lineIndex, text, value, flags, hits);
}

}  // namespace WENDLE
