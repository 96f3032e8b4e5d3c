/*
 * Carries out the reporter's platform calls through the host functions and the modelled machine.
 * File and start results pass through FaultFor, so the reporter sees faults and not system
 * statuses.
 */
#include "app/system_platform.h"

#include <utility>

#include "host/fatal_stop.h"
#include "host/files.h"
#include "host/program_start.h"
#include "pc/machine.h"

namespace app {

using reporter::Fault;

SystemPlatform::SystemPlatform(host::TerminalHooks& terminal, bool interactive)
    : terminal_(terminal), interactive_(interactive) {}

reporter::FileItem SystemPlatform::ReadFirstItem(std::string_view name) {
  host::FirstItemResult read = host::ReadFirstItem(name);
  if (!read.result.ok()) {
    return reporter::FileItem{FaultFor(read.result.status, Operation::kFile), {}};
  }
  // Tells an empty first item from a file without one, and must be worked out before the item is
  // moved from.
  const bool empty_field = read.found && read.item.empty();
  return reporter::FileItem{std::nullopt, std::move(read.item), empty_field};
}

std::optional<Fault> SystemPlatform::DeleteFile(std::string_view name) {
  const host::OsResult result = host::DeleteFile(name);
  if (result.ok()) {
    return std::nullopt;
  }
  return FaultFor(result.status, Operation::kFile);
}

void SystemPlatform::Bell() {
  pc::TheMachine().ConsoleWrite("\a");
}

pc::Key SystemPlatform::ReadKey() {
  const std::optional<pc::Key> key = pc::TheMachine().ReadKey();
  if (!key) {
    // FatalStop doesn't return, so the key below is read only when there is one.
    FatalStop(Fault::kInputPastEnd, reporter::SourcePlace::current());
  }
  return *key;
}

Fault SystemPlatform::RunProgram(std::string_view name) {
  // Reaching FaultFor means the start failed: the result is a fault for every status.
  return FaultFor(host::StartProgram(name, &terminal_).status, Operation::kProgramStart);
}

void SystemPlatform::FatalStop(Fault fault, reporter::SourcePlace where) {
  host::FatalStop(reporter::FaultText(fault), host::ModuleName(where.file_name()),
                  static_cast<int>(where.line()), interactive_, &terminal_);
}

}  // namespace app
