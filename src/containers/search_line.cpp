#include "containers/search_line.h"

#include <algorithm>

#include <boost/make_shared.hpp>

#include "common/code_page.h"
#include "pathmoor/wendle.h"

namespace pathmoor {
namespace {

bool HasCodePage(const CStringX& text)
{
    return text.codePage != CStringX::kNoCodePage;
}

}  // namespace

CSearchLine::CSearchLine(std::wstring text)
{
    MakeText().wide = std::move(text);
}

CStringX& CSearchLine::MakeText()
{
    if (!m_text) {
        m_text = boost::make_shared<CStringX>();
    }
    return *m_text;
}

Ptr<CStringX> CSearchLine::Reset()
{
    m_lineNumber = 0;
    m_textLine.reset();
    m_lineKind = kInitialKind;
    if (m_hitList) {
        std::ranges::fill(m_hitList->counters, 0);
        m_hitList->hits.clear();
    }
    return m_text;
}

Ptr<ITextLine> CSearchLine::GetTextLine(int32_t value)
{
    if (!m_textLine) {
        CStringX& text = MakeText();
        if (HasCodePage(text) && text.wide.empty()) {
            MultiByteToWide(text.codePage, text.multiByte, text.wide);
        }
        m_textLine =
            WENDLE::CreateTextLine(m_lineNumber, m_lineIndex, text.wide, value, 0, nullptr);
    }
    return m_textLine;
}

Ptr<HitList> CSearchLine::GetHitList(bool create)
{
    if (!m_hitList && create) {
        m_hitList = boost::make_shared<HitList>();
    }
    return m_hitList;
}

Ptr<ISearchLine> CSearchLine::Clone() const
{
    auto copy = boost::make_shared<CSearchLine>();
    copy->CopyFrom(*this);
    return copy;
}

void CSearchLine::FreeExtra()
{
    if (m_text) {
        m_text->multiByte.shrink_to_fit();
        m_text->wide.shrink_to_fit();
    }
    m_textLine.reset();
}

// The text data and the hit list are filled in place, since the host may hold them.
void CSearchLine::CopyFrom(const ISearchLine& other)
{
    const auto* line = dynamic_cast<const CSearchLine*>(&other);
    if (!line) {
        return;
    }
    const CStringX noText;
    const CStringX& theirs = line->m_text ? *line->m_text : noText;
    CStringX& text = MakeText();
    text.multiByte = theirs.multiByte;
    text.wide = theirs.wide;
    text.codePage = theirs.codePage;

    m_lineNumber = line->m_lineNumber;
    m_lineIndex = line->m_lineIndex;
    m_lineKind = line->m_lineKind;
    m_offset = line->m_offset;
    if (line->m_hitList) {
        *GetHitList(true) = *line->m_hitList;
    } else {
        m_hitList.reset();
    }
}

int64_t CSearchLine::GetLength() const
{
    if (!m_text) {
        return 0;
    }
    return HasCodePage(*m_text) ? std::ssize(m_text->multiByte) : std::ssize(m_text->wide);
}

}  // namespace pathmoor
