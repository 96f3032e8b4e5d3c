/*
 * Loads a file, or text already in memory, into one string and turns its lines into the characters
 * a viewer shows. ReadTextFile and TextOf both end in FindLines, whose offsets Line relies on, so
 * bytes must not change afterwards. ShownLine and ShownWidth walk a line through the same
 * EachCell, which keeps the columns of the one in step with the width the other gives.
 */
#include "textwin/dialogs/text_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "textwin/pc/cp437.h"
#include "textwin/pc/utf8.h"

namespace textwin::dialogs {
namespace {

constexpr std::size_t kBlock = std::size_t{64} * 1024;  // bytes a read asks for

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string Why(int error) {
  return std::strerror(error);
}

// A line starts at offset 0 and after each '\n' that has a byte behind it, so a final '\n' opens
// no empty line: "a\nb\n" gives the starts 0 and 2.
void FindLines(TextFile& file) {
  file.starts.clear();
  const std::string& bytes = file.bytes;
  if (bytes.empty()) {
    return;
  }
  file.starts.push_back(0);
  for (std::size_t at = bytes.find('\n'); at != std::string::npos && at + 1 < bytes.size();
       at = bytes.find('\n', at + 1)) {
    file.starts.push_back(at + 1);
  }
}

}  // namespace

// index must be from 0 to line_count() - 1; it is not checked here. The view points into bytes and
// is good only while they stay unchanged.
std::string_view TextFile::Line(int index) const {
  const std::size_t start = starts[static_cast<std::size_t>(index)];
  const std::size_t next =
      index + 1 < line_count() ? starts[static_cast<std::size_t>(index) + 1] : bytes.size();
  std::string_view line(bytes.data() + start, next - start);
  if (!line.empty() && line.back() == '\n') {
    line.remove_suffix(1);
  }
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  return line;
}

TextFile ReadTextFile(const std::string& path, std::size_t limit) {
  TextFile file;
  const std::string what = "cannot read " + path + ": ";
  std::error_code code;
  if (std::filesystem::is_directory(path, code)) {
    file.error = what + "it is a folder";
    return file;
  }
  // Cleared so that a value left by an earlier call is not given as the reason below.
  errno = 0;
  const std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(path.c_str(), "rb"));
  if (!stream) {
    file.error = what + Why(errno != 0 ? errno : ENOENT);
    return file;
  }
  // One allocation: a regular file's size, within the bound; for a pipe or a device, the bound
  // (up to kViewLimit), whose pages the system gives only as they are written, trimmed to what
  // came at the end. A string doubling as it grew would hold twice the bytes at its peak.
  const std::uintmax_t size = std::filesystem::file_size(path, code);
  const bool sized = !code;
  file.bytes.reserve(static_cast<std::size_t>(sized ? std::min<std::uintmax_t>(size, limit)
                                                    : std::min(limit, kViewLimit)));
  std::array<char, kBlock> block{};
  while (file.bytes.size() < limit) {
    const std::size_t want = std::min(kBlock, limit - file.bytes.size());
    const std::size_t got = std::fread(block.data(), 1, want, stream.get());
    file.bytes.append(block.data(), got);
    // A short count means the end of the file or an error; ferror tells them apart after the loop.
    if (got < want) {
      break;
    }
  }
  if (std::ferror(stream.get()) != 0) {
    file.error = what + Why(errno != 0 ? errno : EIO);
    file.bytes.clear();
    return file;
  }
  // Only a byte beyond limit proves a cut: a file of exactly limit bytes meets EOF here and counts
  // as whole.
  if (file.bytes.size() >= limit && std::fgetc(stream.get()) != EOF) {
    file.cut = true;
  }
  if (!sized) {
    file.bytes.shrink_to_fit();
  }
  FindLines(file);
  return file;
}

TextFile TextOf(std::string bytes) {
  TextFile file;
  file.bytes = std::move(bytes);
  FindLines(file);
  return file;
}

namespace {

// Hands each cell of the line, in order, to take (its column and character) until take says
// to stop.
template <typename Take>
void EachCell(std::string_view bytes, int tab_stop, Take take) {
  const auto stops = static_cast<std::size_t>(std::max(tab_stop, 1));
  std::size_t column = 0;
  while (!bytes.empty()) {
    const auto byte = static_cast<uint8_t>(bytes.front());
    if (byte == '\t') {
      // From column 3 with stops of 8, the tab runs to (3 / 8 + 1) * 8 = 8, five blanks; from
      // column 8 it runs to 16, so a tab gives at least one blank.
      for (const std::size_t stop = (column / stops + 1) * stops; column < stop; ++column) {
        if (!take(column, U' ')) {
          return;
        }
      }
      bytes.remove_prefix(1);
      continue;
    }
    const pc::Utf8Char first = pc::FirstUtf8Char(bytes);
    if (first.valid && first.ch >= 0x20 && first.ch != 0x7F) {
      if (!take(column++, first.ch)) {
        return;
      }
    } else {
      for (std::size_t i = 0; i < first.length; ++i) {
        if (!take(column++, pc::Cp437ToUnicode(static_cast<uint8_t>(bytes[i])))) {
          return;
        }
      }
    }
    bytes.remove_prefix(first.length);
  }
}

}  // namespace

std::u32string ShownLine(std::string_view bytes, std::size_t first, std::size_t count,
                         int tab_stop) {
  std::u32string out;
  // The callback below appends before it compares, so without this a count of 0 would still give
  // one character.
  if (count == 0) {
    return out;
  }
  // The columns before first are walked too, since tabs and multi-byte characters hide where a
  // column's bytes start. With first 4 and count 3, columns 4, 5 and 6 are kept.
  EachCell(bytes, tab_stop, [&](std::size_t column, char32_t ch) {
    if (column >= first) {
      out += ch;
    }
    return out.size() < count;
  });
  return out;
}

std::size_t ShownWidth(std::string_view bytes, int tab_stop) {
  std::size_t cells = 0;
  EachCell(bytes, tab_stop, [&](std::size_t /*column*/, char32_t /*ch*/) {
    ++cells;
    return true;
  });
  return cells;
}

}  // namespace textwin::dialogs
