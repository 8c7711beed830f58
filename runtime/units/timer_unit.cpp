/*
 * Drives a wxTimer from the unit's stored interval and raises the unit's event on each tick.
 * Accepts compares a written value with the stored interval, and Apply then brings the store and
 * the running timer in line with it. The timer holds its own copy of the window and unit ids, so a
 * tick reads nothing from the property store.
 */
#include "runtime/units/timer_unit.h"

#include <wx/timer.h>

#include <algorithm>
#include <array>

#include "runtime/core/events.h"
#include "runtime/units/builtin_unit.h"

namespace runtime {
namespace {

constexpr std::array<rtabi::PropertyRecord, kTimerPropertyCount> kTimerProperties = {
    Record(rtabi::PropInt),  // 8 interval in milliseconds
};
static_assert(kTimerProperties.size() == 8 - 8 + 1);

class TimerUnit final : public BuiltinUnit {
public:
    TimerUnit(rtabi::WindowId windowId, rtabi::UnitId unitId)
        : BuiltinUnit(kTimerProperties),
          m_timer(windowId, unitId)
    {
    }

    wxWindow* Window() const override { return nullptr; }

    // Geometry, visibility and enabling have no effect on a timer; they stay as stored.
    void ReadCommon(CommonProperties&) override {}
    void ApplyCommon(PropertyIndex, const CommonProperties&) override {}

private:
    static std::int32_t IntervalFrom(const rtabi::PropertyValueCell& cell)
    {
        // A low word of 0xFFFFFFFF turns into -1 and then into 0.
        return std::max(static_cast<std::int32_t>(cell.words.low), 0);
    }

    // Writing the interval the timer already has changes nothing: it keeps its phase.
    bool Accepts(OwnPropertyIndex index, const rtabi::PropertyValueCell& cell) override
    {
        return index != kTimerInterval || IntervalFrom(cell) != m_store.Int(kTimerInterval);
    }

    void Apply(OwnPropertyIndex index) override
    {
        if (index != kTimerInterval)
            return;
        // The clamped value goes back into the store because Accepts compares clamped values: once
        // -5 is held as 0, a second -5 counts as unchanged.
        const std::int32_t interval = std::max(m_store.Int(kTimerInterval), 0);
        m_store.SetInt(kTimerInterval, interval);
        // With an interval of 0 nothing below touches the timer, so this call is what ends a
        // running one.
        m_timer.Stop();
        if (interval > 0)
            m_timer.Start(interval);
    }

    class TickTimer final : public wxTimer {
    public:
        TickTimer(rtabi::WindowId windowId, rtabi::UnitId unitId) : m_windowId(windowId), m_unitId(unitId) {}
        void Notify() override { RaiseEvent(m_windowId, m_unitId, 0); }

    private:
        rtabi::WindowId m_windowId;
        rtabi::UnitId m_unitId;
    };

    TickTimer m_timer;
};

std::unique_ptr<Unit> CreateTimerUnit(const UnitCreation& creation)
{
    if (creation.row == nullptr)
        return nullptr;
    return std::make_unique<TimerUnit>(creation.windowId, creation.row->id);
}

}  // namespace

UnitType& TimerUnitType()
{
    static BuiltinUnitType type(kTimerProperties, CreateTimerUnit);
    return type;
}

}  // namespace runtime
