// What a file operation or a program start gave: a status that files and program start share on
// every system, plus the system's error behind it (errno on POSIX, the Windows error code on
// Windows). Each system maps its errors onto it once: platform/posix_status.h,
// platform/windows_status.h.
#pragma once

namespace platform {

enum class OsStatus {
  kOk,
  kNotFound,        // no such file
  kAccessDenied,    // the file exists but may not be used this way
  kTooManyFiles,    // no descriptor free
  kNoMemory,        // the system has no memory for it
  kBadFormat,       // not a program this system runs
  kBadEnvironment,  // argument list and environment too large
  kOtherError,      // anything else (EIO, ...): see OsResult::error
};

struct OsResult {
  OsStatus status = OsStatus::kOk;
  int error = 0;  // the system's error behind status; 0 when none applies
  bool ok() const { return status == OsStatus::kOk; }
};

}  // namespace platform
