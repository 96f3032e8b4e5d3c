// Files in the current folder on Windows: read the first item of a text file, delete a file.
// Every result is a host-level status plus the Windows error behind it
// (host/windows_status.h), for the caller to map, as the POSIX host's files give theirs.
#pragma once

#include <string>
#include <string_view>

#include "host/first_item_scanner.h"
#include "host/os_status.h"

namespace host {

struct FirstItemRead {
  OsResult result;
  std::string item;    // empty when the file holds nothing but separators, or a comma first
  bool found = false;  // an item begins in the file (it is empty when a comma ends it at once)
};

// Opens the named file for reading (sharing it with every other user), accepts only a file on
// disk (a directory or a device is refused as an access error), reads in chunks until the
// first item is complete (host/first_item_scanner.h) and closes it. The name is UTF-8; one
// holding a NUL byte is not found.
FirstItemRead ReadFirstItemOfFile(std::string_view name);

// Deletes the named file (a directory or a read-only file is refused).
OsResult RemoveFile(std::string_view name);

// UTF-8 as UTF-16, for the system's wide calls.
std::wstring Widen(std::string_view utf8);

}  // namespace host
