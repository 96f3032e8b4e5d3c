#include "textwin/dialogs/dialog.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "textwin/dialogs/text.h"
#include "textwin/pc/cp437.h"
#include "textwin/pc/keys.h"
#include "textwin/window/window.h"

namespace textwin::dialogs {
namespace {

constexpr int kButtonPadding = 4;  // "[ " and " ]" about a label
constexpr int kButtonGap = 2;      // blanks between two buttons
constexpr int kMargin = 2;         // the frame and a blank column, on each side
constexpr int kTitleMargin = 3;    // the corner, an edge cell and the blank, on each side

[[noreturn]] void Refuse(std::string_view call, const std::string& what) {
  throw std::invalid_argument("textwin::dialogs::" + std::string(call) + ": " + what);
}

void CheckAttr(std::string_view call, std::string_view name, int16_t attr) {
  if (attr < 0 || attr > 255) {
    Refuse(call,
           "theme." + std::string(name) + " " + std::to_string(attr) + " is no attribute (0-255)");
  }
}

void CheckFrame(std::string_view call, std::string_view name, Frame frame) {
  const int style = Number(frame);
  if (!(style >= 0 && style < kFrameStyles) && !(style >= 256 && style <= 511)) {
    Refuse(call, "theme." + std::string(name) + " " + std::to_string(style) + " is no frame style");
  }
}

void CheckTheme(std::string_view call, const Theme& theme) {
  const std::pair<std::string_view, int16_t> attrs[] = {
      {"box", theme.box},
      {"title", theme.title},
      {"button", theme.button},
      {"button_hot", theme.button_hot},
      {"selected", theme.selected},
      {"selected_hot", theme.selected_hot},
      {"tag", theme.tag},
      {"bar", theme.bar},
      {"field", theme.field},
      {"cursor", theme.cursor},
      {"cursor_overwrite", theme.cursor_overwrite},
      {"gauge_done", theme.gauge_done},
      {"gauge_left", theme.gauge_left},
      {"desktop", theme.desktop},
      {"back_title", theme.back_title},
  };
  for (const auto& [name, attr] : attrs) {
    CheckAttr(call, name, attr);
  }
  CheckFrame(call, "frame", theme.frame);
  CheckFrame(call, "list_frame", theme.list_frame);
  if (Number(theme.shadow) < 0 || Number(theme.shadow) > 4) {
    Refuse(call, "theme.shadow " + std::to_string(Number(theme.shadow)) + " is no shadow");
  }
  if (Number(theme.explode) < 0 || Number(theme.explode) > 9) {
    Refuse(call, "theme.explode " + std::to_string(Number(theme.explode)) + " is no explode mode");
  }
}

bool IsLetterOrDigit(char32_t ch) {
  return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z') || (ch >= U'0' && ch <= U'9') ||
         (ch >= U'\u00C0' && ch != U'\u00D7' && ch != U'\u00F7');
}

// The character a key gives for a hot letter: Alt with a letter or digit (the PC's Alt keys
// have no character), or a character key, with Alt or, where plain keys count, without.
char32_t HotCharacterOf(pc::Key key, unsigned modifiers, bool plain) {
  if (key.extended()) {
    for (char c = 'a'; c <= 'z'; ++c) {
      if (pc::key::Alt(c) == key) {
        return static_cast<char32_t>(c);
      }
    }
    for (char c = '0'; c <= '9'; ++c) {
      if (pc::key::Alt(c) == key) {
        return static_cast<char32_t>(c);
      }
    }
    return 0;
  }
  if (key.code < 0x20 || (!plain && (modifiers & pc::key::kAlt) == 0)) {
    return 0;
  }
  return pc::Cp437ToUnicode(key.code);
}

}  // namespace

std::vector<Button> Buttons(std::initializer_list<std::string_view> labels) {
  std::vector<Button> out;
  for (const std::string_view label : labels) {
    out.push_back(Button{std::string(label)});
  }
  return out;
}

std::vector<Button> YesNo() {
  return Buttons({"Yes", "No"});
}

std::vector<Button> OkCancel() {
  return Buttons({"OK", "Cancel"});
}

Dialog::Dialog(std::string_view call, const Common& common, std::vector<Button> buttons,
               int default_button, TextFit fit, const Body& body)
    : theme_(common.theme),
      room_(common.room),
      title_(Characters(common.title)),
      text_(Characters(common.text)),
      asked_height_(common.height),
      asked_width_(common.width),
      fit_(fit),
      buttons_(std::move(buttons)) {
  if (common.height < 0) {
    Refuse(call, "height " + std::to_string(common.height) + " is negative (0 fits the text)");
  }
  if (common.width < 0) {
    Refuse(call, "width " + std::to_string(common.width) + " is negative (0 fits the text)");
  }
  if (room_.empty() || pc::Intersect(room_, pc::kPage) != room_) {
    Refuse(call, "the room is no rectangle of the page (rows 1-25, columns 1-80)");
  }
  CheckTheme(call, theme_);
  const int count = static_cast<int>(buttons_.size());
  if (count > 0 && (default_button < 0 || default_button >= count)) {
    Refuse(call, "default_button " + std::to_string(default_button) + " is not one of the " +
                     std::to_string(count) + " buttons (0-" + std::to_string(count - 1) + ")");
  }
  chosen_button_ = count > 0 ? default_button : -1;
  Layout(call, body);
}

Dialog::~Dialog() {
  if (open_ && Library().WindowCount == window_) {
    WinRemove();
  }
}

void Dialog::Layout(std::string_view call, const Body& body) {
  const int shadow = theme_.shadow == Shadow::kNone ? 0 : 1;
  const int largest_height = room_.rows - shadow;
  const int largest_width = room_.cols - 2 * shadow;
  const int count = static_cast<int>(buttons_.size());
  std::vector<std::u32string> labels;
  int labels_width = 0;
  for (const Button& button : buttons_) {
    labels.push_back(Characters(button.label));
    labels_width += static_cast<int>(labels.back().size()) + kButtonPadding;
  }
  const int gaps = count > 0 ? kButtonGap * (count - 1) : 0;

  // The width: what the contents would like, within the largest box and the least one.
  const int least_content = std::max({1, body.least_width, count * (1 + kButtonPadding) + gaps});
  int least_width = least_content + 2 * kMargin;
  if (!title_.empty()) {
    least_width = std::max(least_width, 2 * kTitleMargin + 1);
  }
  const int natural_content =
      std::max({LongestLine(text_), body.natural_width, labels_width + gaps});
  int natural_width = natural_content + 2 * kMargin;
  if (!title_.empty()) {
    natural_width = std::max(natural_width, static_cast<int>(title_.size()) + 2 * kTitleMargin);
  }
  if (least_width > largest_width) {
    Refuse(call, "the box needs " + std::to_string(least_width) +
                     " columns at least (a cell of each label in one row), and the room has " +
                     std::to_string(largest_width));
  }
  const int width = std::max(
      std::min(asked_width_ > 0 ? asked_width_ : natural_width, largest_width), least_width);
  const int content = width - 2 * kMargin;

  // The buttons as they show: every label cut to the longest length that lets the row fit.
  int longest = 0;
  for (const std::u32string& label : labels) {
    longest = std::max(longest, static_cast<int>(label.size()));
  }
  auto row_width = [&](int cut) {
    int total = gaps;
    for (const std::u32string& label : labels) {
      total += std::min(static_cast<int>(label.size()), cut) + kButtonPadding;
    }
    return total;
  };
  int cut = longest;
  while (cut > 1 && row_width(cut) > content) {
    --cut;
  }
  for (int i = 0; i < count; ++i) {
    Shown shown;
    const bool was_cut = static_cast<int>(labels[i].size()) > cut;
    shown.label = was_cut ? CutToWidth(labels[i], cut) : labels[i];
    const char32_t given = buttons_[i].hot;
    char32_t hot = 0;
    if (given != 0) {
      hot = FoldCase(given);
    } else {
      for (const char32_t ch : labels[i]) {
        if (IsLetterOrDigit(ch)) {
          hot = FoldCase(ch);
          break;
        }
      }
      if (std::find(hot_.begin(), hot_.end(), hot) != hot_.end()) {
        hot = 0;  // an earlier button has it
      }
    }
    hot_.push_back(hot);
    const int visible = static_cast<int>(shown.label.size()) - (was_cut ? 1 : 0);
    for (int p = 0; hot != 0 && p < visible; ++p) {
      if (FoldCase(shown.label[p]) == hot) {
        shown.hot_index = p;
        break;
      }
    }
    shown_.push_back(std::move(shown));
  }

  // The height: the text's lines and the body's rows, within the largest box and the least.
  lines_ = WrapText(text_, content);
  const int needed = static_cast<int>(lines_.size());
  text_top_ = theme_.spaced_text ? 2 : 1;
  gap_rows_ = theme_.spaced_text && needed > 0 && body.fixed_rows > 0 ? 1 : 0;
  // Below: the blank row and the buttons (spaced, a blank row alone without buttons), the frame.
  const int below = count > 0 ? 2 : (theme_.spaced_text ? 1 : 0);
  const int fixed = text_top_ + 1 + gap_rows_ + body.fixed_rows + below;
  const int least_height = fixed + body.least_rows + (needed > 0 ? 1 : 0);
  const int natural_height = fixed + needed + body.wanted_rows;
  if (least_height > largest_height) {
    Refuse(call, "the box needs " + std::to_string(least_height) +
                     " rows at least, and the room has " + std::to_string(largest_height));
  }
  const int height = std::max(
      std::min(asked_height_ > 0 ? asked_height_ : natural_height, largest_height), least_height);
  const int rows = height - fixed;
  body_rows_ = std::max(std::min(body.wanted_rows, rows - std::min(needed, 1)), body.least_rows);
  text_rows_ = rows - body_rows_;

  // The place: the box and its shadow centred in the room as one block.
  const bool shadow_above =
      theme_.shadow == Shadow::kAboveLeft || theme_.shadow == Shadow::kAboveRight;
  const bool shadow_left =
      theme_.shadow == Shadow::kBelowLeft || theme_.shadow == Shadow::kAboveLeft;
  const int top =
      CenteredStart(room_.top, room_.rows, height + shadow) + (shadow_above ? shadow : 0);
  const int left =
      CenteredStart(room_.left, room_.cols, width + shadow) + (shadow_left ? shadow : 0);
  rect_ = pc::Rect{top, left, height, width};
}

int Dialog::body_top() const {
  return text_top_ + text_rows_ + gap_rows_;
}

void Dialog::Open() {
  if (open_ || window_ != 0) {
    throw std::logic_error("textwin::dialogs: a dialog opens once");
  }
  typed::WinOpen(rect_.top, rect_.left, rect_.rows, rect_.cols, theme_.box, theme_.frame,
                 theme_.shadow, theme_.explode);
  LibraryState& library = Library();
  window_ = library.WindowCount;
  const WindowRecord& record = library.WindowTable[window_];
  rect_ = pc::Rect{record.Row, record.Col, record.Height, record.Width};
  open_ = true;
  Draw();
}

void Dialog::Close() {
  if (!open_) {
    throw std::logic_error("textwin::dialogs: Close of a dialog that is not open");
  }
  if (Library().WindowCount != window_) {
    throw std::logic_error("textwin::dialogs: Close of a dialog with a window opened later on top");
  }
  WinRemove();
  open_ = false;
}

void Dialog::Draw() {
  if (!open_) {
    throw std::logic_error("textwin::dialogs: Draw of a dialog that is not open");
  }
  const int16_t snow = Library().SnowCheck;
  ScreenFill(static_cast<int16_t>(rect_.top + 1), static_cast<int16_t>(rect_.left + 1),
             static_cast<int16_t>(rect_.rows - 2), static_cast<int16_t>(rect_.cols - 2), theme_.box,
             ' ', snow);
  int16_t frame = Library().WindowTable[window_].Frame;
  DrawFrame(static_cast<int16_t>(rect_.top), static_cast<int16_t>(rect_.left),
            static_cast<int16_t>(rect_.rows), static_cast<int16_t>(rect_.cols), theme_.box, frame,
            snow);
  DrawTitle();
  DrawText();
  DrawBody();
  DrawButtons();
}

bool Dialog::Take(const pc::Event& event) {
  if (!open_) {
    throw std::logic_error("textwin::dialogs: Take of a dialog that is not open");
  }
  if (!done()) {
    TakeEvent(event);
    Draw();
  }
  return done();
}

void Dialog::TakeEvent(const pc::Event& event) {
  switch (event.kind) {
    case pc::Event::Kind::kKey:
      TakeKey(event.key, event.modifiers);
      break;
    case pc::Event::Kind::kMouse:
      TakeMouse(event.mouse);
      break;
    case pc::Event::Kind::kPaste:
      TakePaste(Characters(event.text));
      break;
    case pc::Event::Kind::kEnded:
      Finish(Ending::kInputEnded);
      break;
    case pc::Event::Kind::kResize:
    case pc::Event::Kind::kTimeout:
      break;
  }
}

void Dialog::TakeMouse(const pc::MouseReport& report) {
  if (TakeButtonClick(report)) {
    return;
  }
  if (report.action == pc::MouseReport::Action::kWheelUp) {
    ScrollText(-1);
  } else if (report.action == pc::MouseReport::Action::kWheelDown) {
    ScrollText(1);
  }
}

void Dialog::Put(int row, int col, int16_t attr, std::u32string_view text) const {
  if (text.empty()) {
    return;
  }
  ScreenWrite(static_cast<int16_t>(rect_.top + row), static_cast<int16_t>(rect_.left + col), attr,
              Cp437Of(text), Library().SnowCheck);
}

void Dialog::Fill(int row, int col, int cols, int16_t attr, char32_t ch) const {
  Put(row, col, attr, std::u32string(static_cast<size_t>(std::max(cols, 0)), ch));
}

void Dialog::DrawTitle() {
  if (title_.empty()) {
    return;
  }
  const std::u32string shown = U" " + CutToWidth(title_, rect_.cols - 2 * kTitleMargin) + U" ";
  const int col = CenteredStart(rect_.left, rect_.cols, static_cast<int>(shown.size()));
  Put(0, col - rect_.left, theme_.title, shown);
}

void Dialog::DrawText() {
  const int count = static_cast<int>(lines_.size());
  for (int row = 0; row < text_rows_ && first_line_ + row < count; ++row) {
    Put(text_top_ + row, kMargin, theme_.box, lines_[first_line_ + row]);
  }
  if (text_rows_ < 1 || count <= text_rows_) {
    return;
  }
  if (fit_ == TextFit::kCut) {
    Put(text_top_ - 1 + text_rows_, rect_.cols - 1 - kMargin, theme_.box,
        std::u32string(1, kCutMark));
    return;
  }
  const bool above = first_line_ > 0;
  const bool below = first_line_ + text_rows_ < count;
  const int side = rect_.cols - 1;
  if (above && below && text_rows_ == 1) {
    Put(text_top_, side, theme_.title, U"\u2195");  // ↕
    return;
  }
  if (above) {
    Put(text_top_, side, theme_.title, U"\u25B2");  // ▲
  }
  if (below) {
    Put(text_top_ - 1 + text_rows_, side, theme_.title, U"\u25BC");  // ▼
  }
}

int Dialog::ButtonWidth(int index) const {
  return static_cast<int>(shown_[index].label.size()) + kButtonPadding;
}

int Dialog::ButtonColumn(int index) const {
  const int count = static_cast<int>(shown_.size());
  int row_width = kButtonGap * (count - 1);
  for (int i = 0; i < count; ++i) {
    row_width += ButtonWidth(i);
  }
  int col = CenteredStart(rect_.left, rect_.cols, row_width);
  for (int i = 0; i < index; ++i) {
    col += ButtonWidth(i) + kButtonGap;
  }
  return col;
}

void Dialog::DrawButtons() {
  const int row = rect_.rows - 2;
  for (int i = 0; i < static_cast<int>(shown_.size()); ++i) {
    const bool chosen = i == chosen_button_;
    const int col = ButtonColumn(i) - rect_.left;
    const std::u32string& label = shown_[i].label;
    Put(row, col, chosen ? theme_.selected : theme_.button,
        (chosen ? U"[ " : U"  ") + label + (chosen ? U" ]" : U"  "));
    const int hot = shown_[i].hot_index;
    if (hot >= 0) {
      Put(row, col + 2 + hot, chosen ? theme_.selected_hot : theme_.button_hot,
          std::u32string(1, label[hot]));
    }
  }
}

int Dialog::ButtonAt(const pc::MouseReport& report) const {
  if (report.cell.row != rect_.top + rect_.rows - 2) {
    return -1;
  }
  for (int i = 0; i < static_cast<int>(shown_.size()); ++i) {
    const int col = ButtonColumn(i);
    if (report.cell.col >= col && report.cell.col < col + ButtonWidth(i)) {
      return i;
    }
  }
  return -1;
}

bool Dialog::TakeButtonKey(pc::Key key, unsigned modifiers, bool with_arrows,
                           bool plain_hot_letters) {
  if (key == pc::key::kEscape) {
    Finish(Ending::kEscape);
    return true;
  }
  if (key == pc::key::kEnter) {
    Finish(Ending::kButton, std::max(chosen_button_, 0));
    return true;
  }
  const int count = static_cast<int>(buttons_.size());
  if (count == 0) {
    return false;
  }
  if (key == pc::key::kTab) {
    chosen_button_ = (chosen_button_ + 1) % count;
    return true;
  }
  if (key == pc::key::kShiftTab) {
    chosen_button_ = (chosen_button_ + count - 1) % count;
    return true;
  }
  if (with_arrows && key == pc::key::kLeft) {
    chosen_button_ = std::max(chosen_button_ - 1, 0);
    return true;
  }
  if (with_arrows && key == pc::key::kRight) {
    chosen_button_ = std::min(chosen_button_ + 1, count - 1);
    return true;
  }
  const char32_t ch = HotCharacterOf(key, modifiers, plain_hot_letters);
  if (ch == 0) {
    return false;
  }
  const auto found = std::find(hot_.begin(), hot_.end(), FoldCase(ch));
  if (found == hot_.end()) {
    return false;
  }
  chosen_button_ = static_cast<int>(found - hot_.begin());
  Finish(Ending::kButton, chosen_button_);
  return true;
}

bool Dialog::text_scrolls() const {
  return fit_ == TextFit::kScroll && static_cast<int>(lines_.size()) > text_rows_;
}

void Dialog::ScrollText(int lines) {
  if (!text_scrolls()) {
    return;
  }
  const int last = static_cast<int>(lines_.size()) - text_rows_;
  first_line_ = std::clamp(first_line_ + lines, 0, last);
}

bool Dialog::TakeScrollKey(pc::Key key) {
  if (!text_scrolls()) {
    return false;
  }
  const int page = std::max(text_rows_, 1);
  const int all = static_cast<int>(lines_.size());
  if (key == pc::key::kUp) {
    ScrollText(-1);
  } else if (key == pc::key::kDown) {
    ScrollText(1);
  } else if (key == pc::key::kPgUp) {
    ScrollText(-page);
  } else if (key == pc::key::kPgDn) {
    ScrollText(page);
  } else if (key == pc::key::kHome) {
    ScrollText(-all);
  } else if (key == pc::key::kEnd) {
    ScrollText(all);
  } else {
    return false;
  }
  return true;
}

bool Dialog::TakeButtonClick(const pc::MouseReport& report) {
  if (report.button != pc::MouseReport::kLeft) {
    return false;
  }
  const int at = ButtonAt(report);
  if (report.action == pc::MouseReport::Action::kPress) {
    pressed_button_ = at;
    if (at >= 0) {
      chosen_button_ = at;
    }
    return at >= 0;
  }
  if (report.action == pc::MouseReport::Action::kRelease) {
    const int pressed = pressed_button_;
    pressed_button_ = -1;
    if (at >= 0 && at == pressed) {
      Finish(Ending::kButton, at);
    }
    return at >= 0;
  }
  return false;
}

bool Dialog::TakeStopKey(pc::Key key, unsigned modifiers, bool& at_stop, int default_button) {
  const int last = static_cast<int>(buttons_.size()) - 1;
  const bool tab = key == pc::key::kTab && (modifiers & pc::key::kShift) == 0;
  const bool back = key == pc::key::kShiftTab || (key == pc::key::kTab && !tab);
  if ((!tab && !back) || last < 0) {
    return false;
  }
  if (at_stop) {
    at_stop = false;
    chosen_button_ = tab ? 0 : last;
    return true;
  }
  if (chosen_button_ == (tab ? last : 0)) {
    at_stop = true;
    chosen_button_ = default_button;
    return true;
  }
  return false;
}

void Dialog::Finish(Ending ending, int button) {
  outcome_ = Outcome{ending, ending == Ending::kButton ? button : -1};
}

void Dialog::ReplaceText(std::u32string_view text) {
  text_ = std::u32string(text);
  lines_ = WrapText(text_, content_width());
  first_line_ = 0;
}

}  // namespace textwin::dialogs
