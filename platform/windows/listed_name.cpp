#include "platform/listed_name.h"

#include "platform/handle.h"

namespace pathmoor {

std::wstring GetMovedName(const std::wstring& /*from*/, const std::wstring& to)
{
    // As a pattern, such a name would find other files. No file has one.
    if (to.find(L'*', to.find_last_of(L"\\/") + 1) != std::wstring::npos) {
        return {};
    }
    WIN32_FIND_DATAW found{};
    const FindHandle find(FindFirstFileExW(to.c_str(), FindExInfoStandard, &found,
                                           FindExSearchNameMatch, nullptr, 0));
    return find ? found.cFileName : std::wstring();
}

}  // namespace pathmoor
