/*
 * Checks the global manager and its table of services, the language texts, the program's folder
 * and the hooks for crash reports. The table and the hooks are shared by the whole process, so
 * what a test sets there it or TearDown takes out again.
 */
#include "pathmoor/hollin.h"

#include <set>
#include <thread>

#include <boost/make_shared.hpp>
#include <gmock/gmock.h>

namespace pathmoor {
namespace {

class Hollin : public testing::Test {
protected:
    static constexpr auto kId = static_cast<ServiceId>(100);

    void TearDown() override { m_global->SetService(kId, nullptr); }

    Ptr<IUnknownMgr> Service(ServiceId id) const
    {
        // The pointer starts out set, so an empty result shows that GetService cleared it for an
        // unknown id.
        Ptr<IUnknownMgr> service = boost::make_shared<IUnknownMgr>();
        m_global->GetService(service, id);
        return service;
    }

    // GetGlobalMgr fills these two while m_global is initialised. They must stay above it, or
    // their own initialisation would come later and empty them again.
    Ptr<RES::ILanguageMgr> m_language;
    Ptr<FEATURE::IFeatureMgr> m_features;
    Ptr<IGlobalMgr> m_global = HOLLIN::GetGlobalMgr(m_language, m_features);
};

TEST_F(Hollin, AllCallersShareOneTableOfServices)
{
    const auto service = boost::make_shared<IUnknownMgr>();
    HOLLIN::GetGlobalMgr(m_language, m_features)->SetService(kId, service);
    EXPECT_EQ(Service(kId), service);
    EXPECT_FALSE(Service(static_cast<ServiceId>(101)));

    m_global->SetService(kId, nullptr);
    EXPECT_FALSE(Service(kId));
    // Only the local pointer is left, so the table has let go of the service.
    EXPECT_EQ(service.use_count(), 1);
}

TEST_F(Hollin, ThreadsMayReplaceServicesThatUseTheTableAsTheyEnd)
{
    const auto replace = [&] {
        for (int i = 0; i < 1000; ++i) {
            // The deleter looks into the table itself. If the table released the old service under
            // a lock that GetService needs, the thread would wait for itself.
            m_global->SetService(kId, Ptr<IUnknownMgr>(new IUnknownMgr, [&](IUnknownMgr* service) {
                                     Service(kId);
                                     delete service;
                                 }));
            // Neither thread clears the entry, so some service must be found whichever thread set
            // it last.
            EXPECT_TRUE(Service(kId));
        }
    };
    // Declared after replace, the thread is joined before the lambda it uses goes away.
    const std::jthread other(replace);
    replace();
}

TEST_F(Hollin, EachLanguageIdHasATextOfItsOwn)
{
    // Starting with the empty text makes an empty answer fail the insertion, just as a repeated
    // one does.
    std::set<std::wstring> texts{L""};
    for (const int id : {34, 88, 243, 365, 487, 488, 641, 662, 790, 918, 920}) {
        const wchar_t* text = m_language->GetString(static_cast<RES::StringId>(id));
        EXPECT_TRUE(text && texts.insert(text).second) << id;
    }
    EXPECT_EQ(m_language->GetString(static_cast<RES::StringId>(1)), nullptr);
}

TEST_F(Hollin, TheAppPathIsTheFolderOfTheProgram)
{
    std::wstring folder;
    ASSERT_EQ(HOLLIN::GetAppPath(folder), S_OK);
    const auto holds = [&](const wchar_t* name) {
        return GetFileAttributesW((folder + L'\\' + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    EXPECT_TRUE(holds(L"siblings_tests") || holds(L"siblings_tests.exe"));
}

TEST_F(Hollin, TheCrashReporterIsCalledOnlyWhileItIsSet)
{
    testing::MockFunction<int(DWORD)> install;
    testing::MockFunction<void()> remove;
    // The mock returns 0 and then 5, and both must come through unchanged. A third call would fail
    // the test, so the last InstallCrashHandlers has to give its non-zero result without reaching
    // the mock.
    EXPECT_CALL(install, Call(7)).WillOnce(testing::Return(0)).WillOnce(testing::Return(5));
    EXPECT_CALL(remove, Call());

    HOLLIN::SetCrashReporter({install.AsStdFunction(), remove.AsStdFunction()});
    EXPECT_EQ(HOLLIN::InstallCrashHandlers(7), 0);
    EXPECT_EQ(HOLLIN::InstallCrashHandlers(7), 5);
    HOLLIN::RemoveCrashHandlers();

    // The hooks refer to mocks that live in this test, so they must be taken out before it ends.
    HOLLIN::SetCrashReporter({});
    EXPECT_NE(HOLLIN::InstallCrashHandlers(7), 0);
    HOLLIN::RemoveCrashHandlers();
}

}  // namespace
}  // namespace pathmoor
