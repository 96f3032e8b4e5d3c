/*
 * Shows a text file in a scrolling box with one button and searches it from a line typed at the
 * bottom. The constructors read the file, check and measure it, then lay out the box. Keys, the
 * wheel and searches move top_ and column_, the first line and column in view, and DrawBody draws
 * from these. Both are kept in range by ScrollBy and ScrollColumns, so code that changes the view
 * should go through them or set a value known to fit.
 */
#include "textwin/dialogs/viewer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "textwin/dialogs/text.h"
#include "textwin/pc/keys.h"

namespace textwin::dialogs {
namespace {

constexpr int kWheelLines = 3;  // lines a turn of the wheel scrolls

// The line that ends a file cut at limit bytes.
std::u32string CutNotice(std::size_t limit) {
  constexpr std::size_t kMiB = std::size_t{1024} * 1024;
  // 16 * 1024 * 1024 gives "16 MiB" and 1000 gives "1000 bytes". A limit of 0 also divides evenly,
  // so it is tested apart to read "0 bytes".
  const std::string amount = limit % kMiB == 0 && limit > 0 ? std::to_string(limit / kMiB) + " MiB"
                                                            : std::to_string(limit) + " bytes";
  return Characters("\u00BB\u00BB read up to " + amount + ": the rest is not shown");
}

const TextFile& Checked(const TextFile& file) {
  if (!file.ok()) {
    throw FileError(file.error);
  }
  return file;
}

// The widest line's cells as shown, the cut notice's too; within an int.
int WidestOf(const TextFile& file, const ViewerOptions& options) {
  if (options.tab_stop < 1) {
    throw std::invalid_argument("textwin::dialogs::TextViewer: tab_stop " +
                                std::to_string(options.tab_stop) + " is below 1");
  }
  std::size_t widest = file.cut ? CutNotice(options.limit).size() : 0;
  for (int i = 0; i < file.line_count(); ++i) {
    widest = std::max(widest, ShownWidth(file.Line(i), options.tab_stop));
  }
  return static_cast<int>(
      std::min(widest, static_cast<std::size_t>(std::numeric_limits<int>::max())));
}

Dialog::Body BodyOf(const TextFile& file, const ViewerOptions& options, int widest) {
  // The cut notice counts as one more line. An empty file has none, yet the view still asks for
  // one row.
  const int count = file.line_count() + (file.cut ? 1 : 0);
  // A height given: the view takes every row the box has.
  return Dialog::Body{.wanted_rows = options.height > 0 ? pc::kRows : std::max(count, 1),
                      .least_rows = 1,
                      .natural_width = widest,
                      .least_width = 1};
}

bool IsCharacter(pc::Key key) {
  return !key.extended() && key.code >= 0x20;
}

}  // namespace

TextViewer::TextViewer(const ViewerOptions& options)
    : TextViewer(options, ReadTextFile(options.path, options.limit)) {}

// The next constructor takes the file by rvalue reference, so std::move here moves nothing yet and
// WidestOf reads a whole file in whatever order the arguments are evaluated. Taking it by value
// there would break this.
TextViewer::TextViewer(const ViewerOptions& options, TextFile file)
    : TextViewer(options, std::move(file), WidestOf(Checked(file), options)) {}

// The base is built before the members, so BodyOf still sees the file before file_ takes it over.
// From then on file is moved from, and the counts must be read from file_.
TextViewer::TextViewer(const ViewerOptions& options, TextFile&& file, int widest)
    : Dialog("TextViewer",
             Common{options.title, "", options.height, options.width, options.theme, options.room},
             {options.button}, 0, TextFit::kScroll, BodyOf(file, options, widest)),
      file_(std::move(file)),
      count_(file_.line_count() + (file_.cut ? 1 : 0)),
      widest_(widest),
      tab_stop_(options.tab_stop) {
  if (file_.cut) {
    notice_ = CutNotice(options.limit);
  }
}

std::u32string TextViewer::Shown(int line, std::size_t first, std::size_t count) const {
  if (line < file_.line_count()) {
    return ShownLine(file_.Line(line), first, count, tab_stop_);
  }
  // The line after the file's last is the cut notice. substr throws when its start is past the
  // end, which a view scrolled far to the right would reach.
  return first < notice_.size() ? notice_.substr(first, count) : std::u32string();
}

void TextViewer::ScrollBy(int lines) {
  // With 100 lines and 20 rows the last top line is 80; a text shorter than the view stays at 0.
  // The sum is made in long long so that a large step cannot overflow an int.
  const int last = std::max(count_ - view_rows(), 0);
  top_ = static_cast<int>(std::clamp<long long>(static_cast<long long>(top_) + lines, 0, last));
}

void TextViewer::ScrollColumns(int columns) {
  const int last = std::max(widest_ - content_width(), 0);
  column_ =
      static_cast<int>(std::clamp<long long>(static_cast<long long>(column_) + columns, 0, last));
}

void TextViewer::TakeKey(pc::Key key, unsigned modifiers) {
  // The message from a failed search lasts until the next key.
  not_found_ = false;
  // While a search is typed, the keys belong to it; otherwise letters such as 'j' or 'n' would
  // scroll or search instead of being entered.
  if (searching_) {
    TakeSearchKey(key);
    return;
  }
  const int page = view_rows();
  if (key == pc::key::kUp || key == pc::CharKey('k')) {
    ScrollBy(-1);
  } else if (key == pc::key::kDown || key == pc::CharKey('j')) {
    ScrollBy(1);
  } else if (key == pc::key::kPgUp || key == pc::CharKey('b') || key == pc::CharKey('B')) {
    ScrollBy(-page);
  } else if (key == pc::key::kPgDn || key == pc::key::kSpace) {
    ScrollBy(page);
  } else if (key == pc::key::kHome || key == pc::CharKey('g')) {
    // A step of the whole count reaches either end from anywhere, as ScrollBy stops at the bounds.
    ScrollBy(-count_);
  } else if (key == pc::key::kEnd || key == pc::CharKey('G')) {
    ScrollBy(count_);
  } else if (key == pc::key::kLeft || key == pc::CharKey('h')) {
    ScrollColumns(-1);
  } else if (key == pc::key::kRight || key == pc::CharKey('l')) {
    ScrollColumns(1);
  } else if (key == pc::CharKey('0')) {
    column_ = 0;
  } else if (key == pc::CharKey('/') || key == pc::CharKey('?')) {
    searching_ = true;
    typing_forward_ = key == pc::CharKey('/');
    typed_.clear();
  } else if (key == pc::CharKey('n') || key == pc::CharKey('N')) {
    if (!pattern_.empty()) {
      // 'N' turns the direction round for this one search; search_forward_ stays as it was, so a
      // following 'n' goes the first way again.
      not_found_ = !Search(key == pc::CharKey('n') ? search_forward_ : !search_forward_);
    }
  } else {
    // The arrows and plain letters have their own use in the viewer, so neither is passed on to
    // the button.
    TakeButtonKey(key, modifiers, /*with_arrows=*/false, /*plain_hot_letters=*/false);
  }
}

void TextViewer::TakeSearchKey(pc::Key key) {
  if (key == pc::key::kEscape) {
    searching_ = false;
  } else if (key == pc::key::kEnter) {
    searching_ = false;
    // Enter on an empty line keeps the last pattern and repeats it in the direction of the line
    // just opened.
    if (!typed_.empty()) {
      pattern_ = typed_;
    }
    search_forward_ = typing_forward_;
    if (!pattern_.empty()) {
      not_found_ = !Search(search_forward_);
    }
  } else if (key == pc::key::kBackspace) {
    if (!typed_.empty()) {
      typed_.pop_back();
    }
  } else if (IsCharacter(key)) {
    typed_ += key.character();  // as typed, beyond the code page too
  }
}

void TextViewer::TakePaste(std::u32string_view text) {
  if (!searching_) {
    return;
  }
  for (const char32_t ch : text) {
    // Control characters are dropped, so a line break in the pasted text neither enters the
    // pattern nor starts the search.
    if (ch >= 0x20 && ch != 0x7F) {
      typed_ += ch;
    }
  }
}

// Looks for pattern_ in the lines as shown, so a tab matches as blanks and the place found is a
// column on the screen's scale. Case counts, the cut notice is not searched, and the search stops
// at the end of the file without wrapping round. When nothing is found, the view and the last
// match stay as they were.
bool TextViewer::Search(bool forward) {
  const std::u32string& wanted = pattern_;
  // While the last match is in view the search goes on from it, so repeating it moves from line to
  // line; once the reader has scrolled away, it starts from what is on the screen.
  const bool match_in_view = match_line_ >= top_ && match_line_ < top_ + view_rows();
  const int from = match_in_view ? match_line_ : top_;
  const int step = forward ? 1 : -1;
  for (int line = from + step; line >= 0 && line < file_.line_count(); line += step) {
    const std::size_t at = Shown(line).find(wanted);
    if (at == std::u32string::npos) {
      continue;
    }
    match_line_ = line;
    match_column_ = static_cast<int>(at);
    top_ = 0;
    ScrollBy(line);
    const int end = match_column_ + static_cast<int>(wanted.size());
    if (match_column_ < column_) {
      column_ = match_column_;
    } else if (end > column_ + content_width()) {
      // Scrolls just far enough for the match to end at the right edge: an end of 105 in 76
      // columns gives column 29.
      column_ = 0;
      ScrollColumns(end - content_width());
    }
    return true;
  }
  return false;
}

void TextViewer::TakeMouse(const pc::MouseReport& report) {
  if (report.action == pc::MouseReport::Action::kWheelUp) {
    ScrollBy(-kWheelLines);
  } else if (report.action == pc::MouseReport::Action::kWheelDown) {
    ScrollBy(kWheelLines);
  } else {
    TakeButtonClick(report);
  }
}

void TextViewer::DrawBody() {
  const int rows = view_rows();
  const int cells = content_width();
  const int top = body_top();
  const std::size_t from = static_cast<std::size_t>(column_);
  for (int row = 0; row < rows && top_ + row < count_; ++row) {
    Put(top + row, 2, theme().box, Shown(top_ + row, from, static_cast<std::size_t>(cells)));
  }
  if (match_line_ >= top_ && match_line_ < top_ + rows) {
    // Only the part within the view is drawn again, in the bar's attribute: columns 10 to 15 seen
    // from column 12 start at the left edge.
    const int start = std::max(match_column_, column_);
    const int end = std::min(match_column_ + static_cast<int>(pattern_.size()), column_ + cells);
    if (start < end) {
      Put(top + match_line_ - top_, 2 + start - column_, theme().bar,
          Shown(match_line_, static_cast<std::size_t>(start),
                static_cast<std::size_t>(end - start)));
    }
  }
  const int side = width() - 1;
  const bool above = top_ > 0;
  const bool below = top_ + rows < count_;
  // In a view of one row both marks would fall on the same cell, so a single double arrow stands
  // for the two.
  if (above && below && rows == 1) {
    Put(top, side, theme().title, U"\u2195");  // ↕
  } else {
    if (above) {
      Put(top, side, theme().title, U"\u25B2");  // ▲
    }
    if (below) {
      Put(top + rows - 1, side, theme().title, U"\u25BC");  // ▼
    }
  }
  // Counts up to the last line in view: 20 rows at the top of 80 lines show 25%. The min keeps a
  // text shorter than the view at 100%.
  const std::u32string through = ThroughMark(std::min(top_ + rows, count_), count_);
  const int through_col = width() - 2 - static_cast<int>(through.size());
  if (through_col >= 1) {  // on the bottom edge, between its corners
    Put(height() - 1, through_col, theme().title, through);
  }

  const int line_row = height() - 3;
  if (searching_) {
    std::u32string shown = (typing_forward_ ? U"/" : U"?") + typed_;
    // One cell is kept for the cursor. With 20 cells and 26 characters the first 7 go, so the end
    // being typed stays in sight.
    if (static_cast<int>(shown.size()) > cells - 1) {
      shown.erase(0, shown.size() - static_cast<std::size_t>(cells - 1));
    }
    Fill(line_row, 2, cells, theme().field);
    Put(line_row, 2, theme().field, shown);
    Put(line_row, 2 + static_cast<int>(shown.size()), theme().cursor, U" ");
  } else if (not_found_) {
    Put(line_row, 2, theme().title, CutToWidth(U"Not found: " + pattern_, cells));
  }
}

void TextViewer::Relaid() {
  // A step of 0 moves nothing by itself but brings top_ and column_ back within the bounds of the
  // new size.
  ScrollBy(0);
  ScrollColumns(0);
}

}  // namespace textwin::dialogs
