// Files in the current directory: read the first item of a text file, delete a file. Every
// result is a host-level status plus the errno behind it, for the caller to map.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/first_item_scanner.h"

namespace host {

// What a file or program-start operation gave.
enum class OsStatus {
  kOk,
  kNotFound,        // no such file (ENOENT, ENOTDIR)
  kAccessDenied,    // the file exists but may not be used this way (EACCES, EPERM, not regular)
  kTooManyFiles,    // no descriptor free (EMFILE, ENFILE)
  kNoMemory,        // ENOMEM
  kBadFormat,       // a program that cannot be run (ENOEXEC, ...)
  kBadEnvironment,  // argument list and environment too large (E2BIG)
  kOtherError,      // anything else (EIO, ...): see error
};

struct OsResult {
  OsStatus status = OsStatus::kOk;
  int error = 0;  // the errno behind status; 0 when none applies
  bool ok() const { return status == OsStatus::kOk; }
};

struct FirstItemResult {
  OsResult result;
  std::string item;    // empty when the file holds nothing but separators, or a comma first
  bool found = false;  // an item begins in the file (it is empty when a comma ends it at once)
};

// Opens the named file (never blocking, so a FIFO cannot hang the read), accepts only a
// regular file, reads in chunks until the first item is complete, and closes it. Blanks,
// tabs, CR and LF before the item are skipped; the item ends at a blank, tab, comma, CR, LF
// or the end of the file, or after kMaxItemBytes. Any other byte, NUL included, belongs to
// the item. A name holding a NUL byte is not found.
FirstItemResult ReadFirstItem(std::string_view name);

// Deletes the named file (a directory is refused).
OsResult DeleteFile(std::string_view name);

// The status an errno from open, read or unlink stands for.
OsStatus StatusForFileErrno(int error);

}  // namespace host
