#pragma once

// The record of one file's content search. It has no lock: one thread uses it at a time.

#include "pathmoor/services.h"

namespace INTERNAL_IFC {

enum class Severity : uint32_t { kInfo = 1, kWarning = 2, kError = 3 };

/// A message that the host shows with an item.
class IItemNotification {
public:
    virtual ~IItemNotification() = default;
    /// Takes the details from the log's error, on one line.
    virtual void SetFromError(const Ptr<IItemLog>& log) = 0;
    virtual Severity GetSeverity() const = 0;
    virtual std::wstring GetMessage() const = 0;
    virtual std::wstring GetDetails() const = 0;
    virtual int64_t GetMemorySize() const = 0;
    /// Becomes the details, or follows the message in brackets when there are details already.
    virtual void AddDetail(const std::wstring& text) = 0;
};

/// The content state until the host sets another.
constexpr uint32_t kInitialContentState = 2;

/// The text code, the content state, value 2 and the second object mean what the host wants.
class ISearchContentStats {
public:
    virtual ~ISearchContentStats() = default;
    /// Keeps the text that was extracted from the file.
    virtual void SetText(const std::wstring& text, uint32_t code) = 0;
    /// An item with a line list and this flag is left out of a search of given items.
    virtual void SetContentFlag(bool flag) = 0;
    virtual void SetContentState(uint32_t state) = 0;
    virtual void SetNotification(const Ptr<IItemNotification>& notification) = 0;
    virtual void SetSecondObject(const Ptr<IUnknownIfc>& object) = 0;
    /// Does nothing.
    virtual void Reserved() = 0;
    virtual void SetValue2(uint32_t value) = 0;
    virtual std::wstring GetText() const = 0;
    virtual uint32_t GetTextCode() const = 0;
    virtual bool HasText() const = 0;
    virtual bool GetContentFlag() const = 0;
    virtual uint32_t GetContentState() const = 0;
    virtual Ptr<IItemNotification> GetNotification() const = 0;
    virtual Ptr<IUnknownIfc> GetSecondObject() const = 0;
    virtual std::wstring GetEmptyText() const = 0;
    virtual int64_t GetMemorySize() const = 0;
    /// Lets go of the text and the notification.
    virtual void ReleaseData() = 0;
    virtual bool IsLineSearchDone() const = 0;
    virtual void SetLineSearchDone(bool done) = 0;
    virtual uint32_t GetValue2() const = 0;
    virtual void ClearText() = 0;
    /// Whether the notification is an error.
    virtual bool HasSeverity3Notification() const = 0;
};

/// The statistics that both the library and Wendle make.
class CSearchContentStats final : public ISearchContentStats {
public:
    void SetContentFlag(bool flag) override { m_contentFlag = flag; }
    void SetContentState(uint32_t state) override { m_contentState = state; }
    void SetNotification(const Ptr<IItemNotification>& note) override { m_notification = note; }
    void SetSecondObject(const Ptr<IUnknownIfc>& object) override { m_secondObject = object; }
    void Reserved() override {}
    void SetValue2(uint32_t value) override { m_value2 = value; }
    std::wstring GetText() const override { return m_text; }
    uint32_t GetTextCode() const override { return m_textCode; }
    bool HasText() const override { return m_hasText; }
    bool GetContentFlag() const override { return m_contentFlag; }
    uint32_t GetContentState() const override { return m_contentState; }
    Ptr<IItemNotification> GetNotification() const override { return m_notification; }
    Ptr<IUnknownIfc> GetSecondObject() const override { return m_secondObject; }
    std::wstring GetEmptyText() const override { return {}; }
    bool IsLineSearchDone() const override { return m_lineSearchDone; }
    void SetLineSearchDone(bool done) override { m_lineSearchDone = done; }
    uint32_t GetValue2() const override { return m_value2; }

    void SetText(const std::wstring& text, uint32_t code) override
    {
        m_text = text;
        m_textCode = code;
        m_hasText = true;
    }

    int64_t GetMemorySize() const override
    {
        constexpr int64_t kFixedCharacters = 40;
        // Text counts as UTF-16 on both targets.
        constexpr auto kCharacterBytes = static_cast<int64_t>(sizeof(char16_t));
        const int64_t own =
            kCharacterBytes * (static_cast<int64_t>(m_text.capacity()) + kFixedCharacters);
        return own + (m_notification ? m_notification->GetMemorySize() : 0);
    }

    void ReleaseData() override
    {
        ClearText();
        m_notification.reset();
    }

    void ClearText() override
    {
        std::wstring().swap(m_text);
        m_textCode = 0;
        m_hasText = false;
    }

    bool HasSeverity3Notification() const override
    {
        return m_notification && m_notification->GetSeverity() == Severity::kError;
    }

private:
    std::wstring m_text;
    uint32_t m_textCode = 0;
    bool m_hasText = false;
    bool m_contentFlag = false;
    bool m_lineSearchDone = false;
    uint32_t m_contentState = kInitialContentState;
    uint32_t m_value2 = 0;
    Ptr<IItemNotification> m_notification;
    Ptr<IUnknownIfc> m_secondObject;
};

}  // namespace INTERNAL_IFC
