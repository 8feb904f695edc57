#pragma once

#include <string_view>

#include "pathmoor/moniker.h"

namespace pathmoor {

/// An operation that needs an entry which the moniker lacks throws `std::out_of_range`.
class CMoniker final : public IMoniker {
public:
    int32_t GetCount() const override { return static_cast<int32_t>(m_entries.size()); }
    Ptr<IMonikerEntry> GetEntry(int32_t index) const override { return m_entries.at(index); }
    Ptr<IMonikerEntry> GetLastEntry() const override { return GetEntry(GetCount() - 1); }
    std::wstring GetDisplayPath() const override { return Join(PathForm::kDisplay); }
    std::wstring GetPath() const override { return Join(PathForm::kRaw); }
    std::wstring GetLocation() const override { return GetDisplayPath(); }
    std::wstring GetTextKey() const override;
    bool HasKeyedComposite() const override;
    bool HasCompositeOrShortcut() const override;
    bool HasCompositeEntry() const override;
    Ptr<IMonikerEntry> RemoveLastEntry() override;
    bool IsEqual(const Ptr<IMoniker>& other) const override;
    bool IsLess(const Ptr<IMoniker>& other) const override;
    void AddEntryFromAttributes(MonikerEntryType type,
                                const Ptr<IContainerItemAttributes>& attributes) override;
    void AddEntry(MonikerEntryType type, const std::wstring& text,
                  const std::wstring& key) override;
    void AddPathEntry(MonikerEntryType type, const std::wstring& text) override;
    void AppendEntry(const Ptr<IMonikerEntry>& entry) override;
    void AppendToLastEntry(const std::wstring& component) override;
    std::wstring RenameLastEntry(const std::wstring& name) override;
    Ptr<IMoniker> Clone() const override { return CloneFirst(m_entries.size()); }
    Ptr<IMoniker> GetParent() const override;
    std::wstring GetXml() const override;
    HRESULT ParseXml(const std::string& utf8) override;
    HRESULT ParseXmlText(const std::wstring& text) override;

    /// `GetLastEntry()->IsComposite()`, false without entries, and without a copy of the entry's
    /// shared count.
    bool EndsInComposite() const { return !m_entries.empty() && m_entries.back()->IsComposite(); }

private:
    enum class PathForm { kRaw, kDisplay };

    std::wstring Join(PathForm form) const;
    Ptr<IMoniker> CloneFirst(size_t count) const;
    void ForgetTexts();

    std::vector<Ptr<IMonikerEntry>> m_entries;  ///< The root first.

    // Empty until asked for. Filled and read under the process-wide moniker lock.
    mutable std::wstring m_xml;
    mutable std::wstring m_textKey;
};

/// A copy of `parent` with one more entry, for the item with those attributes.
Ptr<IMoniker> MakeChildMoniker(const IMoniker& parent, MonikerEntryType type,
                               const Ptr<IContainerItemAttributes>& attributes);

/// The CRC-32 of the text in UTF-16, as eight hexadecimal digits; empty for an empty text.
std::wstring CrcHexOfText(std::wstring_view text);

}  // namespace pathmoor
