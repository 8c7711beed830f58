// The desk clock program: names its definition to the runtime and hands it its entry.
#include "runtime/app/application.h"
#include "runtime/core/libraries.h"
#include "widget/program.h"
#include "widget/program_entry.h"

int main(int argc, char** argv)
{
    runtime::SetProgram(widget::DeskClockProgram());
    return runtime::RunProgram(argc, argv, widget::ProgramEntry);
}
