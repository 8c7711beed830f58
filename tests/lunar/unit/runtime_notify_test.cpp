// The component's notification channel: the hand-over of the runtime's callback, the codes the
// notify function refuses, and the records of unit events and destruction reports.
#include "lunar/unit/runtime_notify.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace lunar {
namespace {

// One callback invocation as it arrived. For codes other than NotifyEvent the record stays zeroed.
struct Call {
    std::int32_t code;
    std::intptr_t p1;
    std::intptr_t p2;
    rtabi::EventNotifyRecord record;  // a copy, for NotifyEvent
};

// The callback is a plain function with no context argument, so what it sees and what it answers
// live at namespace scope. SetUp resets both.
std::vector<Call> calls;
std::int32_t callbackResult = 0;

// Stands in for the runtime. It returns callbackResult so that a test can tell whether the answer
// travels back to the caller.
std::int32_t Recorder(std::int32_t code, std::intptr_t p1, std::intptr_t p2)
{
    Call call{code, p1, p2, {}};
    // For this code p1 is the address of the record. The copy is made during the call because the
    // tests look at it only after the sender has returned.
    if (code == rtabi::NotifyEvent)
        call.record = *reinterpret_cast<rtabi::EventNotifyRecord*>(p1);
    calls.push_back(call);
    return callbackResult;
}

// Leaves calls untouched and answers 77, so both the result and the list show which callback ran.
std::int32_t Other(std::int32_t, std::intptr_t, std::intptr_t)
{
    return 77;
}

const std::intptr_t kRecorder = reinterpret_cast<std::intptr_t>(&Recorder);

class RuntimeNotify : public testing::Test {
protected:
    void SetUp() override
    {
        calls.clear();
        callbackResult = 0;
    }
    // A null hand-over empties the slot again, so no test sees another's callback.
    void TearDown() override { LunarLibraryNotify(rtabi::NotifyHandOverCallback, 0, 0); }
};

// Runs with the slot as the process started it, or as the null hand-over of the last test left it.
TEST_F(RuntimeNotify, NothingIsCalledBeforeTheCallbackArrives)
{
    EXPECT_EQ(CallRuntimeNotify(rtabi::NotifyEvent, 1, 2), 0);
    EXPECT_EQ(RaiseUnitEvent(0x52010001, 0x16010009, 2), 0);
    EXPECT_EQ(ReportUnitDestroyed(0x52010001, 0x16010009), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RuntimeNotify, OnlyTheHandOverIsAnsweredAndOtherCodesKeepTheCallback)
{
    EXPECT_EQ(LunarLibraryNotify(rtabi::NotifyHandOverCallback, kRecorder, 0), 0);
    const std::intptr_t other = reinterpret_cast<std::intptr_t>(&Other);
    // Each refused code carries the address of Other. Had one of them been stored, the call below
    // would return 77 and record nothing, instead of returning 5 with one entry.
    for (const std::int32_t code : {rtabi::NotifyProgramEnd, rtabi::NotifyDataType, 0, 2, 2000}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(LunarLibraryNotify(code, other, 0), -1);
        EXPECT_EQ(SetRuntimeNotifyCallback(code, other, 0), -1);
    }
    callbackResult = 5;
    // Three different numbers, so swapped or dropped arguments would show.
    EXPECT_EQ(CallRuntimeNotify(31, 41, 59), 5);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, 31);
    EXPECT_EQ(calls[0].p1, 41);
    EXPECT_EQ(calls[0].p2, 59);
}

TEST_F(RuntimeNotify, ALaterHandOverReplacesTheCallbackAndNullEmptiesIt)
{
    LunarLibraryNotify(rtabi::NotifyHandOverCallback, kRecorder, 123);
    EXPECT_EQ(
        SetRuntimeNotifyCallback(rtabi::NotifyHandOverCallback, reinterpret_cast<std::intptr_t>(&Other), 0),
        0);
    EXPECT_EQ(CallRuntimeNotify(1, 0, 0), 77);
    // Null is accepted as a hand-over and answered with 0. The next call then yields 0, as it does
    // before any callback has arrived.
    EXPECT_EQ(SetRuntimeNotifyCallback(rtabi::NotifyHandOverCallback, 0, 0), 0);
    EXPECT_EQ(CallRuntimeNotify(1, 0, 0), 0);
    // Recorder was replaced before the first call, so it must have seen nothing.
    EXPECT_TRUE(calls.empty());
}

TEST_F(RuntimeNotify, AnEventGoesOutAsARecordWithItsArgumentsAndNoResult)
{
    LunarLibraryNotify(rtabi::NotifyHandOverCallback, kRecorder, 0);
    callbackResult = 1;
    // The braced list sets both the slots and the count: four values give argumentCount 4, and
    // slot 4, the first one past them, stays 0. The callback's 1 comes back as the return value,
    // while the record's own result fields stay 0.
    EXPECT_EQ(RaiseUnitEvent(0x52010001, 0x16010009, 3, {2024, 2, 10, -1}), 1);
    EXPECT_EQ(RaiseUnitEvent(0x52010002, 0x1601000a, 0), 1);
    ASSERT_EQ(calls.size(), 2u);

    // References into calls hold only while nothing more is recorded, so both events are raised
    // first.
    const Call& four = calls[0];
    EXPECT_EQ(four.code, rtabi::NotifyEvent);
    EXPECT_EQ(four.p2, 0);
    EXPECT_EQ(four.record.windowId, 0x52010001u);
    EXPECT_EQ(four.record.unitId, 0x16010009u);
    EXPECT_EQ(four.record.eventIndex, 3);
    EXPECT_EQ(four.record.argumentCount, 4);
    EXPECT_EQ(four.record.arguments[0], 2024);
    EXPECT_EQ(four.record.arguments[1], 2);
    EXPECT_EQ(four.record.arguments[2], 10);
    EXPECT_EQ(four.record.arguments[3], -1);
    EXPECT_EQ(four.record.arguments[4], 0);
    EXPECT_EQ(four.record.hasResult, 0);
    EXPECT_EQ(four.record.result, 0);

    const Call& none = calls[1];
    EXPECT_EQ(none.record.windowId, 0x52010002u);
    EXPECT_EQ(none.record.unitId, 0x1601000au);
    EXPECT_EQ(none.record.eventIndex, 0);
    EXPECT_EQ(none.record.argumentCount, 0);
    for (const std::int32_t slot : none.record.arguments)
        EXPECT_EQ(slot, 0);
}

TEST_F(RuntimeNotify, ADestroyedUnitWindowIsReportedByItsIds)
{
    LunarLibraryNotify(rtabi::NotifyHandOverCallback, kRecorder, 0);
    ReportUnitDestroyed(0x52010001, 0x16010009);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, rtabi::NotifyUnitDestroyed);
    // Unlike an event, this report carries the ids directly in p1 and p2, with no record behind an
    // address.
    EXPECT_EQ(calls[0].p1, 0x52010001);
    EXPECT_EQ(calls[0].p2, 0x16010009);
}

}  // namespace
}  // namespace lunar
