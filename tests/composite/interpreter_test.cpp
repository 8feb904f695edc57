// What no export reaches: an interpreter's identity, the library manager and a bare composite.

#include <boost/make_shared.hpp>
#include <gmock/gmock.h>

#include "composite/container_composite.h"
#include "composite/extension_info.h"
#include "composite/library_mgr.h"
#include "containers/moniker.h"
#include "containers/moniker_entry.h"
#include "platform/file_time.h"
#include "support/test_descriptor.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

// One info object serves throughout while its descriptor changes underneath, so kind and id have
// to be read from the descriptor at the time of the call. Values cached in the constructor would
// fail the later rows.
TEST(InterpreterInfo, KindAndIdFollowFromTheDescriptor)
{
    const auto descriptor = boost::make_shared<TestDescriptor>();
    descriptor->name = L"Zip";
    const CExtensionInfo info(L"zip", descriptor);
    EXPECT_EQ(info.GetKind(), InterpreterKind::kOther);
    EXPECT_TRUE(info.IsPlainTextSearchable());
    EXPECT_EQ(MakeInterpreterUniqueId(info), L"269c4b09");

    descriptor->config = boost::make_shared<TestConfig>();
    // Where a type names two kinds, textconverter beats textinterpreter and textinterpreter beats
    // defaultinterpreter, even though the loser stands first in the text.
    const std::pair<const wchar_t*, InterpreterKind> cases[] = {
        {L"textinterpreter textconverter", InterpreterKind::kTextConverter},
        {L"defaultinterpreter textinterpreter", InterpreterKind::kTextInterpreter},
        {L"a defaultinterpreter", InterpreterKind::kDefaultInterpreter},
    };
    for (const auto& [type, kind] : cases) {
        descriptor->config->type = type;
        EXPECT_EQ(info.GetKind(), kind) << type;
        EXPECT_NE(MakeInterpreterUniqueId(info), L"269c4b09");
    }
}

TEST(LibraryMgr, TriesEachLibraryOnce)
{
    const CTestLog log;
    CLibraryMgr manager;
    ComPtr<IUnknown> object;
    EXPECT_EQ(manager.CreateExtension(L"Missing.dll", L"Any", object), E_FAIL);
    // The spelling differs only in case, so this request meets the remembered failure: two
    // requests are reported, but a single load is tried.
    EXPECT_EQ(manager.CreateExtension(L"MISSING.DLL", L"Any", object), E_FAIL);
    EXPECT_EQ(log.Count(L"Loading library from install location"), 1U);
    EXPECT_EQ(log.Count(L"Getting library"), 2U);
}

TEST(LibraryMgr, FailsTheStepOfAMissingExport)
{
    CLibraryMgr manager;
    EXPECT_NE(manager.GetLibrary(L"Ambrel.dll"), nullptr);
    // The library itself loads, so the exception comes from looking up the export, and its text is
    // the step given as the last argument.
    EXPECT_THAT([&] { manager.GetExport<void()>(L"Ambrel.dll", "VelCreateInstance", L"Finding"); },
                testing::Throws<CCP_Exception>(testing::Field(&CCP_Exception::text, L"Finding")));
}

TEST(Composite, WithoutAttributesIsNamedByItsEntryAndDatedNow)
{
    const auto composite = CreateCompositeContainer(
        boost::make_shared<CMoniker>(),
        boost::make_shared<CMonikerEntry>(MonikerEntryType::kComposite, L"a.box", L"key"));
    EXPECT_EQ(composite->GetFileName(), L"a.box");
    EXPECT_EQ(composite->GetSize(), 0U);
    EXPECT_EQ(composite->GetAccessType(), AccessType::kNone);

    // A FILETIME tick is 100 ns, so a minute is 60 * 10,000,000 = 6e8 ticks. The tolerance covers
    // the time between the two clock readings.
    constexpr double kTicksPerMinute = 6e8;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    EXPECT_NEAR(static_cast<double>(ToTicks(composite->GetModifiedTime())),
                static_cast<double>(ToTicks(now)), kTicksPerMinute);
}

}  // namespace
}  // namespace pathmoor::test
