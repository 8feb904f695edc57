#include "containers/moniker.h"

#include <algorithm>
#include <typeinfo>

#include <boost/make_shared.hpp>

#include "common/paths.h"
#include "containers/moniker_entry.h"
#include "pathmoor/item.h"
#include "platform/file_time.h"

namespace pathmoor {
namespace {

/// Null for an entry of the host's own making, whose text can only be had as a copy.
const std::wstring* PeekText(const IMonikerEntry& entry)
{
    const bool isOurs = typeid(entry) == typeid(CMonikerEntry);
    return isOurs ? &static_cast<const CMonikerEntry&>(entry).PeekText() : nullptr;
}

size_t EstimatePathLength(const std::vector<Ptr<IMonikerEntry>>& entries)
{
    size_t length = entries.size();
    for (const auto& entry : entries) {
        const std::wstring* text = PeekText(*entry);
        length += text ? text->size() : 0;
    }
    return length;
}

bool IsCompositeRoot(const IMonikerEntry& entry)
{
    return entry.GetType() == MonikerEntryType::kCompositeFolder && entry.GetKey().empty() &&
           entry.GetText().empty();
}

}  // namespace

// A path is asked for once or more for every file, so it is built in one allocation.
std::wstring CMoniker::Join(PathForm form) const
{
    const bool display = form == PathForm::kDisplay;
    std::wstring path;
    path.reserve(EstimatePathLength(m_entries));
    for (const auto& entry : m_entries) {
        const std::wstring* text = PeekText(*entry);
        if (!text) {
            path += display ? entry->GetDisplayText() : entry->GetText();
        } else if (display && entry->GetType() == MonikerEntryType::kFolder) {
            AppendWithoutLongPathPrefix(path, *text);
        } else {
            path += *text;
        }
        EndWithSeparator(path);
    }
    return path;
}

bool CMoniker::HasKeyedComposite() const
{
    return std::any_of(m_entries.rbegin(), m_entries.rend(),
                       [](const auto& entry) { return entry->IsKeyedComposite(); });
}

bool CMoniker::HasCompositeOrShortcut() const
{
    return std::ranges::any_of(m_entries, [](const auto& entry) {
        return entry->IsComposite() || entry->GetType() == MonikerEntryType::kShortcut;
    });
}

bool CMoniker::HasCompositeEntry() const
{
    return std::ranges::any_of(m_entries, [](const auto& entry) { return entry->IsComposite(); });
}

Ptr<IMonikerEntry> CMoniker::RemoveLastEntry()
{
    Ptr<IMonikerEntry> last = GetLastEntry();
    m_entries.pop_back();
    ForgetTexts();
    return last;
}

bool CMoniker::IsEqual(const Ptr<IMoniker>& other) const
{
    if (!other || other->GetCount() != GetCount()) {
        return false;
    }
    for (int32_t i = 0; i < GetCount(); ++i) {
        if (!m_entries[i]->IsEqual(other->GetEntry(i))) {
            return false;
        }
    }
    return true;
}

bool CMoniker::IsLess(const Ptr<IMoniker>& other) const
{
    if (!other || other.get() == this) {
        return false;
    }
    const int32_t common = std::min(GetCount(), other->GetCount());
    for (int32_t i = 0; i < common; ++i) {
        const Ptr<IMonikerEntry> theirs = other->GetEntry(i);
        if (m_entries[i]->IsLess(theirs)) {
            return true;
        }
        if (theirs->IsLess(m_entries[i])) {
            return false;
        }
    }
    return GetCount() < other->GetCount();
}

void CMoniker::AddEntryFromAttributes(MonikerEntryType type,
                                      const Ptr<IContainerItemAttributes>& attributes)
{
    const auto time = static_cast<int64_t>(ToTicks(attributes->GetModifiedTime()));
    AppendEntry(
        boost::make_shared<CMonikerEntry>(type, attributes->GetName(), attributes->GetKey(), time));
}

void CMoniker::AddEntry(MonikerEntryType type, const std::wstring& text, const std::wstring& key)
{
    AppendEntry(boost::make_shared<CMonikerEntry>(type, text, key));
}

void CMoniker::AddPathEntry(MonikerEntryType type, const std::wstring& text)
{
    AddEntry(type, text, {});
}

void CMoniker::AppendEntry(const Ptr<IMonikerEntry>& entry)
{
    m_entries.push_back(entry);
    ForgetTexts();
}

void CMoniker::AppendToLastEntry(const std::wstring& component)
{
    ForgetTexts();
    GetLastEntry()->AppendPath(component);
}

std::wstring CMoniker::RenameLastEntry(const std::wstring& name)
{
    ForgetTexts();
    const Ptr<IMonikerEntry> last = GetLastEntry();
    return (IsCompositeRoot(*last) ? GetEntry(GetCount() - 2) : last)->RenameLast(name);
}

Ptr<IMoniker> CMoniker::GetParent() const
{
    if (m_entries.size() > 1) {
        return CloneFirst(m_entries.size() - 1);
    }
    Ptr<IMoniker> parent = Clone();
    parent->GetLastEntry()->RemoveLastComponent();
    return parent;
}

Ptr<IMoniker> CMoniker::CloneFirst(size_t count) const
{
    auto copy = boost::make_shared<CMoniker>();
    copy->m_entries.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        copy->m_entries.push_back(m_entries[i]->Clone());
    }
    return copy;
}

void CMoniker::ForgetTexts()
{
    m_xml.clear();
    m_textKey.clear();
}

Ptr<IMoniker> MakeChildMoniker(const IMoniker& parent, MonikerEntryType type,
                               const Ptr<IContainerItemAttributes>& attributes)
{
    Ptr<IMoniker> child = parent.Clone();
    child->AddEntryFromAttributes(type, attributes);
    return child;
}

}  // namespace pathmoor
