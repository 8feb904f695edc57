/*
 * Holds a severity and two texts. The texts can still change after construction, through
 * `SetFromError` and `AddDetail`, while the severity stays as given.
 */
#pragma once

#include "pathmoor/content_stats.h"

namespace pathmoor {

/// A message that the search attaches to an item.
class CItemNotification final : public IItemNotification {
public:
    CItemNotification(Severity severity, std::wstring message, std::wstring details = {});

    // Replaces the details only if the log has an error.
    void SetFromError(const Ptr<IItemLog>& log) override;
    Severity GetSeverity() const override { return m_severity; }
    std::wstring GetMessage() const override { return m_message; }
    std::wstring GetDetails() const override { return m_details; }
    int64_t GetMemorySize() const override;
    void AddDetail(const std::wstring& text) override;

private:
    Severity m_severity;
    std::wstring m_message;
    std::wstring m_details;
};

}  // namespace pathmoor
