/*
 * Sets Win32's last error and copies text into callers' buffers, always with a terminator where
 * there is room for one.
 */
#include "platform/posix/results.h"

#include <cerrno>

#include "platform/posix/names.h"

namespace pathmoor::posix {

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

BOOL FailWithErrno()
{
    return Fail(ToWindowsError(errno));
}

DWORD DeliverText(std::wstring_view text, LPWSTR buffer, DWORD capacity)
{
    const auto length = static_cast<DWORD>(text.size());
    // `abc` with capacity 4 is copied and gives 3; with capacity 3 nothing is written and the
    // answer is 4.
    return length < capacity && CopyCutText(text, buffer, capacity) ? length : length + 1;
}

bool CopyCutText(std::wstring_view text, LPWSTR buffer, std::size_t capacity)
{
    if (capacity != 0) {
        buffer[text.copy(buffer, capacity - 1)] = L'\0';
    }
    return text.size() < capacity;
}

}  // namespace pathmoor::posix
