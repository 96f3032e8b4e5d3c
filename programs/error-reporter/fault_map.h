// The fault a failed platform operation stops the run with: one map from the platform's status
// (platform/status.h) to the run's faults, shared by the POSIX and the Windows platform.
#pragma once

#include "platform/status.h"
#include "reporter/reporter.h"

namespace app {

// What failed: a file operation, or the start of a program (whose loading has faults of
// its own).
enum class Operation { kFile, kProgramStart };

// The fault a failed operation stops with. What has no message of its own (a read error,
// say) is an access error: the file is there but cannot be used.
reporter::Fault FaultFor(platform::OsStatus status, Operation operation);

}  // namespace app
