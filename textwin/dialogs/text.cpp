#include "textwin/dialogs/text.h"

#include <algorithm>
#include <optional>
#include <string>

#include "textwin/pc/cp437.h"
#include "textwin/pc/text_cells.h"
#include "textwin/pc/utf8.h"

namespace textwin::dialogs {
namespace {

// The text with tabs as blanks and carriage returns left out.
std::u32string Normalised(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (const char32_t ch : text) {
    if (ch == U'\r') {
      continue;
    }
    out += ch == U'\t' ? U' ' : ch;
  }
  return out;
}

// The paragraphs of text, split at '\n'; a final '\n' adds none, an empty text has none.
std::vector<std::u32string_view> Paragraphs(std::u32string_view text) {
  std::vector<std::u32string_view> out;
  if (text.empty()) {
    return out;
  }
  if (text.back() == U'\n') {
    text.remove_suffix(1);
  }
  for (;;) {
    const size_t end = text.find(U'\n');
    out.push_back(text.substr(0, end));
    if (end == std::u32string_view::npos) {
      break;
    }
    text.remove_prefix(end + 1);
  }
  return out;
}

void WrapParagraph(std::u32string_view paragraph, size_t width, std::vector<std::u32string>& out) {
  const size_t lines_before = out.size();
  std::u32string line;
  bool at_start = true;
  size_t i = 0;
  while (i < paragraph.size()) {
    const size_t word_start = paragraph.find_first_not_of(U' ', i);
    if (word_start == std::u32string_view::npos) {
      break;  // trailing blanks
    }
    const std::u32string_view blanks = paragraph.substr(i, word_start - i);
    const size_t word_end = std::min(paragraph.find(U' ', word_start), paragraph.size());
    std::u32string_view word = paragraph.substr(word_start, word_end - word_start);
    i = word_end;
    // Blanks go before a word within a line and at the paragraph's start, not at a break.
    const std::u32string_view before = line.empty() && !at_start ? std::u32string_view{} : blanks;
    at_start = false;
    const auto cells = [](std::u32string_view t) { return static_cast<size_t>(Cells(t)); };
    if (cells(line) + before.size() + cells(word) <= width) {
      line.append(before);
      line.append(word);
      continue;
    }
    if (!line.empty()) {
      out.push_back(std::move(line));
      line.clear();
    }
    while (cells(word) > width) {
      std::u32string_view piece = FirstCells(word, static_cast<int>(width));
      if (piece.empty()) {
        piece = word.substr(0, 1);  // a wide character in a box one cell wide
      }
      out.emplace_back(piece);
      word.remove_prefix(piece.size());
    }
    line = word;
  }
  if (!line.empty() || out.size() == lines_before) {
    out.push_back(std::move(line));
  }
}

}  // namespace

int CellsOf(char32_t ch) {
  return pc::IsWide(ch) ? 2 : pc::IsCombining(ch) ? 0 : 1;
}

int Cells(std::u32string_view text) {
  int cells = 0;
  for (const char32_t ch : text) {
    cells += CellsOf(ch);
  }
  return cells;
}

std::u32string_view FirstCells(std::u32string_view text, int cells) {
  int used = 0;
  size_t i = 0;
  while (i < text.size() && used + CellsOf(text[i]) <= cells) {
    used += CellsOf(text[i]);
    ++i;
  }
  return text.substr(0, i);
}

std::u32string Characters(std::string_view utf8) {
  return pc::DecodeUtf8(utf8);
}

int CharacterCount(std::string_view utf8) {
  int count = 0;
  while (!utf8.empty()) {
    // A byte below 0x80 is a character of its own: the common case needs no decoding.
    const size_t length =
        static_cast<unsigned char>(utf8.front()) < 0x80 ? 1 : pc::FirstUtf8Char(utf8).length;
    utf8.remove_prefix(length);
    ++count;
  }
  return count;
}

int CellCount(std::string_view utf8) {
  int cells = 0;
  while (!utf8.empty()) {
    // A byte below 0x80 is a character of one cell: the common case needs no decoding.
    if (static_cast<unsigned char>(utf8.front()) < 0x80) {
      utf8.remove_prefix(1);
      ++cells;
      continue;
    }
    const pc::Utf8Char first = pc::FirstUtf8Char(utf8);
    utf8.remove_prefix(first.length);
    cells += CellsOf(first.ch);
  }
  return cells;
}

std::string Utf8Of(std::u32string_view text) {
  std::string out;
  for (const char32_t ch : text) {
    pc::AppendUtf8(out, ch);
  }
  return out;
}

std::string Cp437Of(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t ch : text) {
    const std::optional<uint8_t> code = pc::UnicodeToCp437(ch);
    out += static_cast<char>(code ? *code : '?');
  }
  return out;
}

std::vector<std::u32string> WrapText(std::u32string_view text, int width) {
  const std::u32string normal = Normalised(text);
  std::vector<std::u32string> out;
  for (const std::u32string_view paragraph : Paragraphs(normal)) {
    WrapParagraph(paragraph, static_cast<size_t>(std::max(width, 1)), out);
  }
  return out;
}

int LongestLine(std::u32string_view text) {
  const std::u32string normal = Normalised(text);
  size_t longest = 0;
  for (const std::u32string_view paragraph : Paragraphs(normal)) {
    const size_t last = paragraph.find_last_not_of(U' ');
    const size_t kept = last == std::u32string_view::npos ? 0 : last + 1;
    longest = std::max(longest, static_cast<size_t>(Cells(paragraph.substr(0, kept))));
  }
  return static_cast<int>(longest);
}

std::u32string CutToWidth(std::u32string_view text, int width) {
  if (width < 1) {
    return {};
  }
  if (Cells(text) <= width) {
    return std::u32string(text);
  }
  std::u32string out(FirstCells(text, width - 1));
  out.append(static_cast<size_t>(width - 1 - Cells(out)), U' ');  // where a wide one did not fit
  out += kCutMark;
  return out;
}

char32_t FoldCase(char32_t ch) {
  if (ch >= U'A' && ch <= U'Z') {
    return ch + (U'a' - U'A');
  }
  if (ch >= U'\u00C0' && ch <= U'\u00DE' && ch != U'\u00D7') {
    return ch + 0x20;
  }
  // Latin Extended-A: each capital and its small letter side by side, the capital first
  // (Ā ā ... Ķ ķ and Ŋ ŋ ... Ŷ ŷ on even code points, Ĺ ĺ ... Ň ň and Ź ź ... Ž ž on odd ones).
  const bool even_pair = (ch >= U'\u0100' && ch <= U'\u0137' && ch != U'\u0130') ||
                         (ch >= U'\u014A' && ch <= U'\u0177');
  const bool odd_pair =
      (ch >= U'\u0139' && ch <= U'\u0148') || (ch >= U'\u0179' && ch <= U'\u017E');
  if ((even_pair && ch % 2 == 0) || (odd_pair && ch % 2 == 1)) {
    return ch + 1;
  }
  if (ch == U'\u0178') {  // Ÿ
    return U'\u00FF';
  }
  // Greek and Cyrillic capitals.
  if ((ch >= U'\u0391' && ch <= U'\u03AB' && ch != U'\u03A2') ||
      (ch >= U'\u0410' && ch <= U'\u042F')) {
    return ch + 0x20;
  }
  if (ch >= U'\u0400' && ch <= U'\u040F') {
    return ch + 0x50;
  }
  return ch;
}

std::u32string ThroughMark(long long through, long long total) {
  const long long percent = total <= 0 ? 100 : std::clamp(through, 0LL, total) * 100 / total;
  std::u32string out = U" ";
  for (const char ch : std::to_string(percent)) {
    out += static_cast<char32_t>(ch);
  }
  return out + U"% ";
}

}  // namespace textwin::dialogs
