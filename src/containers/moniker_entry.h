#pragma once

#include "pathmoor/moniker.h"

namespace pathmoor {

class CMonikerEntry final : public IMonikerEntry {
public:
    /// The text of a folder gets its closing backslash; nothing else is normalised.
    CMonikerEntry(MonikerEntryType type, std::wstring text, std::wstring key,
                  int64_t itemTime = kNoTime);

    bool IsKeyedComposite() const override;
    bool IsComposite() const override;
    MonikerEntryType GetType() const override { return m_type; }
    std::wstring GetText() const override { return m_text; }
    std::wstring GetDisplayText() const override;
    std::wstring GetKey() const override { return m_key; }
    std::wstring GetXml() const override;
    MonikerEntryType GetEntryType() const override { return m_type; }
    bool IsEqual(const Ptr<IMonikerEntry>& other) const override;
    bool IsLess(const Ptr<IMonikerEntry>& other) const override;
    void AppendPath(const std::wstring& component) override;
    std::wstring RenameLast(const std::wstring& name) override;
    std::wstring RemoveLastComponent() override;
    Ptr<IMonikerEntry> Clone() const override;
    int64_t GetModifiedTime() const override { return m_itemTime; }
    std::wstring GetLastComponent() const override;

    /// The text without a copy; valid until the entry changes.
    const std::wstring& PeekText() const { return m_text; }

private:
    MonikerEntryType m_type;
    std::wstring m_text;
    std::wstring m_key;
    int64_t m_itemTime;
};

}  // namespace pathmoor
