// A text file as the text viewer shows it: read safely whatever it holds (to its end in blocks,
// up to a bound; a pipe or a FIFO until its writer closes it), its lines found once, and each
// line's bytes as the characters it shows (UTF-8 where it is well formed, the code page's glyph
// for any other byte and for control bytes, tabs expanded). docs/dialogs.md, "Text viewer".
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace textwin::dialogs {

// The bytes the viewer reads of a file at most, unless told another bound.
inline constexpr std::size_t kViewLimit = std::size_t{16} * 1024 * 1024;
// The columns of a tab stop, unless told another.
inline constexpr int kTabStop = 8;

// A file that cannot be shown: what it is and why, ready for standard error.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TextFile {
  std::string bytes{};              // what was read, as it was
  std::vector<std::size_t> starts;  // where each line starts in bytes
  bool cut = false;                 // the file went on past the bound: the rest was not read
  std::string error{};              // the file could not be read: what and why; empty if read

  bool ok() const { return error.empty(); }
  int line_count() const { return static_cast<int>(starts.size()); }
  // Line index's bytes, without its '\n' and a '\r' before that.
  std::string_view Line(int index) const;
};

// Reads the file at path to its end or its first limit bytes, in blocks; never throws for
// what the file is (a missing file, a folder, a read error come back in error).
TextFile ReadTextFile(const std::string& path, std::size_t limit = kViewLimit);

// The lines of bytes already in memory (text given in place of a file).
TextFile TextOf(std::string bytes);

// The characters a line's bytes show as: each well-formed UTF-8 character as itself, each byte
// of a malformed piece and each control byte (0x00-0x1F but the tab, 0x7F) as the code page's
// glyph for it, a tab as blanks to the next multiple of tab_stop (at least 1). Only the cells
// from first on, at most count of them: a view of a long line decodes what comes before it
// without keeping it.
std::u32string ShownLine(std::string_view bytes, std::size_t first = 0,
                         std::size_t count = std::string::npos, int tab_stop = kTabStop);
// The cells the line shows as, all of them, without making them.
std::size_t ShownWidth(std::string_view bytes, int tab_stop = kTabStop);

}  // namespace textwin::dialogs
