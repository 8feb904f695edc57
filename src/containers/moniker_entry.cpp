#include "containers/moniker_entry.h"

#include <utility>

#include <boost/make_shared.hpp>

#include "common/format.h"
#include "common/paths.h"
#include "platform/text.h"

namespace pathmoor {
namespace {

/// What stands in XML for a character; empty when it stands for itself.
std::wstring_view EscapeOf(wchar_t c)
{
    switch (c) {
    case L'&':
        return L"&amp;";
    case L'<':
        return L"&lt;";
    case L'>':
        return L"&gt;";
    case L'\'':
        return L"&apos;";
    case L'"':
        return L"&quot;";
    case L'\xFFFE':
    case L'\xFFFF':
        return L"?";
    default:
        return c < L' ' ? L" " : L"";
    }
}

std::wstring EscapeXml(std::wstring_view text)
{
    std::wstring escaped;
    for (const wchar_t c : text) {
        if (const std::wstring_view escape = EscapeOf(c); escape.empty()) {
            escaped += c;
        } else {
            escaped += escape;
        }
    }
    return escaped;
}

}  // namespace

CMonikerEntry::CMonikerEntry(MonikerEntryType type, std::wstring text, std::wstring key,
                             int64_t itemTime)
    : m_type(type), m_text(std::move(text)), m_key(std::move(key)), m_itemTime(itemTime)
{
    if (m_type == MonikerEntryType::kFolder) {
        EndWithSeparator(m_text);
    }
}

bool CMonikerEntry::IsKeyedComposite() const
{
    return m_type == MonikerEntryType::kComposite && m_key.find(L':') != std::wstring::npos;
}

bool CMonikerEntry::IsComposite() const
{
    return m_type == MonikerEntryType::kComposite || m_type == MonikerEntryType::kCompositeFolder;
}

std::wstring CMonikerEntry::GetDisplayText() const
{
    return m_type == MonikerEntryType::kFolder ? StripLongPathPrefix(m_text) : m_text;
}

std::wstring CMonikerEntry::GetXml() const
{
    return FormatString(LR"(<mke t="{}" k="{}">{}</mke>)", static_cast<int32_t>(m_type),
                        EscapeXml(m_key), EscapeXml(m_text));
}

bool CMonikerEntry::IsEqual(const Ptr<IMonikerEntry>& other) const
{
    return other && m_type == other->GetEntryType() && EqualsNoCase(m_text, other->GetText()) &&
           m_key == other->GetKey();
}

bool CMonikerEntry::IsLess(const Ptr<IMonikerEntry>& other) const
{
    if (!other) {
        return false;
    }
    if (const MonikerEntryType type = other->GetEntryType(); m_type != type) {
        return static_cast<int32_t>(m_type) < static_cast<int32_t>(type);
    }
    const int order = CompareNoCase(m_text, other->GetText());
    return order != 0 ? order < 0 : CompareNoCase(m_key, other->GetKey()) < 0;
}

void CMonikerEntry::AppendPath(const std::wstring& component)
{
    m_text += component;
    EndWithSeparator(m_text);
}

std::wstring CMonikerEntry::RenameLast(const std::wstring& name)
{
    std::wstring folder;
    std::wstring oldName = m_text;
    const bool hasFolder = SplitPath(m_text, &folder, &oldName);
    m_text = hasFolder ? JoinExactPath(std::move(folder), name) : name;
    if (m_type == MonikerEntryType::kFolder) {
        EndWithSeparator(m_text);
    } else if (m_type == MonikerEntryType::kComposite && EqualsNoCase(oldName, m_key)) {
        m_key = name;
    }
    return oldName;
}

std::wstring CMonikerEntry::RemoveLastComponent()
{
    std::wstring name;
    if (std::wstring folder; SplitPath(m_text, &folder, &name)) {
        m_text = AsFolderPath(std::move(folder));
    }
    return name;
}

Ptr<IMonikerEntry> CMonikerEntry::Clone() const
{
    return boost::make_shared<CMonikerEntry>(*this);
}

std::wstring CMonikerEntry::GetLastComponent() const
{
    std::wstring name;
    return SplitPath(m_text, nullptr, &name) ? name : m_text;
}

}  // namespace pathmoor
