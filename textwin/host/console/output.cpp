#include "textwin/host/output.h"

#include <io.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "textwin/pc/utf8.h"

namespace textwin::host {
namespace {

HANDLE HandleOf(int fd) {
  switch (fd) {
    case 0:
      return GetStdHandle(STD_INPUT_HANDLE);
    case 1:
      return GetStdHandle(STD_OUTPUT_HANDLE);
    case 2:
      return GetStdHandle(STD_ERROR_HANDLE);
    default:
      // The C runtime keeps a descriptor's handle as an integer.
      return reinterpret_cast<HANDLE>(_get_osfhandle(fd));  // NOLINT(performance-no-int-to-ptr)
  }
}

// The console's own call takes UTF-16; WriteConsoleW writes at most what fits, so it is
// called until all is out.
bool WriteToConsole(HANDLE console, std::string_view utf8) {
  const std::u16string text = pc::Utf8ToUtf16(utf8);
  std::u16string_view rest = text;
  while (!rest.empty()) {
    DWORD written = 0;
    if (WriteConsoleW(console, reinterpret_cast<const wchar_t*>(rest.data()),
                      static_cast<DWORD>(rest.size()), &written, nullptr) == 0 ||
        written == 0) {
      return false;
    }
    rest.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  const HANDLE handle = fd >= 0 ? HandleOf(fd) : INVALID_HANDLE_VALUE;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode) != 0) {
    return WriteToConsole(handle, bytes);
  }
  while (!bytes.empty()) {
    DWORD written = 0;
    if (WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) == 0 ||
        written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace textwin::host
