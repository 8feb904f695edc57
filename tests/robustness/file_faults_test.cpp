// A fault at each system call that the Linux file layer makes for one search.

#include "platform/posix/system_call.h"
#include "robustness/fault_fixture.h"
#include "search/search_fixture.h"

namespace pathmoor::test {
namespace {

CFault* g_fault = nullptr;

/// A file that cannot be deleted stays, whatever the library does; so deleting always works.
int InjectFault(std::string_view call)
{
    const bool deletes = call == "fstatat" || call == "unlinkat";
    return !deletes && g_fault->Strikes(call) ? EIO : 0;
}

class FileFaults : public CFaultFixture {
protected:
    FileFaults()
    {
        g_fault = &m_fault;
        m_search = [](CTestHost& host) {
            posix::SetFaultHook(InjectFault);
            const HRESULT hr = host.Search();
            posix::SetFaultHook(nullptr);
            return hr;
        };
    }
};

PATHMOOR_IN_EVERY_MODE(FileFaults);

TEST_P(FileFaults, OneCallFails)
{
    // A folder that does not open is listed as empty, and a shortcut without a target as a file.
    m_mayLoseQuietly = [](auto call) {
        return call == "openat" || call == "getdents64" || call == "statx";
    };
    TryEveryCall(Span::kOneCall);
}

TEST_P(FileFaults, EveryCallFailsFromSomeCallOn)
{
    TryEveryCall(Span::kFromThenOn);
}

}  // namespace
}  // namespace pathmoor::test
