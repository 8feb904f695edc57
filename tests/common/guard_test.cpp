/*
 * Checks that Guarded turns whatever its body throws into a result code and one log entry, passes
 * success codes through, and returns the code even if logging is impossible. The expected reports
 * are compared letter by letter, so a change to their format has to be made here too. The last
 * test calls the report builder directly.
 */
#include "common/guard.h"

#include <functional>
#include <stdexcept>

#include <gmock/gmock.h>

#include "common/error_report.h"
#include "platform/com_object.h"
#include "platform/com_values.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

class CErrorInfo final : public CComObject<IErrorInfo> {
public:
    HRESULT STDMETHODCALLTYPE GetGUID(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSource(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD*) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE GetDescription(BSTR* text) override
    {
        *text = Bstr(L"No access").Detach();
        return S_OK;
    }
};

TEST(Guard, EachHandlerReportsItsExactTextAndCode)
{
    const struct {
        std::function<void()> fail;
        HRESULT hr;
        std::wstring text;
    } cases[] = {
        {[] { ThrowIfFailed(E_FAIL, L"Seeking to start", 377); }, E_FAIL,
         L"ERROR: Seeking to start failed\r\n\r\n0x80004005 (0x1f) - :377 - Source"},
        {[] { ThrowErrorMessage(Result::kNoThreadPool, L"Just this."); }, Result::kNoThreadPool,
         L"Just this."},
        {[] { throw new CException(std::wstring(1200, L'x')); }, Result::kFrameworkException,
         L"MFC Error\r\n\r\nAdditional information:" + std::wstring(999, L'x') +
             L"\r\nSource:386:31"},
        {[] { throw std::runtime_error("broken"); }, Result::kStdException,
         L"ERROR: broken std::exception\r\n\r\n0x00000000 (0x1f) - :386 - Source"},
        {[] { throw _com_error(E_ACCESSDENIED, MakeCom<CErrorInfo>().Detach()); }, E_ACCESSDENIED,
         L"ERROR: No access _com_error\r\n\r\n0x00000000 (0x1f) - :386 - Source"},
        {[] { throw _com_error(E_ABORT); }, E_ABORT,
         L"ERROR:  _com_error\r\n\r\n0x00000000 (0x1f) - :386 - Source"},
        {[] { throw 7; }, Result::kUnexpectedException,
         L"ERROR: Unexpected error \r\n\r\n0x00000000 (0x1f) - :386 - Source"},
    };
    for (const auto& [fail, hr, text] : cases) {
        CTestLog log;
        const auto body = [&fail = fail] {
            // Set right before the failure, so the guard has to read it before later calls can
            // change it.
            SetLastError(31);
            fail();
            // Never reached, as every case throws; it gives the lambda its return type.
            return S_OK;
        };
        EXPECT_EQ(Guarded(LR"(C:\build\Source)", body, 386), hr);
        ASSERT_THAT(log.Texts(), ElementsAre(text));
        EXPECT_EQ(log.reports.Get()[0].record.hr, hr);
        EXPECT_EQ(log.reports.Get()[0].record.lastError, 31U);
    }
}

TEST(Guard, SuccessCodesPassAndTheLineComesFromTheCallSite)
{
    CTestLog log;
    const auto run = [](HRESULT hr) {
        return Guarded(L"Source", [&] { return ThrowIfFailed(hr, L"Step"); });
    };
    EXPECT_EQ(run(S_FALSE), S_FALSE);
    EXPECT_EQ(run(Result::kDeleteQueued), Result::kDeleteQueued);
    EXPECT_TRUE(log.Texts().empty());

    // The guarded call must stay on the line right below.
    const int32_t line = __LINE__ + 1;
    Guarded(L"Source", [] { return ThrowIfFailed(E_FAIL, L"Step"); });
    EXPECT_EQ(log.reports.Get().at(0).record.line, line);
}

TEST(Guard, TheCodeIsReturnedWithoutALogAndWithOneThatThrows)
{
    struct CBrokenLog : CTestLog {
        void LogError(const CCP_Exception&, const std::wstring&) override { throw 1; }
    };
    const auto fail = [] { return ThrowIfFailed(E_ABORT, L"Step"); };
    EXPECT_EQ(Guarded(L"Source", fail), E_ABORT);
    const CBrokenLog log;
    EXPECT_EQ(Guarded(L"Source", fail), E_ABORT);
}

TEST(ErrorReport, TheSourceIsCutOnlyAfterADriveLetter)
{
    const CCP_Exception record(Result::kNoThreadPool, L"Step", 0, false, CCP_Exception::kNoLine);
    const std::wstring start = L"ERROR: Step failed\r\n\r\n0x8004060d (0x0) - ";
    // A source of two characters is left out altogether, while `src\Source` stays whole.
    // `C:\build\Source` became `Source` in the first test.
    EXPECT_EQ(BuildErrorReport(L"ab", record), start);
    EXPECT_EQ(BuildErrorReport(LR"(src\Source)", record), start + LR"(src\Source)");
    // S_FALSE is a success code, so the word `failed` is missing.
    EXPECT_THAT(BuildErrorReport(L"Source", {S_FALSE, L"Step", 0, false, 3}),
                StartsWith(L"ERROR: Step - "));
}

}  // namespace
}  // namespace pathmoor::test
