// Files in the current directory: read the first item of a text file, delete a file. Every
// result is a host-level status plus the system's error behind it (errno on POSIX, the
// Windows error code on Windows: platform/posix_status.h, platform/windows_status.h), for the
// caller to map. POSIX: platform/posix_files.cpp; Windows: platform/windows_files.cpp.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/first_item_scanner.h"
#include "platform/status.h"

namespace platform {

struct FirstItemResult {
  OsResult result;
  std::string item;    // empty when the file holds nothing but separators, or a comma first
  bool found = false;  // an item begins in the file (it is empty when a comma ends it at once)
};

// Opens the named file (never blocking, so a FIFO cannot hang the read; on Windows sharing it
// with every other user), accepts only a regular file (a directory or a device is refused as
// an access error), reads in chunks until the first item is complete, and closes it. Blanks,
// tabs, CR and LF before the item are skipped; the item ends at a blank, tab, comma, CR, LF
// or the end of the file, or after kMaxItemBytes. Any other byte, NUL included, belongs to
// the item. A name holding a NUL byte is not found (on Windows the name is UTF-8).
FirstItemResult ReadFirstItem(std::string_view name);

// Deletes the named file (a directory is refused, and on Windows a read-only file).
OsResult DeleteFile(std::string_view name);

}  // namespace platform
