/*
 * Switches on the platform status alone, except for three statuses whose fault also depends on
 * whether a program start failed.
 */
#include "programs/error-reporter/fault_map.h"

namespace app {

using reporter::Fault;

Fault FaultFor(platform::OsStatus status, Operation operation) {
  const bool start = operation == Operation::kProgramStart;
  switch (status) {
    case platform::OsStatus::kNotFound:
      return Fault::kFileNotFound;
    case platform::OsStatus::kTooManyFiles:
      return Fault::kTooManyFiles;
    case platform::OsStatus::kNoMemory:
      return start ? Fault::kExecNoMemory : Fault::kOutOfMemory;
    case platform::OsStatus::kBadFormat:
      return start ? Fault::kExecBadFormat : Fault::kPathFileAccess;
    case platform::OsStatus::kBadEnvironment:
      return start ? Fault::kExecBadEnvironment : Fault::kPathFileAccess;
    // A status with no case of its own lands here and becomes an access error, whichever operation
    // failed.
    default:
      return Fault::kPathFileAccess;
  }
}

}  // namespace app
