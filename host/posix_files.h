// Files in the current directory: read the first item of a text file, delete a file. Every
// result is a host-level status plus the errno behind it (host/os_status.h), for the caller
// to map.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/first_item_scanner.h"
#include "host/os_status.h"

namespace host {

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

}  // namespace host
