// A temporary copy that the disk refuses, which only the Linux layer can be made to do.

#include <gmock/gmock.h>

#include "common/base_access_token.h"
#include "platform/posix/system_call.h"
#include "support/temp_tree.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

TEST(NativeAccessToken, ACopyThatCannotBeWrittenOrClosedIsRemovedAndTriedAgain)
{
    const struct {
        posix::FaultHook fault;
        std::wstring step;
    } cases[] = {
        {[](std::string_view call) { return call == "write" ? ENOSPC : 0; }, L"Writing LE BOM"},
        {[](std::string_view call) { return call == "close" ? EIO : 0; }, L"Closing temp file"},
    };
    for (const auto& [fault, step] : cases) {
        const CTestLog log;
        const auto token = CBaseAccessToken::Create({});
        token->SetText(L"text");

        posix::SetFaultHook(fault);
        EXPECT_EQ(token->GetPath(), L"");
        posix::SetFaultHook(nullptr);
        EXPECT_EQ(log.Count(step), 1U);
        EXPECT_THAT(TempFiles(), testing::IsEmpty());
        EXPECT_NE(token->GetPath(), L"");
    }
}

}  // namespace
}  // namespace pathmoor::test
