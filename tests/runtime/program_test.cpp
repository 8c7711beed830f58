// A program run through the runtime's model without a display: a small window template with
// built-in units of a test type and one unit of a hosted library, loaded, dispatched to, read and
// written, cleaned up, and the runtime errors on the way.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "abi/library_record.h"
#include "abi/notify.h"
#include "platform/global_memory.h"
#include "runtime/core/cleanup.h"
#include "runtime/core/events.h"
#include "runtime/core/gui_hooks.h"
#include "runtime/core/heap.h"
#include "runtime/core/libraries.h"
#include "runtime/core/lifecycle.h"
#include "runtime/core/loaded_windows.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/typed_value.h"
#include "runtime/core/unit_properties.h"
#include "runtime/core/unit_type.h"

namespace {

using runtime::PropertyIndex;

constexpr rtabi::WindowId kWindow = 0x52010001;
constexpr rtabi::UnitId kWindowUnit = 0x06010000;
constexpr rtabi::UnitId kLabelA = 0x16010001;
constexpr rtabi::UnitId kLabelB = 0x16010002;
constexpr rtabi::UnitId kHosted = 0x16015903;
constexpr rtabi::UnitTypeId kWindowType = 0x00010001;
constexpr rtabi::UnitTypeId kLabelType = 0x0001000a;
// The high half holds the library number and the low half the unit type's entry counted from 1.
// 0x0004000b is library 4, entry 11, which is element 10 of kHostedTypes.
constexpr rtabi::UnitTypeId kHostedType = 0x0004000b;

// What happened, in order, across the runtime and the test's units, handlers and library.
std::vector<std::string> g_log;

// --- A built-in unit type of the test: every own property is kept as its cell. -----------------

constexpr std::array<rtabi::PropertyRecord, 3> kLabelProperties = {{
    {.type = rtabi::PropText},  // 8 caption
    {.type = rtabi::PropInt},   // 9 colour
    {.type = rtabi::PropBool},  // 10 word wrap
}};

// Stands for a unit window; never dereferenced by the model.
struct FakeWindowObject {
    int tag = 0;
};
FakeWindowObject g_windowObject;

// The address serves purely as an identity. Tests compare it with what the runtime passes back, so
// calling a wxWindow method through it would be undefined.
wxWindow* FakeWindow(FakeWindowObject& object)
{
    return reinterpret_cast<wxWindow*>(&object);
}

// Backs the labels and the window unit alike. The type object, not this class, decides how many
// own properties the runtime sees, so a window unit never needs the cells here.
class LabelUnit final : public runtime::Unit {
public:
    LabelUnit(wxWindow* window, std::string name) : m_window(window), m_name(std::move(name)) {}
    wxWindow* Window() const override { return m_window; }
    // Property 0 lends a pointer into m_caption that lasts until the next caption write. The
    // runtime has to copy it before handing text to a caller, who frees what it gets.
    void ReadProperty(runtime::OwnPropertyIndex index, rtabi::PropertyValueCell& cell) override
    {
        if (runtime::NumberOf(index) == 0) {
            cell.text = m_caption.c_str();
        } else {
            cell.bits = m_cells[runtime::NumberOf(index)];
        }
    }
    // The caption is copied out of the lent cell and logged, so the load test can see when
    // template values arrive. Other values are kept as raw 64-bit cells and come back bit for bit.
    bool WriteProperty(runtime::OwnPropertyIndex index, const rtabi::PropertyValueCell& cell) override
    {
        if (runtime::NumberOf(index) == 0) {
            m_caption = cell.text;
            g_log.push_back("caption " + m_caption);
        } else {
            m_cells[runtime::NumberOf(index)] = cell.bits;
        }
        return false;
    }
    // Receives the values the runtime keeps and may correct them. With a kept width of 200 and
    // m_growOnRead at 5, the caller reads 205.
    void ReadCommon(runtime::CommonProperties& common) override { common.width += m_growOnRead; }
    // Logs the changed index alone; the value itself stays with the runtime.
    void ApplyCommon(runtime::PropertyIndex index, const runtime::CommonProperties&) override
    {
        g_log.push_back("common " + std::to_string(runtime::NumberOf(index)));
    }
    void DestroyWindow() override { g_log.push_back("destroy " + m_name); }

    // Public so that a test can change it after the unit was created through the type. At 0 the
    // runtime's width passes unchanged.
    int m_growOnRead = 0;

private:
    wxWindow* m_window;
    std::string m_name;
    std::string m_caption;
    // Indexed directly by own property number. Numbers 1 and 2 live here, while number 0 is the
    // caption and is kept in m_caption.
    std::uint64_t m_cells[3] = {};
};

class LabelType final : public runtime::UnitType {
public:
    std::span<const rtabi::PropertyRecord> OwnProperties() const override { return kLabelProperties; }
    // The log entry comes first, so a creation that then fails still shows in the order. The
    // control id is the unit's place in the template counted from 1: label A logs 1 and label B
    // logs 3, with the hosted unit between them.
    std::unique_ptr<runtime::Unit> Create(const runtime::UnitCreation& creation) override
    {
        g_log.push_back("create " + std::to_string(creation.row->id) + " id " +
                        std::to_string(creation.controlId));
        // A unit that reports an event while it is being created: held back, so dropped.
        runtime::RaiseEvent(creation.windowId, kLabelA, 0);
        // Returning null is how a built-in type reports failure. The window unit comes from
        // WindowType, so it already exists when either switch makes a label fail.
        if (failCreation || creation.row->id == failUnit) {
            return nullptr;
        }
        // The label reports its parent's window as its own, since no separate window exists in
        // this model.
        return std::make_unique<LabelUnit>(creation.parent, creation.row->name);
    }
    bool failCreation = false;
    rtabi::UnitId failUnit = 0;  // only this unit's creation fails
};

class WindowType final : public runtime::UnitType {
public:
    std::span<const rtabi::PropertyRecord> OwnProperties() const override { return {}; }
    std::unique_ptr<runtime::Unit> Create(const runtime::UnitCreation& creation) override
    {
        // The suffix shows whether a parent was passed. The expected logs hold the bare "create
        // window", so a start window must be created without one.
        g_log.push_back("create window" + std::string(creation.parent == nullptr ? "" : " owned"));
        return std::make_unique<LabelUnit>(FakeWindow(g_windowObject), "window");
    }
};

// Long-lived objects, because tests flip the failure switches after SetUp has registered them and
// the runtime must see the change.
LabelType g_labelType;
WindowType g_windowType;

// --- A hosted library of the test, numbered 4, with one unit type as its entry 11. ------------

struct CreateArguments {
    // Kept for comparing addresses with kStoredBytes; the contents are to be read from bytes
    // instead.
    const std::uint8_t* data;
    std::int32_t length;
    std::string bytes;  // copied during the call: the data are lent only for it
    std::uint32_t style;
    wxWindow* parent;
    // Element i holds argument i + 5, so the window id, argument 11, is values[6] and the unit id
    // is values[7].
    std::int32_t values[10];  // arguments 5..14
};
std::vector<CreateArguments> g_creations;
FakeWindowObject g_hostedObject;
// Null until the library is handed the callback during RuntimeInit. HostedCreate calls it without
// a check, so initialisation has to come before any load.
rtabi::RuntimeNotifyCallback g_callback = nullptr;
// Overwritten by each HostedWrite and not reset by SetUp, so it means something only right after a
// write.
std::uint64_t g_lastWrittenCell = 0;
// What HostedWrite answers. 0 leaves the unit as it is, and 1 asks the runtime to recreate it from
// its stored data.
std::int32_t g_writeResult = 0;
// A fixed buffer whose address lets the property test tell the runtime's copy from the library's
// own text.
char g_monthName[8] = "\xd5\xfd\xd4\xc2";  // 正月
bool g_failHostedCreate = false;

// Takes the callback on the hand-over code and answers 0; every other code is logged and answered
// with -1.
std::int32_t HostedNotify(std::int32_t code, std::intptr_t p1, std::intptr_t)
{
    // With code 1 the parameter is an address that differs between runs, so any non-zero value is
    // logged as -1. Other codes log the number itself, as in "notify 8 11".
    g_log.push_back("notify " + std::to_string(code) + " " +
                    std::to_string(p1 == 0     ? 0
                                   : code == 1 ? -1
                                               : p1));
    if (code == rtabi::NotifyHandOverCallback) {
        g_callback = reinterpret_cast<rtabi::RuntimeNotifyCallback>(p1);
        return 0;
    }
    return -1;
}

// The parameter list must match the creation signature the runtime calls through, because
// HostedInterface passes the address as a generic function pointer and the compiler cannot check
// it.
wxWindow* HostedCreate(const std::uint8_t* data, std::int32_t length, std::uint32_t style, wxWindow* parent,
                       std::int32_t a5, std::int32_t a6, std::int32_t a7, std::int32_t a8, std::int32_t a9,
                       std::int32_t a10, rtabi::WindowId a11, rtabi::UnitId a12, std::int32_t a13,
                       std::int32_t a14)
{
    // Recorded before the event and before a possible failure, so the arguments can be inspected
    // whatever the outcome. Null data are stored as an empty string, since std::string must not be
    // built from a null pointer.
    g_creations.push_back(
        {data,
         length,
         data == nullptr ? ""
                         : std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)),
         style,
         parent,
         {a5, a6, a7, a8, a9, a10, static_cast<std::int32_t>(a11), static_cast<std::int32_t>(a12), a13,
          a14}});
    g_log.push_back("create hosted");
    // An event raised from inside the creation (its first date change) reaches no handler.
    rtabi::EventNotifyRecord record{.windowId = a11, .unitId = a12, .eventIndex = 2};
    // Calls back into the runtime while it is still inside the load. The record is filled in
    // place, so hasResult can be logged straight after the call and is expected to stay 0.
    g_callback(rtabi::NotifyEvent, reinterpret_cast<std::intptr_t>(&record), 0);
    g_log.push_back("hosted event during load: " + std::to_string(record.hasResult));
    // A null window tells the runtime that the creation failed, and the load then has to be
    // undone.
    return g_failHostedCreate ? nullptr : FakeWindow(g_hostedObject);
}

// The index is the own property number, with the eight common properties already subtracted:
// property 10 arrives here as 2.
std::int32_t HostedWrite(wxWindow* unit, std::int32_t index, rtabi::PropertyValueCell* cell,
                         std::int32_t* outValue)
{
    // The suffixes turn a wrong argument into a log mismatch. Tests expect "no out", meaning a
    // null outValue, and no mark about the unit.
    g_log.push_back("write " + std::to_string(index) + (outValue == nullptr ? " no out" : " out") +
                    (unit == FakeWindow(g_hostedObject) ? "" : " wrong unit"));
    g_lastWrittenCell = cell->bits;
    // A text cell holds an address, which cannot be compared with a fixed number. Length plus 1000
    // can: "%Y" gives 1002 and the empty text 1000, which also sets it apart from a zero cell.
    if (index == 1) {
        g_lastWrittenCell = std::strlen(cell->text) + 1000;  // the text's length, marked
    }
    return g_writeResult;
}

// Supplies the bytes for a recreation. They differ from kStoredBytes in length and content, so the
// test can tell which data the second creation received.
platform::GlobalMemoryHandle HostedStoredData(wxWindow*)
{
    g_log.push_back("stored data");
    constexpr std::string_view kRecord = "RECREATED";
    // Exactly nine bytes without a terminator, so the size of the block is the only thing that
    // gives the length. The block is not freed here because its handle is the result.
    platform::GlobalMemoryHandle block = platform::AllocGlobalMemory(kRecord.size());
    std::memcpy(platform::LockGlobalMemory(block), kRecord.data(), kRecord.size());
    platform::UnlockGlobalMemory(block);
    return block;
}

// Answers reads by own property number. Text is lent from g_monthName, not allocated for the
// caller.
std::int32_t HostedRead(wxWindow*, std::int32_t index, rtabi::PropertyValueCell* cell)
{
    // Looks at the cell before anything is stored in it, so the log proves that the runtime
    // cleared it for this read.
    g_log.push_back("read " + std::to_string(index) + (cell->bits == 0 ? " zeroed" : " not zeroed"));
    switch (index) {
    case 0: cell->date = 45332.99998842592; break;  // 2024-02-10 23:59:59
    case 1: cell->text = g_monthName; break;
    // Writes the low half alone. The upper half stays as the runtime passed it, which is why the
    // cell has to arrive zeroed.
    case 2: cell->words.low = 1; break;
    case 3: cell->words.low = 7; break;
    default: break;  // the placeholder leaves the cell as it was
    }
    return 1;
}

// Maps a request number to a function behind one generic pointer type. The caller must cast it
// back to the signature belonging to that request; null means the request is not supported.
rtabi::UnitOperation HostedInterface(std::int32_t request)
{
    switch (request) {
    case 1: return reinterpret_cast<rtabi::UnitOperation>(&HostedCreate);
    case 4: return reinterpret_cast<rtabi::UnitOperation>(&HostedWrite);
    case 5: return reinterpret_cast<rtabi::UnitOperation>(&HostedStoredData);
    case 6: return reinterpret_cast<rtabi::UnitOperation>(&HostedRead);
    default: return nullptr;
    }
}

// Common properties 0..7, then own 0 date, 1 text, 2 bool, 3 pick list, 4 placeholder.
constexpr std::array<rtabi::PropertyRecord, 13> kHostedProperties = {{
    {.type = rtabi::PropInt, .state = 0xE000},
    {.type = rtabi::PropInt, .state = 0xE000},
    {.type = rtabi::PropInt, .state = 0xE000},
    {.type = rtabi::PropInt, .state = 0xE000},
    {.type = rtabi::PropText, .state = 0xE000},
    {.type = rtabi::PropBool, .state = 0xE000},
    {.type = rtabi::PropBool, .state = 0xE000},
    {.type = rtabi::PropCursor, .state = 0xE000},
    {.type = rtabi::PropDateTime, .state = 0x8000},
    {.type = rtabi::PropText, .state = 0x8004},
    {.type = rtabi::PropBool, .state = 0x8000},
    {.type = rtabi::PropPickList, .state = 0x8002},
    {.type = rtabi::PropPlaceholder, .state = rtabi::kPropertyPlaceholder},
}};

const std::array<rtabi::DataTypeRecord, 11> kHostedTypes = [] {
    std::array<rtabi::DataTypeRecord, 11> types{};
    // Entries 0 to 9 stay zeroed and just make this one number 11. Its property count is 13, the
    // eight common properties followed by five own ones.
    types[10] = {.state = 0x80000040,
                 .propertyCount = static_cast<std::int32_t>(kHostedProperties.size()),
                 .properties = kHostedProperties.data(),
                 .unitInterface = &HostedInterface};
    return types;
}();

// Holds pointers to the tables and to HostedNotify, so everything it refers to has static storage.
const rtabi::LibraryInfoRecord kHostedLibrary = {
    .versionMajor = 2,
    .dataTypeCount = 11,
    .dataTypes = kHostedTypes.data(),
    .notify = &HostedNotify,
};

// --- The program: its handlers, template and library list. ------------------------------------

int g_clicks = 0;

void OnCreated()
{
    g_log.push_back("event 0 of the window");
}
// Bound as a handler without a value: a notification that reaches it reports that it ran but
// leaves hasResult at 0.
void OnClick()
{
    ++g_clicks;
}
// Joins the arguments as decimal digits, so the result shows both their order and their count. 2,
// 0, 2, 3 gives 2023, and a fifth argument of 9 would have given 20239.
std::int32_t OnHover(std::span<const std::int32_t> arguments)
{
    std::int32_t sum = 0;
    for (std::int32_t value : arguments) {
        sum = sum * 10 + value;
    }
    return sum;
}

// The test checks that this very address reaches HostedCreate, so the runtime must lend the
// template's bytes for a first creation.
const std::uint8_t kStoredBytes[] = {2, 0, 0, 0};
const char kCaption[] = "11:11";
// Applied right after the label is created, which is why "caption 11:11" stands between the
// creation of A and that of the hosted unit.
const runtime::PropertyValue kLabelAValues[] = {
    {.index = runtime::PropertyIndex{8}, .value = runtime::TextValue(kCaption)},
    {.index = runtime::PropertyIndex{9}, .value = runtime::IntValue(0xF0E6DF)}};
// The order here is the order of creation, and failed loads are undone in reverse. Label B leaves
// out kUnitVisible and sets kUnitDisabled, so its properties 5 and 6 read 0 and 1, and having no
// size does not matter to the tests.
const runtime::UnitTemplate kUnits[] = {
    {.id = kLabelA,
     .type = kLabelType,
     .name = "A",
     .left = 112,
     .top = 100,
     .width = 120,
     .height = 48,
     .flags = runtime::kUnitVisible,
     .properties = kLabelAValues},
    {.id = kHosted,
     .type = kHostedType,
     .name = "H",
     .left = 600,
     .top = -24,
     .width = 365,
     .height = 262,
     .flags = runtime::kUnitVisible | runtime::kUnitTabStop,
     .storedData = kStoredBytes},
    {.id = kLabelB, .type = kLabelType, .name = "B", .flags = runtime::kUnitDisabled},
};
// Label B is left without a binding and the hosted unit has one for event 1 alone, which gives the
// event tests both an unbound unit and an unbound event.
const runtime::EventBinding kBindings[] = {
    {.unit = kWindowUnit, .event = 0, .handler = &OnCreated},
    {.unit = kLabelA, .event = 0, .handler = &OnClick},
    {.unit = kHosted, .event = 1, .valueHandler = &OnHover},
};
const runtime::WindowTemplate kTestWindow = {
    .id = kWindow,
    .window = {.id = kWindowUnit,
               .type = kWindowType,
               .left = 50,
               .top = 50,
               .width = 340,
               .height = 341,
               .flags = runtime::kUnitVisible},
    .units = kUnits,
    .bindings = kBindings,
};
const runtime::WindowTemplate* const kWindows[] = {&kTestWindow};
// The position counted from 1 is the library number used in unit type ids, so the test library
// must stay fourth. The first three entries carry no record and have nothing to be notified.
const runtime::LibraryEntry kLibraries[] = {
    {"core"}, {"application interface"}, {"extended interface"}, {"test", &kHostedLibrary}};

// Gives each test a fresh program. The log, switches and type objects are globals, so a value left
// over from one test would otherwise change the next.
class Program : public ::testing::Test {
protected:
    // Puts every failure switch back before the program is set, and leaves RuntimeInit to the
    // tests so that they can watch it or set hooks first.
    void SetUp() override
    {
        g_log.clear();
        g_creations.clear();
        g_callback = nullptr;
        g_clicks = 0;
        g_writeResult = 0;
        g_failHostedCreate = false;
        g_labelType.failCreation = false;
        g_labelType.failUnit = 0;
        runtime::SetProgram({.libraries = kLibraries, .windows = kWindows});
        runtime::RegisterUnitType(kWindowType, g_windowType);
        runtime::RegisterUnitType(kLabelType, g_labelType);
    }
    // Drops the whole runtime state, including the program itself, so SetUp has to set and
    // register everything again.
    void TearDown() override { runtime::ResetRuntimeState(); }

    // Initialisation comes first because it brings in the hosted unit type and gives the library
    // the callback its creation uses.
    static void Start()
    {
        runtime::RuntimeInit();
        runtime::LoadStartWindow(kWindow);
    }

    // Returns the first match. A missing entry fails the test without stopping it and yields the
    // log's size, so a following "less than" check against a present entry does not read out of
    // range.
    static std::size_t LogIndex(const std::string& entry)
    {
        for (std::size_t i = 0; i < g_log.size(); ++i) {
            if (g_log[i] == entry) {
                return i;
            }
        }
        ADD_FAILURE() << "not in the log: " << entry;
        return g_log.size();
    }
};

TEST_F(Program, InitHandsTheCallbackToEveryLibraryBeforeAnyUnit)
{
    runtime::RuntimeInit();
    EXPECT_EQ(g_callback, &runtime::RuntimeNotify);
    // SetUp registers the two built-in types only, so finding this one shows that initialisation
    // took it from the library's record.
    EXPECT_NE(runtime::FindUnitType(kHostedType), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"notify 1 -1", "notify 8 11"}));
    runtime::RuntimeInit();  // once only
    EXPECT_EQ(g_log.size(), 2u);
    runtime::LoadStartWindow(kWindow);
    EXPECT_LT(LogIndex("notify 1 -1"), LogIndex("create window"));
}

TEST_F(Program, LoadCreatesInTemplateOrderThenRaisesEventZero)
{
    Start();
    const std::vector<std::string> expected = {
        "notify 1 -1",
        "notify 8 11",
        "create window",
        "create " + std::to_string(kLabelA) + " id 1",
        "caption 11:11",
        "create hosted",
        "hosted event during load: 0",
        "create " + std::to_string(kLabelB) + " id 3",
        "event 0 of the window",
    };
    // Compares the whole log, so an extra call fails the test just as a missing or misplaced one
    // does.
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(g_clicks, 0);  // the label's event during its creation was held back
    ASSERT_NE(runtime::FindWindow(kWindow), nullptr);
    EXPECT_FALSE(runtime::FindWindow(kWindow)->loading);
}

TEST_F(Program, QueueIsPumpedHeldBackThenWindowShownThenEventZero)
{
    runtime::GuiHooks hooks;
    hooks.pumpEvents = [] {
        // What a unit queued while being created arrives here and is dropped.
        runtime::RaiseEvent(kWindow, kLabelA, 0);
        g_log.push_back("pump, held back " + std::to_string(runtime::EventsHeldBack()));
    };
    hooks.windowLoaded = [](runtime::LoadedWindow& window) {
        g_log.push_back("shown with " + std::to_string(window.units.size()) + " units, held back " +
                        std::to_string(runtime::EventsHeldBack()));
    };
    runtime::SetGuiHooks(hooks);
    Start();
    // The last three entries are enough, since the creations before them are covered by the
    // previous test. The four units are the window unit and the three rows of the template.
    const std::vector<std::string> tail(g_log.end() - 3, g_log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"pump, held back 1", "shown with 4 units, held back 1",
                                              "event 0 of the window"}));
    EXPECT_EQ(g_clicks, 0);
}

TEST_F(Program, HostedCreationGetsTheFourteenArguments)
{
    Start();
    ASSERT_EQ(g_creations.size(), 1u);
    const CreateArguments& args = g_creations[0];
    EXPECT_EQ(args.data, kStoredBytes);
    EXPECT_EQ(args.length, 4);
    // The template row is also visible, yet the style equals the tab stop bit alone: visibility is
    // not passed as part of the creation style.
    EXPECT_EQ(args.style, rtabi::kUnitStyleTabStop);
    EXPECT_EQ(args.parent, FakeWindow(g_windowObject));  // the window unit's window itself
    // The 2 is the unit's place in the template. Then come left, top, width and height from its
    // row, with the negative top kept as signed, and the two ids.
    const std::int32_t expected[10] = {
        2, 0, 600, -24, 365, 262, static_cast<std::int32_t>(kWindow), static_cast<std::int32_t>(kHosted),
        0, 0};
    // Traced with the argument's own number, so a failure at i = 6 is reported as argument 11.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i + 5);
        EXPECT_EQ(args.values[i], expected[i]);
    }
}

TEST_F(Program, EventsReachBoundHandlersOnly)
{
    Start();
    runtime::RaiseEvent(kWindow, kLabelA, 0);
    EXPECT_EQ(g_clicks, 1);
    // An event without a handler gives an empty result and not 0, so callers can tell "nobody
    // answered" from a handler that returned zero.
    EXPECT_FALSE(runtime::RaiseEvent(kWindow, kLabelA, 1).has_value());     // unbound event
    EXPECT_FALSE(runtime::RaiseEvent(kWindow, kLabelB, 0).has_value());     // unbound unit
    EXPECT_FALSE(runtime::RaiseEvent(0x52019999, kLabelA, 0).has_value());  // no such window
    EXPECT_EQ(g_clicks, 1);

    // Each begin needs its end, or later events would stay held. The second click after the end
    // shows that delivery has resumed.
    runtime::BeginHoldingEvents();
    runtime::RaiseEvent(kWindow, kLabelA, 0);
    runtime::EndHoldingEvents();
    EXPECT_EQ(g_clicks, 1);  // dropped, not delivered later
    runtime::RaiseEvent(kWindow, kLabelA, 0);
    EXPECT_EQ(g_clicks, 2);
}

TEST_F(Program, NotifyEventFillsTheResultOfAValueHandler)
{
    Start();
    rtabi::EventNotifyRecord hover{.windowId = kWindow,
                                   .unitId = kHosted,
                                   .eventIndex = 1,
                                   .argumentCount = 4,
                                   .arguments = {2, 0, 2, 3, 9}};
    // The callback returns 1 when a handler ran and 0 when none was bound; hasResult separately
    // says whether that handler gave a value.
    EXPECT_EQ(g_callback(rtabi::NotifyEvent, reinterpret_cast<std::intptr_t>(&hover), 0), 1);
    EXPECT_EQ(hover.hasResult, 1);
    EXPECT_EQ(hover.result, 2023);  // the fifth slot was not passed

    rtabi::EventNotifyRecord click{.windowId = kWindow, .unitId = kHosted, .eventIndex = 0};
    EXPECT_EQ(g_callback(rtabi::NotifyEvent, reinterpret_cast<std::intptr_t>(&click), 0), 0);
    EXPECT_EQ(click.hasResult, 0);
    EXPECT_EQ(click.result, 0);

    rtabi::EventNotifyRecord plain{.windowId = kWindow, .unitId = kLabelA, .eventIndex = 0};
    EXPECT_EQ(g_callback(rtabi::NotifyEvent, reinterpret_cast<std::intptr_t>(&plain), 0), 1);
    EXPECT_EQ(plain.hasResult, 0);  // a handler without a value
    EXPECT_EQ(g_clicks, 1);

    // An unknown code is answered with -1, which keeps it apart from both answers of an event.
    EXPECT_EQ(g_callback(1234, 0, 0), -1);
}

TEST_F(Program, CommonPropertiesAreKeptByTheRuntime)
{
    Start();
    using runtime::IntOf;
    // Indexes 0 to 3 are left, top, width and height. Label A has no window of its own here, so
    // these values can come only from the template row.
    EXPECT_EQ(IntOf(runtime::ReadUnitProperty(kWindow, kLabelA, PropertyIndex{0}, -1)), 112);
    EXPECT_EQ(IntOf(runtime::ReadUnitProperty(kWindow, kLabelA, PropertyIndex{3}, -1)), 48);
    EXPECT_EQ(runtime::ReadUnitProperty(kWindow, kLabelA, PropertyIndex{5}, -1).low, 1u);
    EXPECT_EQ(runtime::ReadUnitProperty(kWindow, kLabelB, PropertyIndex{5}, -1).low, 0u);
    EXPECT_EQ(runtime::ReadUnitProperty(kWindow, kLabelB, PropertyIndex{6}, -1).low, 1u);
    EXPECT_EQ(IntOf(runtime::ReadUnitProperty(kWindow, kWindowUnit, PropertyIndex{2}, -1)), 340);

    g_log.clear();
    runtime::WriteUnitProperty(kWindow, kLabelA, PropertyIndex{2}, -1, 200, 0);
    EXPECT_EQ(g_log, std::vector<std::string>{"common 2"});
    // The cast holds because LabelType creates nothing but LabelUnit objects.
    auto* label = static_cast<LabelUnit*>(runtime::FindUnit(kWindow, kLabelA)->unit.get());
    label->m_growOnRead = 5;  // the unit's window knows better, as a unit keeping its size does
    EXPECT_EQ(IntOf(runtime::ReadUnitProperty(kWindow, kLabelA, PropertyIndex{2}, -1)), 205);

    // The count is taken before the write, so it also shows that the text kept by the runtime adds
    // no live block. Only the copy returned by the read does, and the caller has to free it.
    const std::size_t before = runtime::LiveBlockCount();
    runtime::WriteUnitProperty(kWindow, kLabelA, PropertyIndex{4}, -1, runtime::TextValue("tag"));
    const rtabi::TypedValue tag = runtime::ReadUnitProperty(kWindow, kLabelA, PropertyIndex{4}, -1);
    EXPECT_STREQ(runtime::TextOf(tag), "tag");
    runtime::RuntimeFree(runtime::TextOf(tag));
    EXPECT_EQ(runtime::LiveBlockCount(), before);
}

TEST_F(Program, OwnPropertiesGoToTheUnitAsIndexMinusEight)
{
    Start();
    // Index 10 is own property 2, a bool. The runtime normalises the 7 before the unit stores it,
    // since LabelUnit keeps the cell unchanged.
    runtime::WriteUnitProperty(kWindow, kLabelA, PropertyIndex{10}, -1, 7, 0);  // bool packed as 1
    EXPECT_EQ(runtime::ReadUnitProperty(kWindow, kLabelA, PropertyIndex{10}, -1).low, 1u);
    EXPECT_EQ(runtime::IntOf(runtime::ReadUnitProperty(kWindow, kLabelA, PropertyIndex{9}, -1)), 0xF0E6DF);
    const rtabi::TypedValue caption = runtime::ReadUnitProperty(kWindow, kLabelA, PropertyIndex{8}, -1);
    EXPECT_STREQ(runtime::TextOf(caption), "11:11");
    runtime::RuntimeFree(runtime::TextOf(caption));
}

TEST_F(Program, HostedPropertiesGoThroughTheRequestsWithTheirCells)
{
    Start();
    g_log.clear();
    // Index 8 is the first own property, so the library sees a read of 0. The exact comparison is
    // sound because the double is carried as bits and not recalculated.
    const rtabi::TypedValue date = runtime::ReadUnitProperty(kWindow, kHosted, PropertyIndex{8}, -1);
    EXPECT_EQ(date.type, rtabi::kValueDateTime);
    EXPECT_EQ(runtime::DateOf(date), 45332.99998842592);
    const rtabi::TypedValue month = runtime::ReadUnitProperty(kWindow, kHosted, PropertyIndex{9}, -1);
    EXPECT_STREQ(runtime::TextOf(month), "\xd5\xfd\xd4\xc2");
    // Equal contents at a different address show that the caller received a copy, which is why
    // freeing it below does not touch the library's buffer.
    EXPECT_NE(runtime::TextOf(month), g_monthName);
    runtime::RuntimeFree(runtime::TextOf(month));
    EXPECT_EQ(runtime::ReadUnitProperty(kWindow, kHosted, PropertyIndex{10}, -1).low, 1u);
    EXPECT_EQ(runtime::IntOf(runtime::ReadUnitProperty(kWindow, kHosted, PropertyIndex{11}, -1)), 7);
    // The library is still asked for a placeholder, as "read 4 zeroed" shows, but the caller gets
    // a value of type 0 with no bits set.
    const rtabi::TypedValue placeholder = runtime::ReadUnitProperty(kWindow, kHosted, PropertyIndex{12}, -1);
    EXPECT_EQ(placeholder.type, 0u);
    EXPECT_EQ(runtime::BitsOf(placeholder), 0u);
    EXPECT_EQ(g_log, (std::vector<std::string>{"read 0 zeroed", "read 1 zeroed", "read 2 zeroed",
                                               "read 3 zeroed", "read 4 zeroed"}));

    struct Row {
        std::int32_t index;  // PropertyIndex
        rtabi::TypedValue value;
        std::uint64_t cell;  // as request 4 received it
    };
    // Each row traces one packing rule. A bool becomes 0 or 1, so 5 gives 1; a negative pick
    // becomes 0, so -3 gives 0; a date passes its double's bits unchanged.
    const std::vector<Row> rows = {
        {10, runtime::IntValue(5), 1},
        {10, runtime::IntValue(0), 0},
        {11, runtime::IntValue(-3), 0},
        {11, runtime::IntValue(1), 1},
        {9, runtime::TextValue(nullptr), 1000},  // absent text: the empty text
        {9, runtime::TextValue("%Y"), 1002},
        {12, runtime::IntValue(9), 0},  // placeholder: a zero cell
        {8, runtime::DateValue(0.5), std::bit_cast<std::uint64_t>(0.5)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        g_log.clear();
        runtime::WriteUnitProperty(kWindow, kHosted, PropertyIndex{row.index}, -1, row.value);
        EXPECT_EQ(g_lastWrittenCell, row.cell);
        // One entry per write also proves that an answer of 0 leads to no recreation and no read
        // of the stored data.
        EXPECT_EQ(g_log, std::vector<std::string>{"write " + std::to_string(row.index - 8) + " no out"});
    }
}

TEST_F(Program, WriteResultOneRecreatesTheHostedUnitFromItsStoredData)
{
    int destroyed = 0;
    // The hook lambda captures nothing and reaches the local counter through this static pointer.
    // It is assigned separately because a static is initialised once, while a repeated run has a
    // new counter.
    static int* s_destroyed = nullptr;
    s_destroyed = &destroyed;
    runtime::GuiHooks hooks;
    hooks.destroyWindow = [](wxWindow* window) {
        if (window == FakeWindow(g_hostedObject)) {
            ++*s_destroyed;
        }
    };
    runtime::SetGuiHooks(hooks);
    Start();
    // Set after the load, so the answer of 1 applies to the single write below.
    g_writeResult = 1;
    runtime::WriteUnitProperty(kWindow, kHosted, PropertyIndex{10}, -1, 1, 0);
    EXPECT_EQ(destroyed, 1);
    // The first creation used the template's four bytes and the second the nine from
    // HostedStoredData. The old window must be destroyed exactly once in between.
    ASSERT_EQ(g_creations.size(), 2u);
    EXPECT_EQ(g_creations[1].length, 9);
    EXPECT_EQ(g_creations[1].bytes, "RECREATED");
    EXPECT_LT(LogIndex("stored data"), g_log.size());
    EXPECT_NE(runtime::FindUnit(kWindow, kHosted), nullptr);
}

TEST_F(Program, HostedCommonPropertiesGoThroughTheWindowHooks)
{
    runtime::GuiHooks hooks;
    // Filters on the hosted window, so calls for other windows cannot disturb the log comparison.
    hooks.applyWindowCommon = [](wxWindow* window, runtime::PropertyIndex index,
                                 const runtime::CommonProperties& common) {
        if (window == FakeWindow(g_hostedObject)) {
            g_log.push_back("apply " + std::to_string(runtime::NumberOf(index)) + " visible " +
                            std::to_string(common.visible) + " width " + std::to_string(common.width));
        }
    };
    // The unit window keeps its own size whatever is written.
    hooks.readWindowCommon = [](wxWindow* window, runtime::CommonProperties& common) {
        if (window == FakeWindow(g_hostedObject)) {
            common.width = 365;
        }
    };
    runtime::SetGuiHooks(hooks);
    Start();
    // Visibility is applied after the hosted window exists. The width passed along is 0 and not
    // the template's 365, so a hook should use just the field that the index names.
    EXPECT_LT(LogIndex("create hosted"), LogIndex("apply 5 visible 1 width 0"));
    g_log.clear();
    runtime::WriteUnitProperty(kWindow, kHosted, PropertyIndex{2}, -1, 100, 0);
    EXPECT_EQ(g_log, std::vector<std::string>{"apply 2 visible 1 width 100"});
    // The runtime passed on 100, but the read asks the window again and returns its 365. A written
    // common value is therefore a request, not a guarantee.
    EXPECT_EQ(runtime::IntOf(runtime::ReadUnitProperty(kWindow, kHosted, PropertyIndex{2}, -1)), 365);
}

TEST_F(Program, CleanupsRunOnceInRegistrationOrderThenLibrariesHearCodeSix)
{
    static std::vector<std::string>* s_log = &g_log;
    // Assigned again on purpose: the initialiser above runs a single time per process.
    s_log = &g_log;
    runtime::RegisterCleanup([] { s_log->push_back("first"); });
    // Converting the lambda to one function pointer gives both registrations the same address,
    // which is what lets the runtime recognise the duplicate.
    constexpr runtime::CleanupFunction kSecond = [] { s_log->push_back("second"); };
    runtime::RegisterCleanup(kSecond);
    runtime::RegisterCleanup(kSecond);  // already registered: stays second, runs once
    Start();
    // Drops the entries of the load, leaving those of the cleanup to be compared as a whole.
    g_log.clear();
    runtime::RuntimeCleanup();
    EXPECT_EQ(g_log, (std::vector<std::string>{"first", "second", "notify 6 0"}));
    g_log.clear();
    runtime::RunCleanups();  // the list was emptied by the run
    EXPECT_TRUE(g_log.empty());
}

TEST_F(Program, DestroyedHostedUnitIsForgotten)
{
    Start();
    // The report comes from the library itself, with the window and unit ids as the two
    // parameters. Only that unit is removed and the window stays loaded.
    EXPECT_EQ(g_callback(rtabi::NotifyUnitDestroyed, kWindow, kHosted), 0);
    EXPECT_EQ(runtime::FindUnit(kWindow, kHosted), nullptr);
    EXPECT_NE(runtime::FindUnit(kWindow, kLabelA), nullptr);
}

TEST_F(Program, FailedCreationLeavesNothingLoaded)
{
    runtime::RuntimeInit();
    // The hosted unit is second in the template, so label A exists when it fails and label B is
    // not reached.
    g_failHostedCreate = true;
    g_log.clear();
    EXPECT_FALSE(runtime::LoadWindow(kWindow));
    EXPECT_EQ(runtime::FindWindow(kWindow), nullptr);
    const std::vector<std::string> tail(g_log.end() - 2, g_log.end());
    // What was created is destroyed in reverse order, the window unit last. The hosted unit does
    // not appear because it never came into being.
    EXPECT_EQ(tail, (std::vector<std::string>{"destroy A", "destroy window"}));
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "event 0 of the window"), 0);
    // The load began holding events, and the failing path has to end that too, or no later event
    // would reach a handler.
    EXPECT_FALSE(runtime::EventsHeldBack());
    // LoadWindow answers false for an unknown id, whereas a start window that cannot load ends the
    // program.
    EXPECT_FALSE(runtime::LoadWindow(0x52010002));  // no such template
}

// A hosted unit reports the end of its window while the window is being destroyed, as the lunar
// unit does from its destructor; a load that fails after it exists must survive that report.
TEST_F(Program, FailedLoadSurvivesAHostedUnitReportingItsEndDuringItsDestruction)
{
    runtime::GuiHooks hooks;
    hooks.destroyWindow = [](wxWindow* window) {
        if (window == FakeWindow(g_hostedObject)) {
            g_log.push_back("destroy hosted");
            // Re-enters the runtime while it is taking the window apart. The unit being destroyed
            // may be looked up and removed again here, so the teardown must not rely on its list
            // staying unchanged across the call.
            g_callback(rtabi::NotifyUnitDestroyed, kWindow, kHosted);
        }
    };
    runtime::SetGuiHooks(hooks);
    runtime::RuntimeInit();
    // Label B is the last row, so the hosted unit is already loaded when the failure happens and
    // has to be destroyed.
    g_labelType.failUnit = kLabelB;
    g_log.clear();
    EXPECT_FALSE(runtime::LoadWindow(kWindow));
    EXPECT_EQ(runtime::FindWindow(kWindow), nullptr);
    const std::vector<std::string> tail(g_log.end() - 3, g_log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"destroy hosted", "destroy A", "destroy window"}));
}

using ProgramDeathTest = Program;

TEST_F(ProgramDeathTest, RuntimeErrorEndsWithMinusOneAndNoCleanup)
{
    // The statement runs in a child process. An exit code of -1 is seen as 255 because just the
    // low eight bits survive, and the anchored pattern would not match if the cleanup or the exit
    // handler had printed too.
    EXPECT_EXIT(
        {
            runtime::RegisterCleanup([] { std::fputs("cleanup ran\n", stderr); });
            std::atexit([] { std::fputs("exit handler ran\n", stderr); });
            runtime::RuntimeError("测试");
        },
        ::testing::ExitedWithCode(255), "^错误: 运行时出错! 测试\n$");
}

TEST_F(ProgramDeathTest, ErrorHookGetsTitleAndText)
{
    EXPECT_EXIT(
        {
            runtime::SetRuntimeErrorHook([](std::string_view title, std::string_view text) {
                // A string_view need not be terminated, so the length is passed as the precision,
                // which printf expects as an int.
                std::fprintf(stderr, "[%.*s|%.*s]", static_cast<int>(title.size()), title.data(),
                             static_cast<int>(text.size()), text.data());
            });
            runtime::RuntimeError("x");
        },
        ::testing::ExitedWithCode(255), "\\[错误\\|运行时出错!\n\nx\\]$");
}

TEST_F(ProgramDeathTest, StartWindowThatCannotLoad)
{
    g_labelType.failCreation = true;
    // The window unit is still created and label A is the first to fail. The switch is set before
    // the child process starts, so it holds there as well.
    EXPECT_EXIT(Start(), ::testing::ExitedWithCode(255), "运行时出错! 载入启动窗口失败");
}

TEST_F(ProgramDeathTest, PropertyOfWindowNotLoadedOrUnitMissing)
{
    runtime::RuntimeInit();
    // Ids are reported in hexadecimal and the property index in decimal, each with the reason at
    // the end. The error ends the child alone, so the parent can go on to the next check with its
    // state unchanged.
    EXPECT_EXIT(runtime::ReadUnitProperty(kWindow, kLabelA, PropertyIndex{8}, -1),
                ::testing::ExitedWithCode(255),
                "运行时出错! 读取窗口 0x52010001 单元 0x16010001 属性 8: 窗口未载入");
    EXPECT_EXIT(runtime::WriteUnitProperty(kWindow, kLabelA, PropertyIndex{8}, -1, 0, 0),
                ::testing::ExitedWithCode(255), "运行时出错! 写入.*窗口未载入");
    // Loaded in the test process itself, so each child below starts from a loaded window and gets
    // past the first check.
    runtime::LoadStartWindow(kWindow);
    EXPECT_EXIT(runtime::WriteUnitProperty(kWindow, 0x16019999, PropertyIndex{8}, -1, 0, 0),
                ::testing::ExitedWithCode(255), "运行时出错! 写入.*单元不存在");
    // A label has indexes 0 to 10, eight common and three own, so 11 is the first one that does
    // not exist.
    EXPECT_EXIT(runtime::ReadUnitProperty(kWindow, kLabelA, PropertyIndex{11}, -1),
                ::testing::ExitedWithCode(255), "运行时出错! 读取.*属性 11: 属性不存在");
    g_callback(rtabi::NotifyUnitDestroyed, kWindow, kHosted);
    // Index 15 lies beyond the hosted type's 13 properties as well, so the message shows that the
    // missing unit is reported before the property is looked at.
    EXPECT_EXIT(runtime::ReadUnitProperty(kWindow, kHosted, PropertyIndex{15}, -1),
                ::testing::ExitedWithCode(255), "运行时出错! 读取.*单元不存在");
}

TEST_F(ProgramDeathTest, InitWithoutAProgram)
{
    // Undoes SetUp's SetProgram, so initialisation finds no program; TearDown then resets a second
    // time, which must be harmless.
    runtime::ResetRuntimeState();
    EXPECT_EXIT(runtime::RuntimeInit(), ::testing::ExitedWithCode(255), "运行时出错! 没有程序定义");
}

}  // namespace
