// A moniker's two text forms: the key that identifies its place, and the XML that a host stores.
// Hosts keep both, so both are the same on every target and must not change.

#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>

#include <boost/make_shared.hpp>

#include "common/code_page.h"
#include "common/format.h"
#include "common/guard.h"
#include "common/process_wide.h"
#include "containers/moniker.h"
#include "containers/moniker_entry.h"
#include "platform/text.h"

namespace pathmoor {
namespace {

using Entries = std::vector<Ptr<IMonikerEntry>>;

constexpr std::wstring_view kSource = L"Moniker";
constexpr std::wstring_view kParsing = L"Parsing moniker xml";

std::wstring TextKeyOf(const IMonikerEntry& entry)
{
    const auto type = static_cast<int32_t>(entry.GetType());
    const std::wstring text = ToLower(entry.GetDisplayText());
    const std::wstring key = ToLower(entry.GetKey());
    if (key.empty() || key == text) {
        return FormatString(L"{}>{}>+", type, text);
    }
    return FormatString(L"{}>{}>{}>+", type, key, CrcHexOfText(text));
}

std::wstring BuildTextKey(const Entries& entries)
{
    std::wstring key;
    for (const auto& entry : entries) {
        key += TextKeyOf(*entry);
    }
    return key;
}

std::wstring BuildXml(const Entries& entries)
{
    std::wstring xml = FormatString(LR"(<mk c="{}">)", entries.size());
    for (const auto& entry : entries) {
        xml += entry->GetXml();
    }
    return xml + L"</mk>";
}

std::wstring GetCached(std::wstring& cache, const Entries& entries,
                       std::wstring (&build)(const Entries&))
{
    const CAutoLock lock(GetMonikerLock());
    if (cache.empty()) {
        cache = build(entries);
    }
    return cache;
}

/// The parser drops a text of nothing but blanks, which a folder in an archive can have for its
/// name. Written as a character reference, one blank keeps them all.
std::string ProtectBlankTexts(std::string xml)
{
    constexpr std::string_view kBlankEnd = " </mke>";
    for (size_t at = xml.find(kBlankEnd); at != std::string::npos;
         at = xml.find(kBlankEnd, at + 1)) {
        const size_t before = xml.find_last_not_of(' ', at);
        if (before != std::string::npos && xml[before] == '>') {
            xml.replace(at, 1, "&#32;");
        }
    }
    return xml;
}

/// The leading number of the text; 0 when there is none.
MonikerEntryType ReadType(const char* text)
{
    constexpr int kDecimal = 10;
    const long long number = std::strtoll(text, nullptr, kDecimal);
    return static_cast<MonikerEntryType>(std::clamp<long long>(number, INT32_MIN, INT32_MAX));
}

Ptr<IMonikerEntry> ReadEntry(const tinyxml2::XMLElement& element)
{
    const char* type = element.Attribute("t");
    if (!type) {
        ThrowFailure(Result::kInvalidData, kParsing);
    }
    const char* key = element.Attribute("k");
    const tinyxml2::XMLNode* text = element.FirstChild();
    return boost::make_shared<CMonikerEntry>(ReadType(type), Utf8ToWide(text ? text->Value() : ""),
                                             Utf8ToWide(key ? key : ""));
}

Entries ReadEntries(const std::string& utf8)
{
    tinyxml2::XMLDocument document;
    const bool isWellFormed =
        document.Parse(ProtectBlankTexts(utf8).c_str()) == tinyxml2::XML_SUCCESS;
    const tinyxml2::XMLElement* root = isWellFormed ? document.FirstChildElement("mk") : nullptr;
    if (!root) {
        ThrowFailure(Result::kInvalidData, kParsing);
    }
    Entries entries;
    for (const auto* element = root->FirstChildElement("mke"); element;
         element = element->NextSiblingElement("mke")) {
        entries.push_back(ReadEntry(*element));
    }
    return entries;
}

}  // namespace

std::wstring CrcHexOfText(std::wstring_view text)
{
    const std::u16string units = ToUtf16(text);
    return units.empty() ? std::wstring() : Crc32Hex(std::as_bytes(std::span(units)));
}

std::wstring CMoniker::GetTextKey() const
{
    return GetCached(m_textKey, m_entries, BuildTextKey);
}

std::wstring CMoniker::GetXml() const
{
    return GetCached(m_xml, m_entries, BuildXml);
}

HRESULT CMoniker::ParseXml(const std::string& utf8)
{
    return Guarded(kSource, [&] {
        for (const auto& entry : ReadEntries(utf8)) {
            AppendEntry(entry);
        }
        return S_OK;
    });
}

HRESULT CMoniker::ParseXmlText(const std::wstring& text)
{
    return ParseXml(ToMultiByte(CP_UTF8, text));
}

}  // namespace pathmoor
