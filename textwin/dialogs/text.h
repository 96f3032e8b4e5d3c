// The dialogs' texts as characters: UTF-8 in, code page 437 out; the wrapping of a text into the
// lines of a box and the cutting of a line with a visible mark, measured in cells (a character
// of East Asian Width W or F takes two, a combining mark none: pc::IsWide, pc::IsCombining).
// Pure functions: nothing here touches the machine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace textwin::dialogs {

// What ends a line, a title or a label that was cut short: the last cell shows it.
inline constexpr char32_t kCutMark = U'\u00BB';  // »

// The characters of UTF-8 text, each malformed piece as U+FFFD (shown as '?').
std::u32string Characters(std::string_view utf8);
// The cells a character takes (2, 1, or 0 for a combining mark) and a text takes.
int CellsOf(char32_t ch);
int Cells(std::u32string_view text);
// The longest start of text that takes at most cells cells, and the cells it takes.
std::u32string_view FirstCells(std::u32string_view text, int cells);
// How many characters Characters(utf8) has, counted without decoding into a string.
int CharacterCount(std::string_view utf8);
// The cells UTF-8 text takes (a wide character two, a combining mark none), without decoding it
// into a string.
int CellCount(std::string_view utf8);
// The characters as UTF-8.
std::string Utf8Of(std::u32string_view text);
// The characters as code page 437 codes, one byte a character; '?' for a character the code
// page lacks.
std::string Cp437Of(std::u32string_view text);

// The lines text makes in a box width cells wide (width at least 1): a line at each
// '\n' (a final one adds no empty line; an empty text makes no line), and each line longer
// than width broken at blanks. As many words go on a line as fit; the blanks where a line
// breaks are left out, the blanks within a line and at the start of a paragraph kept (those
// at the start go with its first word, and are left out where the two do not fit on a line).
// A word longer than width is broken where its first width cells end. A tab counts as a blank, a
// carriage return is left out.
std::vector<std::u32string> WrapText(std::u32string_view text, int width);

// The length of the longest line of text as '\n' splits it, its trailing blanks left out:
// the width at which the text needs no wrapping.
int LongestLine(std::u32string_view text);

// text as it is when it takes at most width cells; else the characters that fit in width - 1
// cells and kCutMark. Nothing for a width below 1.
std::u32string CutToWidth(std::u32string_view text, int width);

// How far through a text the reader is, as a scrolling box shows it on its bottom frame: a
// blank, the share of total that through is (rounded down; 100 when total is 0), '%', a blank.
std::u32string ThroughMark(long long through, long long total);

// The lower-case form of a capital letter of the Latin alphabets (A-Z, the Latin-1 capitals
// from U+00C0, Latin Extended-A), Greek and Cyrillic; any other character as it is.
char32_t FoldCase(char32_t ch);

}  // namespace textwin::dialogs
