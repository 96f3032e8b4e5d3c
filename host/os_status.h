// What a file operation or a program start gave, as a host-level status plus the errno behind
// it, and the one map from errno to status that files and program start share.
#pragma once

namespace host {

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
  int error = 0;  // the errno behind status; 0 when none applies
  bool ok() const { return status == OsStatus::kOk; }
};

// The status an errno from stat, open, read, unlink or execv stands for:
//   0                                  -> kOk
//   ENOENT, ENOTDIR, ENAMETOOLONG      -> kNotFound
//   EACCES, EPERM, EISDIR, ELOOP,
//   EROFS, ETXTBSY, EBUSY              -> kAccessDenied
//   EMFILE, ENFILE                     -> kTooManyFiles
//   ENOMEM                             -> kNoMemory
//   ENOEXEC, ELIBBAD, EINVAL           -> kBadFormat
//   E2BIG                              -> kBadEnvironment
//   anything else (EIO, ...)           -> kOtherError
OsStatus StatusForErrno(int error);

}  // namespace host
