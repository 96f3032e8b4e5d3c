// The cutting of a text file's first item, apart from reading the file: the bytes go in as
// they arrive, in pieces of any size, and the item comes out. Pure: no system calls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The longest first item kept; the rest of a longer item is not read.
inline constexpr std::size_t kMaxItemBytes = std::size_t{64} * 1024;

// Blanks, tabs, CR and LF before the item are skipped; the item ends at a blank, tab, comma,
// CR, LF, after kMaxItemBytes, or where the bytes end. Any other byte, NUL included, belongs
// to the item. How the bytes are split into pieces makes no difference.
class FirstItemScanner {
 public:
  // Takes the next bytes. Returns true once the item is complete: no further byte is needed
  // (and any further bytes are ignored).
  bool Take(std::string_view bytes);
  bool complete() const { return complete_; }
  // The item so far; empty when only separators came, or a comma first.
  const std::string& item() const { return item_; }
  // An item begins in the bytes (it is empty when a comma ends it at once).
  bool found() const { return found_; }

 private:
  std::string item_;
  bool found_ = false;
  bool complete_ = false;
};

}  // namespace platform
