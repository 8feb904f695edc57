#include "pathmoor/hollin.h"
#include "platform/last_error.h"

namespace HOLLIN {

HRESULT GetAppPath(std::wstring& folder)
{
    // A path that fills the buffer has been cut.
    for (DWORD capacity = MAX_PATH;; capacity *= 2) {
        std::wstring program(capacity, L'\0');
        const DWORD length = GetModuleFileNameW(nullptr, program.data(), capacity);
        if (length == 0) {
            return pathmoor::LastErrorResult();
        }
        if (length < capacity) {
            folder = program.substr(0, program.rfind(L'\\', length));
            return S_OK;
        }
    }
}

}  // namespace HOLLIN
