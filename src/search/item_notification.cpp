/*
 * Builds the texts of a message for an item, and takes the details from a log's error when there
 * is one.
 */
#include "search/item_notification.h"

#include <utility>

#include <boost/algorithm/string/replace.hpp>

namespace pathmoor {
namespace {

std::wstring DescribeError(const ILogError& error)
{
    std::wstring text;
    bool isFinal = false;
    error.GetText(text, isFinal);
    if (isFinal) {
        return text;
    }
    std::wstring additional;
    error.GetAdditionalText(additional, 1, 0);
    return text + L" - Additional: " + additional;
}

}  // namespace

CItemNotification::CItemNotification(Severity severity, std::wstring message, std::wstring details)
    : m_severity(severity), m_message(std::move(message)), m_details(std::move(details))
{}

void CItemNotification::SetFromError(const Ptr<IItemLog>& log)
{
    Ptr<ILogError> error;
    log->GetError(error);
    if (error) {
        m_details = DescribeError(*error);
    }
    // Runs without an error too, and then joins the lines of the details that were already there.
    boost::replace_all(m_details, L"\r\n", L" ");
}

// Counts capacity rather than length: capacities of 20 and 10 give 60 bytes.
int64_t CItemNotification::GetMemorySize() const
{
    // Text counts as UTF-16 on both targets.
    return static_cast<int64_t>(sizeof(char16_t) * (m_message.capacity() + m_details.capacity()));
}

void CItemNotification::AddDetail(const std::wstring& text)
{
    if (m_details.empty()) {
        m_details = text;
    } else {
        // With details already set, the message "Skipped" and the text "locked" become "Skipped
        // (locked)".
        m_message += L" (" + text + L")";
    }
}

}  // namespace pathmoor
