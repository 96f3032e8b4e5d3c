// Writing all of a string to a descriptor (1 standard output, 2 standard error, or a terminal
// the device opened), on either system: POSIX writes the bytes (textwin/host/terminal/output.cpp);
// Windows writes to the C runtime descriptor's handle, as UTF-16 where that is a console, whose
// code page need not be UTF-8, and as the bytes elsewhere (textwin/host/console/output.cpp).
#pragma once

#include <string_view>

namespace textwin::host {

// Writes all of bytes (UTF-8 text on Windows), retrying interrupted and partial writes (and
// waiting while a non-blocking descriptor is full). False when the descriptor fails.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace textwin::host
