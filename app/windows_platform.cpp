/*
 * Carries out the reporter's platform calls through the host's file, program-start and stop
 * functions and the modelled machine's console and keys. Failed host statuses go through FaultFor
 * together with the kind of operation, so callers see reporter faults, not system codes.
 */
#include "app/windows_platform.h"

#include <utility>

#include "host/fatal_stop.h"
#include "host/windows_files.h"
#include "host/windows_program_start.h"
#include "pc/machine.h"

namespace app {

using reporter::Fault;

WindowsPlatform::WindowsPlatform(host::TerminalHooks& console, bool interactive)
    : console_(console), interactive_(interactive) {}

reporter::FileItem WindowsPlatform::ReadFirstItem(std::string_view name) {
  host::FirstItemRead read = host::ReadFirstItemOfFile(name);
  if (!read.result.ok()) {
    return reporter::FileItem{FaultFor(read.result.status, Operation::kFile), {}};
  }
  // Needs found as well, so a file without a first item is not taken for one with an empty field.
  // Worked out before the next line moves the item away.
  const bool empty_field = read.found && read.item.empty();
  return reporter::FileItem{std::nullopt, std::move(read.item), empty_field};
}

std::optional<Fault> WindowsPlatform::DeleteFile(std::string_view name) {
  const host::OsResult result = host::RemoveFile(name);
  if (result.ok()) {
    return std::nullopt;
  }
  return FaultFor(result.status, Operation::kFile);
}

void WindowsPlatform::Bell() {
  pc::TheMachine().ConsoleWrite("\a");
}

pc::Key WindowsPlatform::ReadKey() {
  const std::optional<pc::Key> key = pc::TheMachine().ReadKey();
  if (!key) {
    FatalStop(Fault::kInputPastEnd, reporter::SourcePlace::current());
  }
  return *key;
}

Fault WindowsPlatform::RunProgram(std::string_view name) {
  // No ok() test as in the file operations: a return already means the start failed.
  return FaultFor(host::RunProgramInPlace(name, &console_).status, Operation::kProgramStart);
}

void WindowsPlatform::FatalStop(Fault fault, reporter::SourcePlace where) {
  host::FatalStop(reporter::FaultText(fault), host::ModuleName(where.file_name()),
                  static_cast<int>(where.line()), interactive_, &console_);
}

}  // namespace app
