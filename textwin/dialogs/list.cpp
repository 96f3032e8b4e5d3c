/*
 * Sizes, moves through and draws a framed scrolling list for three dialogs that differ in how a
 * row is marked and in which result they read back. The constructor measures the options for the
 * box, then decodes the items and fills on_, one flag an item. Keys, wheel and clicks the buttons
 * do not take reach MoveTo, which sets the bar and the first row in view together, or Mark, which
 * changes on_. DrawBody only reads that state.
 */
#include "textwin/dialogs/list.h"

#include <algorithm>
#include <string>
#include <utility>

#include "textwin/dialogs/text.h"
#include "textwin/pc/keys.h"

namespace textwin::dialogs {
namespace {

constexpr int kMarkCells = 4;  // "[X] ", "(•) "
constexpr int kTagGap = 2;     // blanks between the tag and the text
constexpr int kListFrame = 2;  // the list frame's two columns, or rows

int Longest(const std::vector<Item>& items, std::string Item::*part) {
  int longest = 0;
  for (const Item& item : items) {
    longest = std::max(longest, Cells(Characters(item.*part)));
  }
  return longest;
}

Dialog::Common CommonOf(const ListOptions& options) {
  return {options.title, options.text, options.height, options.width, options.theme, options.room};
}

// Hands back the buttons so that the checks run while the base class's arguments are evaluated,
// ahead of Dialog's own constructor. A default_item of 0 passes even with no items.
std::vector<Button> Checked(std::string_view call, const ListOptions& options) {
  CheckNotNegative(call, "list_height", options.list_height, "0: one row an item");
  const int count = static_cast<int>(options.items.size());
  if (options.default_item < 0 || (options.default_item >= count && options.default_item != 0)) {
    RefuseOptions(call, "default_item " + std::to_string(options.default_item) +
                            " is not one of the " + std::to_string(count) + " items");
  }
  return options.buttons;
}

}  // namespace

ListDialog::ListDialog(std::string_view call, const ListOptions& options, Marks marks,
                       std::vector<std::u32string> prefixes)
    : Dialog(
          call, CommonOf(options), Checked(call, options), options.default_button, TextFit::kCut,
          [&] {
            // This reads the prefixes parameter, which is moved into prefixes_ only once the base
            // is built.
            const int tags = Longest(options.items, &Item::tag);
            int texts = Longest(options.items, &Item::text);
            for (size_t i = 0; i < prefixes.size() && i < options.items.size(); ++i) {
              texts =
                  std::max(texts, Cells(prefixes[i]) + Cells(Characters(options.items[i].text)));
            }
            // A blank on each side, the mark, the tags, the gap and the texts: a checklist with
            // tags of 3 cells and texts of 10 needs 1 + 4 + 3 + 2 + 10 + 1 = 21, and 23 with the
            // frame.
            const int inner = 1 + (marks == Marks::kNone ? 0 : kMarkCells) + tags +
                              (tags > 0 && texts > 0 ? kTagGap : 0) + texts + 1;
            const int count = static_cast<int>(options.items.size());
            return Body{
                .fixed_rows = kListFrame,
                .wanted_rows = options.list_height > 0 ? options.list_height : std::max(count, 1),
                .least_rows = 1,
                .natural_width = inner + kListFrame,
                .least_width = 1 + kListFrame};
          }(),
          NeedsButton::kYes),
      marks_(marks),
      prefixes_(std::move(prefixes)),
      tab_stop_(options.list_is_tab_stop),
      list_focused_(options.list_is_tab_stop),
      default_button_(options.default_button) {
  for (const Item& item : options.items) {
    items_.push_back(Row{Characters(item.tag), Characters(item.text)});
    tag_width_ = std::max(tag_width_, Cells(items_.back().tag));
    text_width_ = std::max(text_width_, Cells(items_.back().text));
    on_.push_back(item.on);
  }
  // A radio list has at most one item on: the first one given wins, so off, on, on starts as off,
  // on, off.
  if (marks_ == Marks::kRadio) {
    const auto first_on = std::find(on_.begin(), on_.end(), true);
    std::fill(on_.begin(), on_.end(), false);
    if (first_on != on_.end()) {
      *first_on = true;
    }
  }
  // With no items current_ stays -1, which Mark and Menu::item() test for.
  if (!items_.empty()) {
    MoveTo(options.default_item);
  }
}

// Any index is accepted and clamped, so callers can add or subtract a page freely. The view
// scrolls only as far as the bar needs: with 10 items in 4 rows from item 0, going to 6 makes
// first_ 3. The last clamp fills rows left empty at the end: if the list then grows to 8 rows,
// first_ drops to 2.
void ListDialog::MoveTo(int index) {
  const int count = item_count();
  if (count == 0) {
    return;
  }
  current_ = std::clamp(index, 0, count - 1);
  const int rows = std::max(list_rows(), 1);
  if (current_ < first_) {
    first_ = current_;
  } else if (current_ >= first_ + rows) {
    first_ = current_ - rows + 1;
  }
  first_ = std::clamp(first_, 0, std::max(count - rows, 0));
}

// Marking a radio item that is already on leaves it on; only a checklist toggles. A menu has
// nothing to mark.
void ListDialog::Mark() {
  if (current_ < 0) {
    return;
  }
  if (marks_ == Marks::kCheck) {
    on_[current_] = !on_[current_];
  } else if (marks_ == Marks::kRadio) {
    std::fill(on_.begin(), on_.end(), false);
    on_[current_] = true;
  }
}

void ListDialog::FindLetter(char32_t ch) {
  const int count = item_count();
  const char32_t wanted = FoldCase(ch);
  // The search starts after the bar and wraps, trying the bar's own item last: from 3 of 5 items
  // the order is 4, 0, 1, 2, 3. Repeating a letter thus steps through its matches. An empty list
  // never reaches the modulo.
  for (int step = 1; step <= count; ++step) {
    const int index = (current_ + step) % count;
    const std::u32string& name = items_[index].tag.empty() ? items_[index].text : items_[index].tag;
    if (!name.empty() && FoldCase(name.front()) == wanted) {
      MoveTo(index);
      return;
    }
  }
}

void ListDialog::TakeKey(pc::Key key, unsigned modifiers) {
  if (tab_stop_ && TakeStopKey(key, modifiers, list_focused_, default_button_)) {
    return;
  }
  // Plain letters are not offered to the buttons as hot letters, which leaves them for FindLetter
  // below.
  if (TakeButtonKey(key, modifiers, /*with_arrows=*/true, /*plain_hot_letters=*/false)) {
    return;
  }
  const int page = std::max(list_rows(), 1);
  if (key == pc::key::kUp) {
    MoveTo(current_ - 1);
  } else if (key == pc::key::kDown) {
    MoveTo(current_ + 1);
  } else if (key == pc::key::kPgUp) {
    MoveTo(current_ - page);
  } else if (key == pc::key::kPgDn) {
    MoveTo(current_ + page);
  } else if (key == pc::key::kHome) {
    MoveTo(0);
  } else if (key == pc::key::kEnd) {
    MoveTo(item_count() - 1);
  } else if (key == pc::key::kSpace) {
    // Space has its own branch, and the test below starts above 0x20, so it never searches.
    Mark();
  } else if (!key.extended() && key.code > 0x20) {
    FindLetter(key.character());
  }
}

void ListDialog::TakeMouse(const pc::MouseReport& report) {
  if (TakeButtonClick(report)) {
    return;
  }
  using Action = pc::MouseReport::Action;
  if (report.action == Action::kWheelUp) {
    MoveTo(current_ - 1);
    return;
  }
  if (report.action == Action::kWheelDown) {
    MoveTo(current_ + 1);
    return;
  }
  if (report.action != Action::kPress || report.button != pc::MouseReport::kLeft) {
    return;
  }
  const pc::Rect box = rect();
  const int first_row = box.top + body_top() + 1;
  // The area inside the list's frame: the frame starts at column 2, so its rows start at column 3
  // and are 6 narrower than the box. A click on the frame does nothing.
  const pc::Rect rows{first_row, box.left + 3, list_rows(), width() - 6};
  if (!rows.contains(report.cell.row, report.cell.col)) {
    return;
  }
  const int index = first_ + (report.cell.row - first_row);
  // The list can have more rows than items; a click on an empty one is ignored.
  if (index < item_count()) {
    MoveTo(index);
    Mark();
  }
}

void ListDialog::DrawBody() {
  const int top = body_top();
  const int rows = list_rows();
  DrawFrame(top, 2, rows + kListFrame, width() - 4, theme().box, theme().list_frame);
  const int inner = width() - 6;
  const int mark_cells = marks_ == Marks::kNone ? 0 : kMarkCells;
  for (int row = 0; row < rows && first_ + row < item_count(); ++row) {
    const int index = first_ + row;
    const Row& item = items_[index];
    std::u32string line = U" ";
    if (marks_ == Marks::kCheck) {
      line += on_[index] ? U"[X] " : U"[ ] ";
    } else if (marks_ == Marks::kRadio) {
      line += on_[index] ? U"(\u2022) " : U"( ) ";
    }
    if (tag_width_ > 0) {
      line += item.tag;
      line.append(static_cast<size_t>(tag_width_ - Cells(item.tag)), U' ');
      if (text_width_ > 0) {
        line.append(kTagGap, U' ');
      }
    }
    if (static_cast<size_t>(index) < prefixes_.size()) {
      line += prefixes_[static_cast<size_t>(index)];
    }
    line += item.text;
    // Widths in cells: a wide character takes two.
    const int line_cells = Cells(line);
    if (line_cells > inner) {
      line = CutToWidth(line, inner);
    } else {
      // Padding to the full inner width makes the bar's colour run across the row and overwrites
      // what was drawn there before.
      line.append(static_cast<size_t>(inner - line_cells), U' ');
    }
    const bool lit = index == current_;
    Put(top + 1 + row, 3, lit ? theme().bar : theme().box, line);
    const int tag_col = 1 + mark_cells;
    if (tag_width_ > 0 && tag_col < inner) {
      const int cells = std::min(tag_width_, inner - tag_col);
      // The tag is drawn again over the finished line in its own colour. The leading blank and the
      // mark take one cell a character, so tag_col serves as both a column and an index into line.
      Put(top + 1 + row, 3 + tag_col, lit ? theme().bar : theme().tag,
          FirstCells(std::u32string_view(line).substr(static_cast<size_t>(tag_col)), cells));
    }
  }
  const bool above = first_ > 0;
  const bool below = first_ + rows < item_count();
  const int side = width() - 3;
  // With a single row both arrows would fall on the same cell, so one double arrow stands for
  // them.
  if (above && below && rows == 1) {
    Put(top + 1, side, theme().title, U"\u2195");  // ↕
    return;
  }
  if (above) {
    Put(top + 1, side, theme().title, U"\u25B2");  // ▲
  }
  if (below) {
    Put(top + rows, side, theme().title, U"\u25BC");  // ▼
  }
}

Menu::Menu(const ListOptions& options) : ListDialog("Menu", options, Marks::kNone) {}

std::optional<int> Menu::item() const {
  return current() >= 0 ? std::optional<int>(current()) : std::nullopt;
}

Checklist::Checklist(const ListOptions& options)
    : ListDialog("Checklist", options, Marks::kCheck) {}

std::vector<int> Checklist::checked() const {
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(on_.size()); ++i) {
    if (on_[i]) {
      out.push_back(i);
    }
  }
  return out;
}

RadioList::RadioList(const ListOptions& options)
    : ListDialog("RadioList", options, Marks::kRadio) {}

// Read from on_, not from the bar, so moving the bar alone does not change the answer.
std::optional<int> RadioList::chosen() const {
  const auto found = std::find(on_.begin(), on_.end(), true);
  return found != on_.end() ? std::optional<int>(static_cast<int>(found - on_.begin()))
                            : std::nullopt;
}

// A new layout can change the number of rows; moving to the same item scrolls again so that the
// bar stays in view.
void ListDialog::Relaid() {
  if (!items_.empty()) {
    MoveTo(current_);
  }
}

}  // namespace textwin::dialogs
