#include "textwin/host/output.h"

#include <string>

#include "textwin/host/browser/page_terminal.h"

namespace textwin::host {

// Standard output and standard error are the page's terminal component, as they would be a
// terminal's: their text goes to it with a terminal's output processing, each line feed as
// CR LF.
bool WriteAll(int fd, std::string_view bytes) {
  if (fd != 1 && fd != 2) {
    return false;
  }
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    if (byte == '\n') {
      text += '\r';
    }
    text += byte;
  }
  page::Write(text);
  return true;
}

}  // namespace textwin::host
