/*
 * Holds the loaded program definition, the registered commands and the hosted unit types, and runs
 * the start and end notifications of support libraries. SetProgram comes first, since
 * StartLibraries walks the definition it stores. CallCommand resolves a command through
 * FindCommand, which reads either a hosted library's record or the table filled by
 * RegisterCommand. StopLibraries has to run before ForgetLibraries, which empties the definition
 * it walks.
 */
#include "runtime/core/libraries.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "abi/notify.h"
#include "runtime/core/events.h"
#include "runtime/core/hosted_unit_type.h"
#include "runtime/core/runtime_error.h"
#include "runtime/core/unit_type.h"

namespace runtime {
namespace {

ProgramDefinition& CurrentProgram()
{
    static ProgramDefinition program;
    return program;
}

std::map<std::pair<std::uint32_t, std::int32_t>, rtabi::LibraryCommand>& OwnCommands()
{
    static std::map<std::pair<std::uint32_t, std::int32_t>, rtabi::LibraryCommand> commands;
    return commands;
}

// Owned through pointers so that each type keeps its address as the vector grows; RegisterUnitType
// is given references to these objects.
std::vector<std::unique_ptr<HostedUnitType>>& HostedTypes()
{
    static std::vector<std::unique_ptr<HostedUnitType>> types;
    return types;
}

const rtabi::LibraryInfoRecord* HostedRecord(std::uint32_t library)
{
    const auto& libraries = CurrentProgram().libraries;
    // Zero is refused first because 0 - 1 would wrap to a huge index. Library 4 is entry 3; a null
    // result means an unlisted number or an entry without a record.
    if (library == 0 || library > libraries.size()) {
        return nullptr;
    }
    return libraries[library - 1].record;
}

}  // namespace

void SetProgram(const ProgramDefinition& program)
{
    CurrentProgram() = program;
}

const ProgramDefinition& Program()
{
    return CurrentProgram();
}

const WindowTemplate* FindWindowTemplate(rtabi::WindowId window)
{
    for (const WindowTemplate* candidate : CurrentProgram().windows) {
        if (candidate != nullptr && candidate->id == window) {
            return candidate;
        }
    }
    return nullptr;
}

void RegisterCommand(std::uint32_t library, std::int32_t number, rtabi::LibraryCommand command)
{
    OwnCommands()[{library, number}] = command;
}

rtabi::LibraryCommand FindCommand(std::uint32_t library, std::int32_t number)
{
    // A library with a record is answered from that record alone, so a command registered under
    // its number with RegisterCommand is never found.
    if (const rtabi::LibraryInfoRecord* record = HostedRecord(library)) {
        if (number < 0 || number >= record->commandCount || record->commands == nullptr) {
            return nullptr;
        }
        return record->commands[number];
    }
    const auto found = OwnCommands().find({library, number});
    return found == OwnCommands().end() ? nullptr : found->second;
}

void CallCommand(std::uint32_t library, std::int32_t number, rtabi::TypedValue* result,
                 std::int32_t argumentCount, rtabi::TypedValue* arguments)
{
    const rtabi::LibraryCommand command = FindCommand(library, number);
    if (command == nullptr) {
        RuntimeError("支持库 " + std::to_string(library) + " 没有命令 " + std::to_string(number));
    }
    *result = {};
    // The result was cleared just before, so a command that writes nothing leaves an empty value.
    // For the same reason, result must not point into the arguments.
    command(result, argumentCount, arguments);
}

void StartLibraries()
{
    const auto& libraries = CurrentProgram().libraries;
    for (std::size_t index = 0; index < libraries.size(); ++index) {
        const rtabi::LibraryInfoRecord* record = libraries[index].record;
        // Entries without a record are skipped but still counted, so the libraries after them keep
        // their numbers.
        if (record == nullptr) {
            continue;
        }
        const auto number = static_cast<std::uint32_t>(index + 1);
        // Checked before any other field of the record is used.
        if (record->formatWord != rtabi::kLibraryFormatWord) {
            RuntimeError(std::string("支持库格式不符: ") + libraries[index].name);
        }
        // The callback is handed over before the types are announced, so the library already has
        // it when it hears of its first type.
        if (record->notify != nullptr) {
            record->notify(rtabi::NotifyHandOverCallback, reinterpret_cast<std::intptr_t>(&RuntimeNotify), 0);
        }
        for (std::int32_t type = 0; type < record->dataTypeCount && record->dataTypes != nullptr; ++type) {
            const rtabi::DataTypeRecord& dataType = record->dataTypes[type];
            // Empty entries only keep the numbering of the library's types.
            if (dataType.unitInterface == nullptr) {
                continue;
            }
            auto& hosted = HostedTypes().emplace_back(std::make_unique<HostedUnitType>(dataType));
            // Type numbers start at 1: the entry at index 0 of library 4 gets the id 0x40001. A
            // skipped empty entry leaves a gap rather than shifting later ids.
            RegisterUnitType(rtabi::MakeUnitTypeId(number, static_cast<std::uint32_t>(type + 1)), *hosted);
            if (record->notify != nullptr) {
                record->notify(rtabi::NotifyDataType, type + 1, 0);
            }
        }
    }
}

void StopLibraries()
{
    for (const LibraryEntry& library : CurrentProgram().libraries) {
        if (library.record != nullptr && library.record->notify != nullptr) {
            library.record->notify(rtabi::NotifyProgramEnd, 0, 0);
        }
    }
}

// Destroys the hosted type objects, so references given to RegisterUnitType must not be used
// afterwards. The runtime's own commands have to be registered again before the next CallCommand.
void ForgetLibraries()
{
    OwnCommands().clear();
    HostedTypes().clear();
    CurrentProgram() = {};
}

}  // namespace runtime
