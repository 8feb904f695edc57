#include "containers/device/portable_device_wrapper.h"

#include <bit>
#include <latch>
#include <thread>

#include <gmock/gmock.h>

#include "common/progress_helper.h"
#include "containers/device/retry_while_busy.h"
#include "platform/clock.h"
#include "support/scripted_device.h"
#include "support/test_log.h"

namespace pathmoor::test {
namespace {

using testing::ElementsAre;

constexpr auto kBusy = static_cast<HRESULT>(0x800700AA);

/// Counted from 1 after IUnknown's. GCC keeps a virtual function's offset in its table, plus 1.
template <class Operation>
size_t SlotOf(Operation operation)
{
    return std::bit_cast<std::array<size_t, 2>>(operation)[0] / sizeof(void*) - 2;
}

TEST(DeviceInterfaces, OperationsStandInTheSystemsSlots)
{
    using Content = IPortableDeviceContent;
    using Ids = IPortableDevicePropVariantCollection;
    using Values = IPortableDeviceValues;
    EXPECT_THAT((std::array{SlotOf(&IPortableDevice::Open), SlotOf(&IPortableDevice::Content)}),
                ElementsAre(1, 3));
    EXPECT_THAT((std::array{SlotOf(&Content::EnumObjects), SlotOf(&Content::Properties),
                            SlotOf(&Content::Transfer),
                            SlotOf(&Content::GetObjectIDsFromPersistentUniqueIDs)}),
                ElementsAre(1, 2, 3, 7));
    EXPECT_THAT(
        (std::array{SlotOf(&Values::GetValue), SlotOf(&Values::GetStringValue),
                    SlotOf(&Values::GetUnsignedLargeIntegerValue), SlotOf(&Values::GetGuidValue)}),
        ElementsAre(4, 6, 12, 26));
    EXPECT_THAT((std::array{SlotOf(&Ids::GetCount), SlotOf(&Ids::GetAt), SlotOf(&Ids::Add)}),
                ElementsAre(1, 2, 3));
    EXPECT_EQ(SlotOf(&IPortableDeviceKeyCollection::Add), 3);
    EXPECT_EQ(SlotOf(&IEnumPortableDeviceObjectIDs::Next), 1);
    EXPECT_EQ(SlotOf(&IPortableDeviceProperties::GetValues), 3);
    EXPECT_EQ(SlotOf(&IPortableDeviceResources::GetStream), 3);
}

TEST(RetryWhileBusy, PausesAfterEachFailureAndRepeatsOnlyABusyCall)
{
    const struct {
        int busyAnswers;
        HRESULT lastAnswer;
        bool isCancelled;
        HRESULT result;
        int calls;
        int waited;
    } cases[] = {
        {3, S_OK, false, S_OK, 4, 150},          {3, S_OK, true, kBusy, 1, 50},
        {0, E_FAIL, false, E_FAIL, 1, 50},       {0, S_FALSE, true, S_FALSE, 1, 0},
        {1000, S_OK, false, kBusy, 600, 30'000},
    };
    const Clock::CManual clock;
    for (const auto& test : cases) {
        CProgressHelper cancel;
        cancel.AddPredicate([&] { return test.isCancelled; });
        const Milliseconds start = Clock::Now();
        int calls = 0;
        const auto call = [&] { return calls++ < test.busyAnswers ? kBusy : test.lastAnswer; };
        EXPECT_EQ(RetryWhileBusy(&cancel, call), test.result);
        EXPECT_EQ(calls, test.calls);
        EXPECT_EQ((Clock::Now() - start).count(), test.waited);
    }
}

/// Takes no more than `room` bytes, and does not call that a failure.
struct Destination final : IQVStream {
    HRESULT Write(const void* /*buffer*/, uint32_t size, uint32_t* written) override
    {
        *written = writes.emplace_back(std::min(size, room));
        room -= *written;
        return S_OK;
    }

    HRESULT Read(void*, uint32_t, uint32_t*) override { return E_NOTIMPL; }
    HRESULT Seek(int64_t, SeekOrigin, uint64_t*) override { return E_NOTIMPL; }

    uint32_t room = UINT32_MAX;
    std::vector<uint32_t> writes;
};

class DeviceWrapper : public testing::Test {
protected:
    DeviceWrapper() { EXPECT_EQ(m_wrapper.OpenDevice(nullptr), S_OK); }

    CTestLog m_log;
    CScriptedDevice m_device;
    CPortableDeviceWrapper m_wrapper{m_device.script->deviceId};
};

TEST_F(DeviceWrapper, CopyWritesEachReadAtOnceAndAShortWriteFailsIt)
{
    const std::wstring id = m_device.script->AddFile(L"a", std::string(70'000, 'x')).id;
    Destination roomy;
    EXPECT_GE(m_wrapper.CopyObjectData(id, &roomy, nullptr), 0);
    EXPECT_THAT(roomy.writes, ElementsAre(32'768, 32'768, 4'464));

    Destination full;
    full.room = 69'999;
    EXPECT_LT(m_wrapper.CopyObjectData(id, &full, nullptr), 0);
    EXPECT_EQ(m_log.Count(L"Writing to stream"), 1);
}

TEST_F(DeviceWrapper, CopyThatIsCancelledBeforeItsEndFails)
{
    const std::wstring id = m_device.script->AddFile(L"a", std::string(200'000, 'x')).id;
    Destination destination;
    CProgressHelper cancel;
    cancel.AddPredicate([&] { return !destination.writes.empty(); });
    EXPECT_EQ(m_wrapper.CopyObjectData(id, &destination, &cancel), E_ABORT);
    EXPECT_THAT(destination.writes, ElementsAre(32'768));
}

TEST_F(DeviceWrapper, ThreadsThatAskAtOnceShareOneOfEachInterface)
{
    m_device.script->onCall = [](std::string_view) {
        std::this_thread::sleep_for(Milliseconds(2));
        return S_OK;
    };
    constexpr int kThreads = 6;
    std::latch start(kThreads);
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            start.arrive_and_wait();
            EXPECT_EQ(m_wrapper.GetResourcesInterface(nullptr), S_OK);
            EXPECT_EQ(m_wrapper.GetPropertiesInterface(nullptr), S_OK);
        });
    }
    threads.clear();
    EXPECT_THAT(m_device.script->calls.Get(),
                ElementsAre("Open", "Content", "Transfer", "Properties"));
}

}  // namespace
}  // namespace pathmoor::test
