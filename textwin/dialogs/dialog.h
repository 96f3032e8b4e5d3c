// What every dialog shares: how it ends, its buttons, and the box itself (docs/dialogs.md,
// "What every box shares"): its size and place, the frame and title, the text that scrolls or
// is cut with a mark, the row of buttons and the keys and clicks they take. A dialog is an
// object a program drives: Open, then Take each event until done(), then Close.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textwin/dialogs/refusals.h"
#include "textwin/dialogs/theme.h"
#include "textwin/pc/events.h"
#include "textwin/pc/rect.h"
#include "textwin/window/typed_window.h"

namespace textwin::dialogs {

// How a dialog ended.
enum class Ending : uint8_t {
  kNotYet,      // it still takes events
  kButton,      // a button was taken (in a message box: any key)
  kEscape,      // Escape
  kInputEnded,  // the input ended: no event can come
};

struct Outcome {
  Ending ending = Ending::kNotYet;
  int button = -1;  // with kButton: the index of the button taken
  bool done() const { return ending != Ending::kNotYet; }
  bool took(int index) const { return ending == Ending::kButton && button == index; }
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// A button: its label (UTF-8) and the key that takes it, either case; 0: the label's first
// letter or digit (none when an earlier button of the row has that letter).
struct Button {
  std::string label{};
  char32_t hot = 0;
};

// Rows of buttons: the labels given, each with its first letter hot; Yes and No; OK and Cancel.
std::vector<Button> Buttons(std::initializer_list<std::string_view> labels);
std::vector<Button> YesNo();
std::vector<Button> OkCancel();

class Dialog {
 public:
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Opens the box as a window on top (the screen beneath saved, the theme's frame, shadow and
  // animation) and draws it. While a session is alive, a box not laid out by Fit before is laid
  // out first for the session's display (Fit(session.display_size())). A dialog opens once.
  void Open();
  // Draws the frame, the title and the contents again; the box must be the top window.
  void Draw();
  // Takes one event and draws the box again; true when the dialog is done. Events after that
  // change nothing.
  bool Take(const pc::Event& event);
  // Gives back the screen beneath; the box must be the top window (Window::Close).
  void Close();
  // Lays the box out anew, from its options, within the part of its room that a display of
  // size shows (host::ShownPart), or within shown (a part of the page); where even the least
  // box does not fit there, within the room as given. An open box is closed and opened again
  // there (without the animation) and drawn; it must be the top window (std::logic_error).
  // Take of a resize event does the first.
  void Fit(pc::DisplaySize size);
  void Fit(pc::Rect shown);

  bool is_open() const { return window_.is_open(); }
  bool done() const { return outcome_.done(); }
  const Outcome& outcome() const { return outcome_; }
  // The box on the page, frame included, shadow not (where it opens, once it has: its
  // window's rectangle).
  pc::Rect rect() const { return rect_; }
  // The box's window: its entry, its rectangle, whether it is on top.
  const Window& window() const { return window_; }
  // The button that Enter takes (-1 when there is none).
  int chosen_button() const { return chosen_button_; }
  // The text as wrapped into the box, the rows it has (T), the first line in view.
  const std::vector<std::u32string>& lines() const { return lines_; }
  int text_rows() const { return text_rows_; }
  int first_line() const { return first_line_; }

  // What every dialog's options have, for the dialogs built on this one.
  struct Common {
    std::string_view title;
    std::string_view text;
    int height = 0;
    int width = 0;
    const Theme& theme;
    pc::Rect room;
  };
  // Whether text that needs more rows than the box has scrolls, or is cut with a mark.
  enum class TextFit { kScroll, kCut };
  // What a dialog's body (below the text) needs; all 0 for a box without one.
  struct Body {
    int fixed_rows = 0;     // rows it always has (a list's frame, a field, a bar)
    int wanted_rows = 0;    // rows it would like besides (a list's rows)
    int least_rows = 0;     // of those, the least it can do with
    int natural_width = 0;  // the contents' width it would like
    int least_width = 0;    // and needs
  };

 protected:
  // Checks the options (std::invalid_argument, naming call: dialogs/refusals.h) and lays the
  // box out; a box whose least size does not fit in the room is refused too, and one without
  // a button where needs_button says it needs one.
  Dialog(std::string_view call, const Common& common, std::vector<Button> buttons,
         int default_button, TextFit fit, const Body& body,
         NeedsButton needs_button = NeedsButton::kNo);

  // The layout, in offsets within the box (row 0 the top frame, column 0 the left frame).
  int height() const { return rect_.rows; }
  int width() const { return rect_.cols; }
  int content_width() const { return rect_.cols - 4; }
  int body_top() const;                         // the body's first row
  int body_rows() const { return body_rows_; }  // its rows besides the fixed ones
  const Theme& theme() const { return theme_; }
  // Writes text (as code page 437) at an offset in the box; fills cells with a character.
  void Put(int row, int col, int16_t attr, std::u32string_view text);
  void Fill(int row, int col, int cols, int16_t attr, char32_t ch = U' ');
  // A frame of height x width at an offset in the box (a list's frame).
  void DrawFrame(int row, int col, int height, int width, int16_t attr, Frame frame);

  // The dialog's own part of Take: the default hands keys, mouse reports and pastes to the
  // three below and ends the dialog at the end of the input.
  virtual void TakeEvent(const pc::Event& event);
  virtual void TakeKey(pc::Key key, unsigned modifiers) = 0;
  // The default takes the buttons' clicks.
  virtual void TakeMouse(const pc::MouseReport& report);
  virtual void TakePaste(std::u32string_view /*text*/) {}
  // Draws what lies below the text (after the frame, title, text and buttons).
  virtual void DrawBody() {}
  // After Fit laid the box out anew: the dialog keeps what it shows (a list's chosen item, an
  // input's cursor, a viewer's lines) within the new rows and columns.
  virtual void Relaid() {}

  // The keys of the button row: Tab and Shift+Tab round the row, Left and Right along it
  // (with_arrows), Enter (the chosen button), Escape, and the hot letters (alone too with
  // plain_hot_letters, else with Alt). True when key was one of them.
  bool TakeButtonKey(pc::Key key, unsigned modifiers, bool with_arrows, bool plain_hot_letters);
  // Makes a button of the row the chosen one (the one Enter takes).
  void ChooseButton(int index);
  // The text's scroll keys (Up, Down, PgUp, PgDn, Home, End) while it has more lines than
  // rows. True when key scrolled (or was one of them and the text is at that end).
  bool TakeScrollKey(pc::Key key);
  // Whether the text has lines out of view.
  bool text_scrolls() const;
  void ScrollText(int lines);
  // A press or release of the left button on the button row; true when it was on a button.
  bool TakeButtonClick(const pc::MouseReport& report);
  void Finish(Ending ending, int button = -1);
  // A stop of Tab and Shift+Tab before the buttons (an input field, a list): Tab from it goes
  // to the first button, from the last button back to it, Shift+Tab the other way; while it
  // has the focus (at_stop), Enter takes default_button. True when key moved the focus so.
  bool TakeStopKey(pc::Key key, unsigned modifiers, bool& at_stop, int default_button);
  // A new text in the rows the box has (cut with a mark where it needs more).
  void ReplaceText(std::u32string_view text);

 private:
  struct Shown {  // a button as the row shows it
    std::u32string label;
    int hot_index = -1;  // its hot letter's cell in the label, or -1
  };
  // Lays the box out in room: empty, or why the least box does not fit there (the state then
  // half laid out: lay it out again).
  std::string Layout(pc::Rect room);
  void DrawTitle();
  void DrawText();
  void DrawButtons();
  // The first column (page) of each button, and its width.
  int ButtonColumn(int index) const;
  int ButtonWidth(int index) const;
  int ButtonAt(const pc::MouseReport& report) const;

  Theme theme_;
  pc::Rect room_;
  std::u32string title_;
  std::u32string text_;
  int asked_height_ = 0;
  int asked_width_ = 0;
  TextFit fit_;
  Body body_;
  bool fitted_ = false;  // laid out by Fit: Open keeps that layout
  std::vector<Button> buttons_;
  std::vector<char32_t> hot_;  // each button's hot letter, folded (0: none)
  std::vector<Shown> shown_;
  int chosen_button_ = -1;
  int pressed_button_ = -1;  // where the left button went down, until it comes up
  std::vector<std::u32string> lines_;
  int text_rows_ = 0;
  int first_line_ = 0;
  int text_top_ = 2;  // the text's first row: below a blank row, or right below the frame
  int gap_rows_ = 0;
  int body_rows_ = 0;
  pc::Rect rect_;
  Window window_;
  Outcome outcome_;
};

}  // namespace textwin::dialogs
