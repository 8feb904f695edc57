#include "platform/exception.h"

#include <cstdint>
#include <sstream>

namespace pathmoor {

void ThrowFrameworkException(HRESULT hr)
{
    std::wostringstream message;
    if (hr == E_OUTOFMEMORY) {
        message << L"Out of memory.";
    } else {
        message << L"OLE error 0x" << std::hex << static_cast<uint32_t>(hr) << L'.';
    }
    throw new CException(message.str());  // NOLINT(misc-throw-by-value-catch-by-reference)
}

}  // namespace pathmoor
