/*
 * Maps a failed system call's status to the fault the reporter shows; three statuses depend on
 * whether a program start or a file operation failed.
 */
#include "app/fault_map.h"

namespace app {

using reporter::Fault;

Fault FaultFor(host::OsStatus status, Operation operation) {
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
    // Statuses without a case of their own, a success included, end here, so call this only after
    // a failure.
    default:
      return Fault::kPathFileAccess;
  }
}

}  // namespace app
