/*
 * Carries out the reporter's file, bell, key, program start and stop requests through host calls
 * and the machine it holds. A failed file operation or program start comes back to the caller as a
 * fault picked by FaultFor, while the end of the key input goes straight to FatalStop. The hooks
 * serve the two calls that involve the terminal, RunProgram and FatalStop.
 */
#include "app/posix_platform.h"

#include <utility>

#include "host/fatal_stop.h"
#include "host/posix_files.h"
#include "host/program_start.h"

namespace app {

using reporter::Fault;

Fault FaultFor(host::OsStatus status, Operation operation) {
  // Splits three statuses by operation: kNoMemory is kExecNoMemory for a program start but
  // kOutOfMemory for a file.
  const bool start = operation == Operation::kProgramStart;
  switch (status) {
    case host::OsStatus::kNotFound:
      return Fault::kFileNotFound;
    case host::OsStatus::kTooManyFiles:
      return Fault::kTooManyFiles;
    case host::OsStatus::kNoMemory:
      return start ? Fault::kExecNoMemory : Fault::kOutOfMemory;
    case host::OsStatus::kBadFormat:
      return start ? Fault::kExecBadFormat : Fault::kPathFileAccess;
    case host::OsStatus::kBadEnvironment:
      return start ? Fault::kExecBadEnvironment : Fault::kPathFileAccess;
    default:
      return Fault::kPathFileAccess;
  }
}

PosixPlatform::PosixPlatform(pc::Machine& machine, PosixPlatformHooks hooks)
    : machine_(machine), hooks_(std::move(hooks)) {}

reporter::FileItem PosixPlatform::ReadFirstItem(std::string_view name) {
  host::FirstItemResult read = host::ReadFirstItem(name);
  if (!read.result.ok()) {
    return reporter::FileItem{FaultFor(read.result.status, Operation::kFile), {}};
  }
  // Worked out before the item is moved from on the next line. It tells an empty item that was
  // read from no item at all, as both leave the text empty.
  const bool empty_field = read.found && read.item.empty();
  return reporter::FileItem{std::nullopt, std::move(read.item), empty_field};
}

std::optional<Fault> PosixPlatform::DeleteFile(std::string_view name) {
  const host::OsResult result = host::DeleteFile(name);
  if (result.ok()) {
    return std::nullopt;
  }
  return FaultFor(result.status, Operation::kFile);
}

void PosixPlatform::Bell() {
  machine_.ConsoleWrite("\a");
}

pc::Key PosixPlatform::ReadKey() {
  const std::optional<pc::Key> key = machine_.ReadKey();
  if (!key) {
    // FatalStop does not return, so the dereference below is reached only with a key.
    FatalStop(Fault::kInputPastEnd, reporter::SourcePlace::current());
  }
  return *key;
}

Fault PosixPlatform::RunProgram(std::string_view name) {
  const host::StartHooks hooks{hooks_.before_start, hooks_.after_failed_start};
  const host::OsResult result = host::StartProgram(name, hooks);
  // Needs no ok() test: a program that starts takes this process's place, so coming back means the
  // start failed.
  return FaultFor(result.status, Operation::kProgramStart);
}

void PosixPlatform::FatalStop(Fault fault, reporter::SourcePlace where) {
  host::FatalStop(machine_, reporter::FaultText(fault), host::ModuleName(where.file_name()),
                  static_cast<int>(where.line()), hooks_.interactive, hooks_.flush_terminal_input);
}

}  // namespace app
