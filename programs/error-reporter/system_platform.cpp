/*
 * Passes the reporter's calls on to the platform layer or the modelled machine, and turns a failed
 * status into a fault through FaultFor, so the reporter sees no platform status.
 */
#include "programs/error-reporter/system_platform.h"

#include <utility>

#include "platform/fatal_stop.h"
#include "platform/files.h"
#include "platform/program_start.h"
#include "textwin/pc/machine.h"

namespace app {

using reporter::Fault;

SystemPlatform::SystemPlatform(textwin::pc::HandOver& display, bool interactive)
    : display_(display), interactive_(interactive) {}

reporter::FileItem SystemPlatform::ReadFirstItem(std::string_view name) {
  platform::FirstItemResult read = platform::ReadFirstItem(name);
  if (!read.result.ok()) {
    return reporter::FileItem{FaultFor(read.result.status, Operation::kFile), {}};
  }
  // Worked out before the move below, which leaves the item's text unspecified; true only for an
  // item that was found but is empty.
  const bool empty_field = read.found && read.item.empty();
  return reporter::FileItem{std::nullopt, std::move(read.item), empty_field};
}

std::optional<Fault> SystemPlatform::DeleteFile(std::string_view name) {
  const platform::OsResult result = platform::DeleteFile(name);
  if (result.ok()) {
    return std::nullopt;
  }
  return FaultFor(result.status, Operation::kFile);
}

void SystemPlatform::Bell() {
  textwin::pc::TheMachine().ConsoleWrite("\a");
}

textwin::pc::Key SystemPlatform::ReadKey() {
  const std::optional<textwin::pc::Key> key = textwin::pc::TheMachine().ReadKey();
  if (!key) {
    // FatalStop does not return, so the key below is present; current() makes this line the place
    // reported.
    FatalStop(Fault::kInputPastEnd, reporter::SourcePlace::current());
  }
  return *key;
}

// A start that works does not come back here, so the status is mapped without asking ok().
Fault SystemPlatform::RunProgram(std::string_view name) {
  return FaultFor(platform::StartProgram(name, &display_).status, Operation::kProgramStart);
}

void SystemPlatform::FatalStop(Fault fault, reporter::SourcePlace where) {
  platform::FatalStop(reporter::FaultText(fault), platform::ModuleName(where.file_name()),
                      static_cast<int>(where.line()), interactive_, &display_);
}

}  // namespace app
