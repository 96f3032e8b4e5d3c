/*
 * A plain switch from errno values to the shared statuses. It works on the number passed in and
 * never reads errno itself, so a caller must save errno before any call that could overwrite it.
 */
#include "platform/posix_status.h"

#include <cerrno>

namespace platform {

OsStatus StatusForErrno(int error) {
  switch (error) {
    case 0:
      return OsStatus::kOk;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return OsStatus::kNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
      return OsStatus::kAccessDenied;
    case EMFILE:
    case ENFILE:
      return OsStatus::kTooManyFiles;
    case ENOMEM:
      return OsStatus::kNoMemory;
    case ENOEXEC:
    case ELIBBAD:
    case EINVAL:
      return OsStatus::kBadFormat;
    case E2BIG:
      return OsStatus::kBadEnvironment;
    // The caller keeps the number beside this status, so EIO can still be told from other unlisted
    // errors.
    default:
      return OsStatus::kOtherError;
  }
}

}  // namespace platform
