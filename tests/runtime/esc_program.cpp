// A small program on the runtime for the process tests: one window that Esc closes. It says on
// standard output when its window is shown and when its clean-up has run. Started with
// "--missing-window" it asks for a start window that its definition lacks instead.
#include <cstdio>
#include <cstring>

#include "runtime/app/application.h"
#include "runtime/core/cleanup.h"
#include "runtime/core/libraries.h"
#include "runtime/core/lifecycle.h"
#include "runtime/core/typed_value.h"
#include "runtime/core/window_template.h"
#include "runtime/units/window_unit.h"

namespace {

constexpr rtabi::WindowId kWindow = 0x52010001;
constexpr rtabi::UnitId kWindowUnit = 0x06010000;

const runtime::PropertyValue kWindowValues[] = {
    {runtime::PropertyIndex{8}, runtime::TextValue("esc-window")},
    {runtime::PropertyIndex{18}, runtime::IntValue(1)},
    {runtime::PropertyIndex{22}, runtime::BoolValue(true)},
};
const runtime::EventBinding kBindings[] = {
    {.unit = kWindowUnit,
     .event = 0,
     .handler =
         [] {
             std::puts("window shown");
             std::fflush(stdout);
         }},
};
const runtime::WindowTemplate kTemplate = {
    .id = kWindow,
    .window = {.id = kWindowUnit,
               .type = runtime::kWindowUnitType,
               .width = 120,
               .height = 90,
               .flags = runtime::kUnitVisible,
               .properties = kWindowValues},
    .bindings = kBindings,
};
const runtime::WindowTemplate* const kWindows[] = {&kTemplate};

bool g_missingWindow = false;

int Entry()
{
    runtime::RuntimeInit();
    runtime::RegisterCleanup([] {
        std::puts("clean-up ran");
        std::fflush(stdout);
    });
    runtime::LoadStartWindow(g_missingWindow ? kWindow + 1 : kWindow);
    runtime::RunMessageLoop();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    g_missingWindow = argc > 1 && std::strcmp(argv[1], "--missing-window") == 0;
    runtime::SetProgram({.libraries = {}, .windows = kWindows});
    return runtime::RunProgram(argc, argv, Entry);
}
