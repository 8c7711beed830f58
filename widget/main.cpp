// The desk clock program: names its definition to the runtime and hands it its entry.
#include "runtime/application.h"
#include "runtime/libraries.h"
#include "widget/program.h"
#include "widget/program_entry.h"

int main(int argc, char** argv)
{
    runtime::SetProgram(widget::DeskClockProgram());
    return runtime::RunProgram(argc, argv, widget::ProgramEntry);
}
