// The POSIX form of the status map: an errno as the status that files and program start share
// (platform/status.h).
#pragma once

#include "platform/status.h"

namespace platform {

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

}  // namespace platform
