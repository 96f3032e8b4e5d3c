#include "textwin/dialogs/list.h"

#include <algorithm>
#include <string>
#include <utility>

#include "textwin/dialogs/text.h"
#include "textwin/pc/keys.h"
#include "textwin/pc/utf8.h"

namespace textwin::dialogs {
namespace {

constexpr int kMarkCells = 4;  // "[X] ", "(•) "
constexpr int kTagGap = 2;     // blanks between the tag and the text
constexpr int kListFrame = 2;  // the list frame's two columns, or rows

Dialog::Common CommonOf(const ListOptions& options) {
  return {options.title, options.text, options.height, options.width, options.theme, options.room};
}

int CountOf(const ListOptions& options) {
  return options.source != nullptr ? std::max(options.source->count(), 0)
                                   : static_cast<int>(options.items.size());
}

ItemView ViewOf(const Item& item) {
  return {.tag = item.tag, .text = item.text, .on = item.on};
}

std::vector<Button> Checked(std::string_view call, const ListOptions& options) {
  CheckNotNegative(call, "list_height", options.list_height, "0: one row an item");
  if (options.source != nullptr && !options.items.empty()) {
    RefuseOptions(call, "both items and a source of items are given");
  }
  const int count = CountOf(options);
  if (options.default_item < 0 || (options.default_item >= count && options.default_item != 0)) {
    RefuseOptions(call, "default_item " + std::to_string(options.default_item) +
                            " is not one of the " + std::to_string(count) + " items");
  }
  return options.buttons;
}

}  // namespace

ListDialog::Widths ListDialog::WidthsOf(const ListOptions& options,
                                        const std::vector<std::u32string>& prefixes) {
  // One pass over the tags, and over the texts where the box's width follows them, in cells (a
  // wide character takes two); nothing is kept decoded.
  const int count = CountOf(options);
  const bool text_widths = options.width <= 0;
  Widths widths;
  for (int i = 0; i < count; ++i) {
    const ItemView item =
        options.source != nullptr ? options.source->at(i) : ViewOf(options.items[i]);
    widths.tags = std::max(widths.tags, CellCount(item.tag));
    const int prefix =
        static_cast<size_t>(i) < prefixes.size() ? Cells(prefixes[static_cast<size_t>(i)]) : 0;
    if (text_widths) {
      widths.texts = std::max(widths.texts, prefix + CellCount(item.text));
    } else if (prefix > 0 || !item.text.empty()) {
      widths.texts = 1;
    }
  }
  return widths;
}

ListDialog::ListDialog(std::string_view call, const ListOptions& options, Marks marks,
                       std::vector<std::u32string> prefixes)
    : ListDialog(call, options, marks, std::move(prefixes), WidthsOf(options, prefixes)) {}

ListDialog::ListDialog(std::string_view call, const ListOptions& options, Marks marks,
                       std::vector<std::u32string>&& prefixes, Widths widths)
    : Dialog(
          call, CommonOf(options), Checked(call, options), options.default_button, TextFit::kCut,
          [&] {
            const int inner = 1 + (marks == Marks::kNone ? 0 : kMarkCells) + widths.tags +
                              (widths.tags > 0 && widths.texts > 0 ? kTagGap : 0) + widths.texts +
                              1;
            const int count = CountOf(options);
            return Body{
                .fixed_rows = kListFrame,
                .wanted_rows = options.list_height > 0 ? options.list_height : std::max(count, 1),
                .least_rows = 1,
                .natural_width = inner + kListFrame,
                .least_width = 1 + kListFrame};
          }(),
          NeedsButton::kYes),
      marks_(marks),
      owned_(options.source != nullptr ? std::vector<Item>() : options.items),
      source_(options.source),
      count_(CountOf(options)),
      prefixes_(std::move(prefixes)),
      tag_width_(widths.tags),
      text_width_(widths.texts),
      tab_stop_(options.list_is_tab_stop),
      list_focused_(options.list_is_tab_stop),
      default_button_(options.default_button) {
  // A menu has no marks: its items' states are never read.
  if (marks_ != Marks::kNone) {
    on_.resize(static_cast<size_t>(count_));
    for (int i = 0; i < count_; ++i) {
      on_[static_cast<size_t>(i)] = item_at(i).on;
    }
  }
  if (marks_ == Marks::kRadio) {
    const auto first_on = std::find(on_.begin(), on_.end(), true);
    std::fill(on_.begin(), on_.end(), false);
    if (first_on != on_.end()) {
      *first_on = true;
    }
  }
  if (count_ > 0) {
    MoveTo(options.default_item);
  }
}

ItemView ListDialog::item_at(int index) const {
  return source_ != nullptr ? source_->at(index) : ViewOf(owned_[static_cast<size_t>(index)]);
}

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
  for (int step = 1; step <= count; ++step) {
    const int index = (current_ + step) % count;
    const ItemView item = item_at(index);
    const std::string_view name = item.tag.empty() ? item.text : item.tag;
    if (!name.empty() && FoldCase(pc::FirstUtf8Char(name).ch) == wanted) {
      MoveTo(index);
      return;
    }
  }
}

void ListDialog::TakeKey(pc::Key key, unsigned modifiers) {
  if (tab_stop_ && TakeStopKey(key, modifiers, list_focused_, default_button_)) {
    return;
  }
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
  const pc::Rect rows{first_row, box.left + 3, list_rows(), width() - 6};
  if (!rows.contains(report.cell.row, report.cell.col)) {
    return;
  }
  const int index = first_ + (report.cell.row - first_row);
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
    const ItemView item = item_at(index);
    const std::u32string tag = Characters(item.tag);
    std::u32string line = U" ";
    if (marks_ == Marks::kCheck) {
      line += on_[index] ? U"[X] " : U"[ ] ";
    } else if (marks_ == Marks::kRadio) {
      line += on_[index] ? U"(\u2022) " : U"( ) ";
    }
    if (tag_width_ > 0) {
      line += tag;
      line.append(static_cast<size_t>(std::max(0, tag_width_ - Cells(tag))), U' ');
      if (text_width_ > 0) {
        line.append(kTagGap, U' ');
      }
    }
    if (static_cast<size_t>(index) < prefixes_.size()) {
      line += prefixes_[static_cast<size_t>(index)];
    }
    line += Characters(item.text);
    // Widths in cells: a wide character takes two.
    const int line_cells = Cells(line);
    if (line_cells > inner) {
      line = CutToWidth(line, inner);
    } else {
      line.append(static_cast<size_t>(inner - line_cells), U' ');
    }
    const bool lit = index == current_;
    Put(top + 1 + row, 3, lit ? theme().bar : theme().box, line);
    const int tag_col = 1 + mark_cells;
    if (tag_width_ > 0 && tag_col < inner) {
      const int cells = std::min(tag_width_, inner - tag_col);
      Put(top + 1 + row, 3 + tag_col, lit ? theme().bar : theme().tag,
          FirstCells(std::u32string_view(line).substr(static_cast<size_t>(tag_col)), cells));
    }
  }
  const bool above = first_ > 0;
  const bool below = first_ + rows < item_count();
  const int side = width() - 3;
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

std::optional<int> RadioList::chosen() const {
  const auto found = std::find(on_.begin(), on_.end(), true);
  return found != on_.end() ? std::optional<int>(static_cast<int>(found - on_.begin()))
                            : std::nullopt;
}

void ListDialog::Relaid() {
  if (count_ > 0) {
    MoveTo(current_);
  }
}

}  // namespace textwin::dialogs
