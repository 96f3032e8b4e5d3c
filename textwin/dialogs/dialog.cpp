/*
 * Lays out a box of text, a derived dialog's body and a row of buttons, then runs it one event at
 * a time. The constructor works out a layout for the room and refuses options that cannot fit; Fit
 * does it again for the part of the page shown, and Open puts the window there. Take hands an
 * event to the handlers, which change the choice, the scroll position or the outcome, and then
 * repaints the whole box from that state. Text and body rows count from the box's top, while the
 * mouse reports page cells, so hit tests add the box's corner.
 */
#include "textwin/dialogs/dialog.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "textwin/dialogs/text.h"
#include "textwin/host/placement.h"
#include "textwin/host/session.h"
#include "textwin/pc/cp437.h"
#include "textwin/pc/keys.h"
#include "textwin/window/window.h"

namespace textwin::dialogs {
namespace {

constexpr int kButtonPadding = 4;  // "[ " and " ]" about a label
constexpr int kButtonGap = 2;      // blanks between two buttons
constexpr int kMargin = 2;         // the frame and a blank column, on each side
constexpr int kTitleMargin = 3;    // the corner, an edge cell and the blank, on each side

// From U+00C0 upwards all characters count as letters but the multiplication and division signs,
// so a label in another script can have a hot letter too.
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
  // Control codes such as Tab and Escape give no hot letter. With plain false, a character counts
  // only with Alt, which leaves typed letters to the body.
  if (key.code < 0x20 || (!plain && (modifiers & pc::key::kAlt) == 0)) {
    return 0;
  }
  return key.character();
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
               int default_button, TextFit fit, const Body& body, NeedsButton needs_button)
    : theme_(common.theme),
      room_(common.room),
      title_(Characters(common.title)),
      text_(Characters(common.text)),
      asked_height_(common.height),
      asked_width_(common.width),
      fit_(fit),
      body_(body),
      buttons_(std::move(buttons)) {
  CheckNotNegative(call, "height", common.height, "0 fits the text");
  CheckNotNegative(call, "width", common.width, "0 fits the text");
  if (room_.empty() || pc::Intersect(room_, pc::kPage) != room_) {
    RefuseOptions(call, "the room is no rectangle of the page (rows 1-25, columns 1-80)");
  }
  CheckTheme(call, theme_);
  CheckButtons(call, buttons_, default_button, needs_button);
  const int count = static_cast<int>(buttons_.size());
  // -1 stands for no button; Enter then reports button 0.
  chosen_button_ = count > 0 ? default_button : -1;
  if (const std::string refused = Layout(room_); !refused.empty()) {
    RefuseOptions(call, refused);
  }
}

// The window removes itself when it is on top.
Dialog::~Dialog() = default;

// Returns an empty string on success, else the reason the box cannot fit. A refusal comes after
// hot_ and shown_ have been cleared or filled, so the caller has to give up the dialog or lay it
// out again in a room that fits, as the constructor and Fit do.
std::string Dialog::Layout(pc::Rect room) {
  const Body& body = body_;
  hot_.clear();
  shown_.clear();
  const int shadow = theme_.shadow == Shadow::kNone ? 0 : 1;
  // A shadow holds back one row and two columns: in the full page of 25 by 80 the largest box is
  // 24 by 78.
  const int largest_height = room.rows - shadow;
  const int largest_width = room.cols - 2 * shadow;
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
    return "the box needs " + std::to_string(least_width) +
           " columns at least (a cell of each label in one row), and the room has " +
           std::to_string(largest_width);
  }
  // The least width is applied last and wins over the asked one: asked for 10 columns, a box with
  // two buttons still gets 16. It cannot pass the room, as that was refused above.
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
  // One limit serves all labels, so short ones stay whole. OK and Cancel in 16 cells: a cut of 6
  // needs 18, 5 needs 17 and 4 needs 16, so only Cancel is shortened. The least width has made
  // room for a cut of 1, where the loop stops.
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
      // Without a given letter, the first letter or digit of the full label is tried, and no later
      // one. Save and Skip in that order give s to Save and nothing to Skip.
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
    // Pushed even when 0, so that an index in hot_ is the button's index. A 0 is never matched, as
    // TakeButtonKey turns away a key without a character first.
    hot_.push_back(hot);
    // The last cell of a cut label is the mark and not part of the label, so it is not searched
    // for the hot letter.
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
  // The rows that neither text nor body can give up. With spaced text, buttons and no body this is
  // 2 + 1 + 0 + 0 + 2 = 5, so three lines of text make a box of 8: frame, blank, text in rows 2 to
  // 4, blank, buttons in row 6, frame.
  const int fixed = text_top_ + 1 + gap_rows_ + body.fixed_rows + below;
  const int least_height = fixed + body.least_rows + (needed > 0 ? 1 : 0);
  const int natural_height = fixed + needed + body.wanted_rows;
  if (least_height > largest_height) {
    return "the box needs " + std::to_string(least_height) + " rows at least, and the room has " +
           std::to_string(largest_height);
  }
  const int height = std::max(
      std::min(asked_height_ > 0 ? asked_height_ : natural_height, largest_height), least_height);
  const int rows = height - fixed;
  // Short of rows, the body gives up rows before the text does (it scrolls); in the rows the
  // dialog programs give a box, the text keeps all of its lines while the body has its least.
  const int text_keeps = theme_.spaced_text ? std::min(needed, 1) : needed;
  // With 8 rows for 6 lines of text and a body that wants 5 and needs 3, spaced text keeps at
  // least one line, so the body gets 5 and the text 3. Otherwise the text asks for all 6, the body
  // falls to its least of 3 and the text gets 5.
  body_rows_ = std::max(std::min(body.wanted_rows, rows - text_keeps), body.least_rows);
  text_rows_ = rows - body_rows_;

  // The place: the box and its shadow centred in the room as one block.
  const bool shadow_above =
      theme_.shadow == Shadow::kAboveLeft || theme_.shadow == Shadow::kAboveRight;
  const bool shadow_left =
      theme_.shadow == Shadow::kBelowLeft || theme_.shadow == Shadow::kAboveLeft;
  // A shadow above takes the first row of the block, so the box starts a row lower.
  const int top = CenteredStart(room.top, room.rows, height + shadow) + (shadow_above ? shadow : 0);
  const int left = CenteredStart(room.left, room.cols, width + shadow) + (shadow_left ? shadow : 0);
  rect_ = pc::Rect{top, left, height, width};
  return {};
}

void Dialog::Fit(pc::DisplaySize size) {
  Fit(host::ShownPart(size));
}

void Dialog::Fit(pc::Rect shown) {
  if (is_open() && !window_.on_top()) {
    throw std::logic_error("textwin::dialogs: Fit of a dialog with a window opened later on top");
  }
  // From now on Open keeps this layout and does not fit the dialog to the session's display.
  fitted_ = true;
  // room_ itself is never narrowed, so a box made smaller for a small display grows again when a
  // larger one is shown.
  const pc::Rect room = pc::Intersect(room_, shown);
  // Where the shown part is too small for the box, the layout for the whole room is used, even if
  // some of the box is then out of sight.
  if (room.empty() || !Layout(room).empty()) {
    Layout(room_);  // laid out so when it was made
  }
  const int last = std::max(static_cast<int>(lines_.size()) - text_rows_, 0);
  // New wrapping can leave fewer lines than were scrolled past; the position is pulled back so
  // that the last lines still fill the text rows.
  first_line_ = std::clamp(first_line_, 0, fit_ == TextFit::kScroll ? last : 0);
  // The buttons may have moved, so a release after this must not complete a press made before it.
  pressed_button_ = -1;
  // Called with the new layout complete and before any drawing, also while the dialog is closed.
  Relaid();
  if (!is_open()) {
    return;
  }
  // A box that keeps its place keeps its window. Otherwise the window is closed and a new one
  // opened at the new place, without the opening effect, and Draw fills it.
  if (window_.rect() != rect_) {
    window_.Close();
    window_ = Window();
    window_.Open(rect_.top, rect_.left, rect_.rows, rect_.cols, theme_.box, theme_.frame,
                 theme_.shadow, Explode::kNone);
    rect_ = window_.rect();
  }
  Draw();
}

// With the text from row 2, three lines of it and a gap row, the body starts at row 6.
int Dialog::body_top() const {
  return text_top_ + text_rows_ + gap_rows_;
}

void Dialog::Open() {
  if (!fitted_) {
    if (const std::optional<pc::DisplaySize> size = host::Session::AliveDisplaySize()) {
      Fit(*size);
    }
  }
  window_.Open(rect_.top, rect_.left, rect_.rows, rect_.cols, theme_.box, theme_.frame,
               theme_.shadow, theme_.explode);
  // The mouse tests and the drawing use the place the window reports, whatever was asked for.
  rect_ = window_.rect();
  Draw();
}

void Dialog::Close() {
  window_.Close();
}

void Dialog::Draw() {
  if (!is_open()) {
    throw std::logic_error("textwin::dialogs: Draw of a dialog that is not open");
  }
  window_.Clear();
  // The frame comes before the title and the text, because the title lies on its top edge and the
  // scroll arrows on its right edge.
  window_.DrawFrame();
  DrawTitle();
  DrawText();
  DrawBody();
  DrawButtons();
}

bool Dialog::Take(const pc::Event& event) {
  if (!is_open()) {
    throw std::logic_error("textwin::dialogs: Take of a dialog that is not open");
  }
  // Once the dialog is done, further events are ignored and the answer stays true.
  if (!done()) {
    if (!window_.on_top()) {  // refused before the event changes anything
      throw std::logic_error(
          "textwin::dialogs: Take of a dialog with a window opened later on top");
    }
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
      // Input that has ended finishes the dialog, so a loop that feeds it events until it is done
      // also stops.
      Finish(Ending::kInputEnded);
      break;
    case pc::Event::Kind::kResize:
      Fit(event.size);
      break;
    case pc::Event::Kind::kTimeout:
      break;
  }
}

void Dialog::TakeMouse(const pc::MouseReport& report) {
  // The buttons see the report first; the wheel moves the text by one line a step.
  if (TakeButtonClick(report)) {
    return;
  }
  if (report.action == pc::MouseReport::Action::kWheelUp) {
    ScrollText(-1);
  } else if (report.action == pc::MouseReport::Action::kWheelDown) {
    ScrollText(1);
  }
}

void Dialog::Put(int row, int col, int16_t attr, std::u32string_view text) {
  if (text.empty()) {
    return;
  }
  // The dialogs lay out their texts in cells; a text that still runs past the box's right
  // edge (a wide character where a character count was kept) is cut there.
  const int room = rect_.cols - col;
  if (room < 1) {
    return;
  }
  // Room for 5 cells and three wide characters: two of them fill 4 cells, and a blank takes the
  // last one, where half a character would not fit.
  if (Cells(text) > room) {
    std::u32string cut(FirstCells(text, room));
    cut.append(static_cast<size_t>(room - Cells(cut)), U' ');
    window_.Print(row, col, attr, Utf8Of(cut));
    return;
  }
  window_.Print(row, col, attr, Utf8Of(text));
}

void Dialog::Fill(int row, int col, int cols, int16_t attr, char32_t ch) {
  Put(row, col, attr, std::u32string(static_cast<size_t>(std::max(cols, 0)), ch));
}

void Dialog::DrawFrame(int row, int col, int height, int width, int16_t attr, Frame frame) {
  window_.DrawFrame(row, col, height, width, attr, frame);
}

void Dialog::DrawTitle() {
  if (title_.empty()) {
    return;
  }
  // A box of 20 columns leaves 14 for the title; with its two blanks it takes 16, which keeps a
  // corner and an edge cell on each side.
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
    // The mark replaces the last content cell of the last text row, to show that lines are missing
    // below.
    Put(text_top_ - 1 + text_rows_, rect_.cols - 1 - kMargin, theme_.box,
        std::u32string(1, kCutMark));
    return;
  }
  const bool above = first_line_ > 0;
  const bool below = first_line_ + text_rows_ < count;
  const int side = rect_.cols - 1;
  // With a single text row both arrows would fall on the same cell, so one double arrow stands for
  // them.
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

// Gives a page column, which the hit test compares with the mouse as it is and drawing makes
// relative to the box. OK and Cancel take 6 + 2 + 10 = 18 cells; in a box of 30 columns from
// column 26 they start at 32 and 40.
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
    // Brackets and blanks have the same width, so moving the choice does not shift the row.
    Put(row, col, chosen ? theme_.selected : theme_.button,
        (chosen ? U"[ " : U"  ") + label + (chosen ? U" ]" : U"  "));
    const int hot = shown_[i].hot_index;
    if (hot >= 0) {
      // Printed over the label a second time in the hot colour; the 2 skips the bracket and the
      // blank before it.
      Put(row, col + 2 + hot, chosen ? theme_.selected_hot : theme_.button_hot,
          std::u32string(1, label[hot]));
    }
  }
}

// A cell in the gap between two buttons, or outside the button row, gives -1.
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
    // The dialog ends with the chosen button, or with 0 where it has none.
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
    // Adding count - 1 steps back without a negative remainder: from button 0 of 3, (0 + 2) % 3 is
    // 2. Tab wraps round in this way, while the arrows stop at the ends.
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
  // A hot letter both chooses and presses its button, without waiting for Enter.
  chosen_button_ = static_cast<int>(found - hot_.begin());
  Finish(Ending::kButton, chosen_button_);
  return true;
}

void Dialog::ChooseButton(int index) {
  if (index >= 0 && index < static_cast<int>(buttons_.size())) {
    chosen_button_ = index;
  }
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
    // Home and End ask for a move by the whole text and rely on ScrollText to stop at the end.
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
    // A press only chooses the button and remembers it; one beside the buttons is remembered as
    // -1, so a release over a button after it does nothing.
    pressed_button_ = at;
    if (at >= 0) {
      chosen_button_ = at;
    }
    return at >= 0;
  }
  if (report.action == pc::MouseReport::Action::kRelease) {
    const int pressed = pressed_button_;
    pressed_button_ = -1;
    // Only a release on the button that was pressed ends the dialog. Dragging to another button
    // cancels the click, though the release there still counts as taken.
    if (at >= 0 && at == pressed) {
      Finish(Ending::kButton, at);
    }
    return at >= 0;
  }
  return false;
}

// Adds one stop outside the button row, kept in the caller's at_stop, to the Tab order. With two
// buttons, Tab goes from the stop to button 0, then 1, then back to the stop. The step between the
// buttons returns false here and is left to TakeButtonKey.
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
    // Back at the stop, the default button is chosen again, so Enter there does not press the
    // button last passed.
    chosen_button_ = default_button;
    return true;
  }
  return false;
}

void Dialog::Finish(Ending ending, int button) {
  // Any ending but a button carries -1, so an index passed with it is not reported.
  outcome_ = Outcome{ending, ending == Ending::kButton ? button : -1};
}

void Dialog::ReplaceText(std::u32string_view text) {
  text_ = std::u32string(text);
  // Wrapped at the present width and without a new layout: the box keeps its size, and a longer
  // text scrolls or is cut. Nothing is drawn here; the next Draw shows it.
  lines_ = WrapText(text_, content_width());
  first_line_ = 0;
}

}  // namespace textwin::dialogs
