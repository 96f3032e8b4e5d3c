// Each dialog's keys, clicks, pastes and the end of the input, through the one-call forms on a
// scripted host (the loop a session's WaitEvent runs), and through the objects where a test
// looks at the state between events.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "support/dialog_machine.h"
#include "textwin/window/typed.h"

namespace {

using dialog_test::AttrAt;
using dialog_test::Char;
using dialog_test::Key;
using dialog_test::Mouse;
using dialog_test::Press;
using dialog_test::Release;
using dialog_test::RowText;
using textwin::dialogs::Ending;
using textwin::dialogs::Outcome;
namespace dialogs = textwin::dialogs;
namespace key = textwin::pc::key;
using Action = textwin::pc::MouseReport::Action;

// Buttons count from zero in the order of the row, so in a question with Yes and No, Took(0) is
// Yes and Took(1) is No. Being constexpr, it can stand in the static-looking case tables without
// any setup.
constexpr Outcome Took(int button) {
  return Outcome{Ending::kButton, button};
}
// A character key as a terminal gives it: the code page's code ('?' where it has none) with
// the character.
textwin::pc::Event Typed(char32_t ch) {
  // The key carries two values because the code page cannot express every character. For é the
  // code is 0x82 and the character is U+00E9; for Ł the lookup yields nothing, so the code falls
  // back to '?' while the character stays Ł. Tests that send Ł rely on the dialog reading the
  // character and not the code.
  return textwin::pc::KeyEvent(
      textwin::pc::CharKey(textwin::pc::UnicodeToCp437(ch).value_or('?'), ch));
}

// There is no button to name here, so the index is -1. Describe drops that index, but
// PauseCountsDown compares a whole Outcome with this constant, so the value should stay in step
// with what a dialog stores on Escape.
constexpr Outcome kEscaped{Ending::kEscape, -1};
constexpr Outcome kEnded{Ending::kInputEnded, -1};

// Turns an outcome into words so that a failed comparison prints "button 1" or "Escape". The
// button index enters the text for kButton alone, so comparing two descriptions ignores it for the
// other endings. Results of the menu, checklist and input calls are passed here too, which
// compares just how they ended; their items or text need a check of their own.
std::string Describe(const Outcome& outcome) {
  switch (outcome.ending) {
    case Ending::kNotYet:
      return "not yet";
    case Ending::kButton:
      return "button " + std::to_string(outcome.button);
    case Ending::kEscape:
      return "Escape";
    case Ending::kInputEnded:
      return "end of input";
  }
  // Reached just for a value outside the enumerators handled above. With no default label in the
  // switch, a compiler can still warn when a new Ending is added and not handled.
  return "?";
}

// GoogleTest builds a new fixture for each TEST_F, so nothing sent to the host in one test reaches
// another. Within a test, the rows of a table share one host and run in order.
class DialogKeysTest : public dialog_test::DialogTest {
 protected:
  // The events are handed over before the dialog opens, and the one-call form then reads them in
  // this order. When they run out while the dialog is still open, it ends with kInputEnded, which
  // is why a table row without a closing key expects kEnded.
  void Feed(const std::vector<textwin::pc::Event>& events) {
    for (const textwin::pc::Event& event : events) {
      host_.Send(event);
    }
  }

  // Count, order and first letters are all part of the expected numbers. Eight items make 7 the
  // last index; "joe" at 3 and "jed" at 5 share a letter, "zile" alone has z, and no tag begins
  // with q or c. Adding or moving an item changes the expectations of the menu tests.
  static std::vector<dialogs::Item> Editors() {
    return {{"ed", "line editor"}, {"nano", "small and simple"}, {"vi", "modal editor"},
            {"joe", "Joe's own"},  {"mg", "micro emacs"},        {"jed", "programmer's"},
            {"ne", "nice editor"}, {"zile", "lightweight"}};
  }
};

// The question (Yes, No; Yes chosen first): the keys of the button row.
TEST_F(DialogKeysTest, QuestionKeys) {
  // The text in what is printed when a row fails, since the rows share one EXPECT_EQ and its line
  // number would not tell them apart.
  struct Case {
    const char* what;
    std::vector<textwin::pc::Event> events;
    Outcome outcome;
  };
  // Two presses are needed to tell stopping from going round: Right twice stays on No (1), while
  // Tab twice is back on Yes (0). In the last row the paste holds "y", so an answer of 1 shows
  // that its text was not read as a hot letter and that the box was still open for the n.
  const Case cases[] = {
      {"Enter takes the chosen", {Key(key::kEnter)}, Took(0)},
      {"Space too", {Key(key::kSpace)}, Took(0)},
      {"Right, Enter", {Key(key::kRight), Key(key::kEnter)}, Took(1)},
      {"Right stops at the last", {Key(key::kRight), Key(key::kRight), Key(key::kEnter)}, Took(1)},
      {"Left stops at the first", {Key(key::kLeft), Key(key::kEnter)}, Took(0)},
      {"Tab", {Key(key::kTab), Key(key::kEnter)}, Took(1)},
      {"Tab goes round", {Key(key::kTab), Key(key::kTab), Key(key::kEnter)}, Took(0)},
      {"Shift+Tab goes round back", {Key(key::kShiftTab), Key(key::kEnter)}, Took(1)},
      {"n", {Char('n')}, Took(1)},
      {"N", {Char('N')}, Took(1)},
      {"y after Right", {Key(key::kRight), Char('y')}, Took(0)},
      {"Alt+N", {Key(key::Alt('n'))}, Took(1)},
      {"other keys do nothing",
       {Char('x'), Key(key::kF1), Key(key::kUp), Key(key::kEnter)},
       Took(0)},
      {"Escape", {Key(key::kEscape)}, kEscaped},
      {"the end of the input", {}, kEnded},
      {"a paste and a timeout do nothing",
       {textwin::pc::PasteEvent("y"), textwin::pc::TimeoutEvent(), Char('n')},
       Took(1)},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    // Each row opens a new question, so the chosen button starts at Yes again whatever the row
    // before did.
    const Outcome got = dialogs::Ask(Events(), {.text = "Go on?"});
    EXPECT_EQ(Describe(got), Describe(c.outcome)) << c.what;
  }
}

TEST_F(DialogKeysTest, HotLettersOfTheCallersButtons) {
  struct Case {
    std::vector<dialogs::Button> buttons;
    char typed;
    Outcome outcome;
  };
  // A hot letter matches in either case, may be a digit, and may be set by hand: 'a' takes Cancel
  // in the fourth row although the label begins with C. The cast in the last row is needed because
  // 0x9A does not fit a signed char.
  const Case cases[] = {
      {dialogs::Buttons({"Save", "Discard", "Cancel"}), 'd', Took(1)},
      {dialogs::Buttons({"Save", "Discard", "Cancel"}), 'C', Took(2)},
      // An earlier button has the letter: the later one has none.
      {dialogs::Buttons({"Copy", "Cancel"}), 'c', Took(0)},
      {{{"Copy"}, {"Cancel", U'a'}}, 'a', Took(1)},
      {dialogs::Buttons({"1 file", "2 files"}), '2', Took(1)},
      {dialogs::Buttons({"Über", "Unter"}), static_cast<char>(0x9A), Took(0)},  // Ü, code 0x9A
  };
  for (const Case& c : cases) {
    Feed({Char(c.typed)});
    const Outcome got = dialogs::Ask(Events(), {.text = "Which?", .buttons = c.buttons});
    EXPECT_EQ(Describe(got), Describe(c.outcome)) << c.buttons.front().label << " " << c.typed;
  }
}

// A hot letter shows in its own attribute; a button without one shows none.
TEST_F(DialogKeysTest, HotLettersShowWhereTheyAre) {
  // Three ways to get a letter or none: Copy takes its first letter, Cancel finds C already taken
  // and has none, and Undo names d, which is not its first letter.
  dialogs::Question question({.text = "Which?", .buttons = {{"Copy"}, {"Cancel"}, {"Undo", U'd'}}});
  question.Open();
  const textwin::pc::Rect box = question.rect();
  // The buttons stand on the row just above the bottom frame.
  const int row = box.top + box.rows - 2;
  std::string hot;
  for (int col = box.left; col < box.left + box.cols; ++col) {
    // Either attribute marks a hot letter here. Collecting the characters from left to right gives
    // one string that shows both which cells are marked and that no further ones are.
    if (AttrAt(row, col) == 0x74 || AttrAt(row, col) == 0x2E) {
      hot += RowText(row, col, 1);
    }
  }
  // C comes from Copy and d from Undo. A marked letter in Cancel would have put a third character
  // between them.
  EXPECT_EQ(hot, "Cd");
}

TEST_F(DialogKeysTest, MessageBoxKeys) {
  struct Case {
    const char* what;
    std::vector<textwin::pc::Event> events;
    bool with_button;
    Outcome outcome;
  };
  // A box without a button still reports button 0 for an ordinary key, so a caller can treat both
  // forms alike. The click row needs the closing Char(' '): had the click ended the box, the
  // outcome would be the same, but its later events would be left unread.
  const Case cases[] = {
      {"any key", {Char('x')}, true, Took(0)},
      {"Enter", {Key(key::kEnter)}, true, Took(0)},
      {"a cursor key, when nothing scrolls", {Key(key::kUp)}, true, Took(0)},
      {"Escape", {Key(key::kEscape)}, true, kEscaped},
      {"without a button, any key", {Key(key::kF5)}, false, Took(0)},
      {"without a button, Escape", {Key(key::kEscape)}, false, kEscaped},
      {"a click elsewhere does nothing", {Press(1, 1), Release(1, 1), Char(' ')}, true, Took(0)},
      {"the end of the input", {}, true, kEnded},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    dialogs::MessageOptions options{.text = "Done."};
    if (!c.with_button) {
      // The options come with a button by default; an empty optional is what removes it.
      options.button = std::nullopt;
    }
    EXPECT_EQ(Describe(dialogs::ShowMessage(Events(), options)), Describe(c.outcome)) << c.what;
  }
}

// A text with more lines than rows: the scroll keys and the wheel scroll it, within its ends,
// and the other keys still end the box.
TEST_F(DialogKeysTest, MessageTextScrolls) {
  dialogs::MessageBox box({.text = "1\n2\n3\n4\n5\n6\n7", .height = 8});  // 3 rows of 7 lines
  box.Open();
  ASSERT_EQ(box.text_rows(), 3);
  struct Step {
    textwin::pc::Event event;
    int first_line;
  };
  // The steps run on one box, so each starts where the last one left it. Seven lines in three rows
  // make 4 the last possible first line. A page is three lines: PgDn goes from 1 to 4, PgUp from 4
  // back to 1. The wheel works at cell (1, 1) too, so it need not be over the text.
  const Step steps[] = {
      {Key(key::kUp), 0},
      {Key(key::kDown), 1},
      {Key(key::kPgDn), 4},
      {Key(key::kDown), 4},
      {Key(key::kPgUp), 1},
      {Key(key::kEnd), 4},
      {Key(key::kHome), 0},
      {Mouse(Action::kWheelDown, 1, 1), 1},
      {Mouse(Action::kWheelUp, 1, 1), 0},
  };
  for (const Step& step : steps) {
    // Take returns true once the dialog has ended, so false here means that a scroll key leaves
    // the box open even where it cannot scroll further.
    EXPECT_FALSE(box.Take(step.event));
    EXPECT_EQ(box.first_line(), step.first_line) << textwin::pc::key::KeyName(step.event.key);
  }
  // The same box, after all that scrolling, still ends on an ordinary key and reports its button.
  EXPECT_TRUE(box.Take(Char('q')));
  EXPECT_EQ(box.outcome(), Took(0));
}

// The question's buttons by mouse: pressed and released on the same button takes it.
TEST_F(DialogKeysTest, ClicksOnButtons) {
  // 30 x 7 at row 10, column 26: Yes at columns 34-40, No at 43-48, on row 15.
  const dialogs::QuestionOptions options{
      .title = "Confirm", .text = "Delete «Café menu.txt»?\nIt cannot be brought back."};
  struct Case {
    const char* what;
    std::vector<textwin::pc::Event> events;
    Outcome outcome;
  };
  // The rows that end with Enter show what the mouse left chosen. A press on No chooses it at
  // once, so releasing on Yes or in the gap takes nothing, yet Enter then gives 1. A press on the
  // row above, or with the right button, does not move the choice, so Enter gives 0.
  const Case cases[] = {
      {"a click on No", {Press(15, 43), Release(15, 48)}, Took(1)},
      {"a click on Yes", {Press(15, 40), Release(15, 34)}, Took(0)},
      {"pressed on No, released on Yes",
       {Press(15, 45), Release(15, 36), Key(key::kEnter)},
       Took(1)},
      {"released between them", {Press(15, 45), Release(15, 41), Key(key::kEnter)}, Took(1)},
      {"on the row above", {Press(14, 45), Release(14, 45), Key(key::kEnter)}, Took(0)},
      {"the right button",
       {[] {
          // Press builds the usual event and the button is changed afterwards. The lambda makes
          // that possible inside the table, where each entry has to be an expression.
          textwin::pc::Event press = Press(15, 45);
          press.mouse.button = textwin::pc::MouseReport::kRight;
          return press;
        }(),
        Release(15, 45), Key(key::kEnter)},
       Took(0)},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    EXPECT_EQ(Describe(dialogs::Ask(Events(), options)), Describe(c.outcome)) << c.what;
  }
}

// The menu's keys, each path from the first item: where the bar ends and how the menu ends.
TEST_F(DialogKeysTest, MenuKeys) {
  struct Case {
    const char* what;
    std::vector<textwin::pc::Event> events;
    // Where the bar stands at the end, which is reported for Escape and the end of the input as
    // well as for a button.
    int item;
    Outcome outcome;
  };
  const textwin::pc::Event enter = Key(key::kEnter);
  // With four rows shown, PgDn goes from 0 to 4 and then stops at 7 instead of 8; PgUp goes from 7
  // to 3. A letter searches from the item after the bar and wraps, so j visits 3, 5 and 3 again. A
  // plain c looks for an item and finds none; Alt is needed to reach Cancel. Here the list is no
  // stop of Tab, so one Tab moves from OK to Cancel.
  const Case cases[] = {
      {"Enter", {enter}, 0, Took(0)},
      {"Down", {Key(key::kDown), enter}, 1, Took(0)},
      {"Up stops at the first", {Key(key::kUp), enter}, 0, Took(0)},
      {"End", {Key(key::kEnd), enter}, 7, Took(0)},
      {"Down stops at the last", {Key(key::kEnd), Key(key::kDown), enter}, 7, Took(0)},
      {"End, Home", {Key(key::kEnd), Key(key::kHome), enter}, 0, Took(0)},
      {"PgDn: a list's rows on", {Key(key::kPgDn), enter}, 4, Took(0)},
      {"PgDn twice stops at the last", {Key(key::kPgDn), Key(key::kPgDn), enter}, 7, Took(0)},
      {"PgUp back", {Key(key::kEnd), Key(key::kPgUp), enter}, 3, Took(0)},
      {"a first letter", {Char('j'), enter}, 3, Took(0)},
      {"the next with it", {Char('j'), Char('j'), enter}, 5, Took(0)},
      {"round the list", {Char('j'), Char('j'), Char('j'), enter}, 3, Took(0)},
      {"either case", {Char('Z'), enter}, 7, Took(0)},
      {"no item with it", {Char('q'), enter}, 0, Took(0)},
      {"a plain hot letter is a first letter", {Char('c'), enter}, 0, Took(0)},
      {"Alt with a hot letter takes the button", {Key(key::kDown), Key(key::Alt('c'))}, 1, Took(1)},
      {"Right, Enter", {Key(key::kDown), Key(key::kRight), enter}, 1, Took(1)},
      {"Tab, Enter", {Key(key::kTab), enter}, 0, Took(1)},
      {"the wheel",
       {Mouse(Action::kWheelDown, 1, 1), Mouse(Action::kWheelDown, 1, 1),
        Mouse(Action::kWheelUp, 1, 1), enter},
       1,
       Took(0)},
      {"Escape", {Key(key::kDown), Key(key::kEscape)}, 1, kEscaped},
      {"the end of the input", {Key(key::kDown)}, 1, kEnded},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    const dialogs::MenuResult got =
        dialogs::ChooseItem(Events(), {.text = "Editor:", .list_height = 4, .items = Editors()});
    EXPECT_EQ(got.item, c.item) << c.what;
    EXPECT_EQ(Describe(got), Describe(c.outcome)) << c.what;
  }
}

// A list that is a stop of Tab with its buttons (whiptail's order): Tab goes to OK first, then
// Cancel, then back to the list.
TEST_F(DialogKeysTest, AListAsATabStop) {
  struct Case {
    const char* what;
    std::vector<textwin::pc::Event> events;
    Outcome outcome;
  };
  const textwin::pc::Event enter = Key(key::kEnter);
  const textwin::pc::Event tab = Key(key::kTab);
  // The stops are the list, OK and Cancel. Two Tabs tell this form from the plain menu: here they
  // reach Cancel (1), while with the buttons alone they would be back on OK. Enter on the list
  // takes OK, so the first two rows give the same outcome.
  const Case cases[] = {
      {"Enter on the list", {enter}, Took(0)},
      {"Tab to OK", {tab, enter}, Took(0)},
      {"Tab twice to Cancel", {tab, tab, enter}, Took(1)},
      {"Tab round to the list", {tab, tab, tab, enter}, Took(0)},
      {"Shift+Tab to Cancel", {Key(key::kShiftTab), enter}, Took(1)},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    const dialogs::MenuResult got = dialogs::ChooseItem(
        Events(),
        {.text = "Editor:", .list_height = 4, .items = Editors(), .list_is_tab_stop = true});
    EXPECT_EQ(Describe(got), Describe(c.outcome)) << c.what;
  }
}

// The list keeps the bar in view, moving as little as it must.
TEST_F(DialogKeysTest, MenuScrollsAsLittleAsItMust) {
  dialogs::Menu menu({.list_height = 4, .items = Editors(), .default_item = 5});
  menu.Open();
  // Four rows with item 5 in the last of them show items 2 to 5, so the first item is 2. Starting
  // at the top would have hidden the default item.
  EXPECT_EQ(menu.current(), 5);
  EXPECT_EQ(menu.first_item(), 2) << "the default item in view, in the last row";
  struct Step {
    textwin::pc::Key key;
    int current;
    int first;
  };
  // Each step goes on from the one before. From items 2 to 5 in view, Up moves the bar to 4, 3 and
  // 2 without scrolling; the next Up, to 1, must scroll by one. Down to 2 then leaves the view
  // alone. End shows 4 to 7, and PgUp from 7 lands on 3, one above the view, which therefore moves
  // by just one.
  const Step steps[] = {
      {key::kUp, 4, 2},   {key::kUp, 3, 2},  {key::kUp, 2, 2},   {key::kUp, 1, 1},
      {key::kDown, 2, 1}, {key::kEnd, 7, 4}, {key::kPgUp, 3, 3}, {key::kHome, 0, 0},
  };
  for (const Step& step : steps) {
    menu.Take(Key(step.key));
    EXPECT_EQ(menu.current(), step.current) << textwin::pc::key::KeyName(step.key);
    EXPECT_EQ(menu.first_item(), step.first) << textwin::pc::key::KeyName(step.key);
  }
}

// A click on an item's row chooses it; below the last item, or on the frame, nothing.
TEST_F(DialogKeysTest, MenuClicks) {
  // Two items in four rows, no text: a box of 22 x 11; its rows are the frame, a blank, the
  // list's frame, then the list's rows, at columns 3-18.
  const dialogs::ListOptions options{.list_height = 4,
                                     .items = {{"one", "first"}, {"two", "second"}}};
  // Never opened: the box has its place from the moment it is built, and the dialogs opened below
  // with the same options stand in the same place.
  dialogs::Menu probe(options);
  const textwin::pc::Rect box = probe.rect();
  // The columns below are worked out from this width, so the test stops here if the layout changes
  // and does not go on to click the wrong cells.
  ASSERT_EQ(box.cols, 22);
  const int first_row = box.top + 3;
  const int col = box.left + 5;
  struct Case {
    const char* what;
    textwin::pc::Event click;
    int item;
  };
  // The list's frame is at offsets 2 and 19 from the box's left side, and the cells between them
  // belong to the items. With 22 columns, cols - 4 is offset 18, the last item cell, and cols - 3
  // is the frame. The third row is inside the list but has no item, so the bar stays on 0.
  const Case cases[] = {
      {"the second row", Press(first_row + 1, col), 1},
      {"the third row: no item", Press(first_row + 2, col), 0},
      {"the list frame", Press(first_row + 1, box.left + 2), 0},
      {"the second row's last cell", Press(first_row + 1, box.left + box.cols - 4), 1},
      {"the second row's frame", Press(first_row + 1, box.left + box.cols - 3), 0},
      {"released on the second row", Release(first_row + 1, col), 0},
  };
  for (const Case& c : cases) {
    // A click moves the bar without ending the menu, so Enter has to follow to get a result.
    Feed({c.click, Key(key::kEnter)});
    EXPECT_EQ(dialogs::ChooseItem(Events(), options).item, c.item) << c.what;
  }
}

TEST_F(DialogKeysTest, MenuWithoutItems) {
  // Each of these would move the bar or look for an item if there were one. With an empty list
  // they must neither fail nor invent an index.
  Feed({Key(key::kDown), Key(key::kEnd), Char('a'), Key(key::kSpace), Press(10, 40),
        Key(key::kEnter)});
  const dialogs::MenuResult got = dialogs::ChooseItem(Events(), {.text = "Nothing here."});
  // No item is reported as an empty optional, not as 0, although Enter still takes OK.
  EXPECT_EQ(got.item, std::nullopt);
  EXPECT_EQ(Describe(got), Describe(Took(0)));
}

// A first letter and a hot letter are the character typed, beyond the code page too: a key
// '?' carrying Ł finds Łódź, not an item that begins with '?'.
TEST_F(DialogKeysTest, LettersBeyondTheCodePageFindTheirItemAndButton) {
  // The "?" item stands first as a decoy. Ł arrives with the code '?', so a search by code would
  // stop on this item, while a search by character goes on to item 2.
  const std::vector<dialogs::Item> cities = {
      {"?", "a question"}, {"Kraków", "south"}, {"Łódź", "middle"}, {"Świnoujście", "north"}};
  struct Case {
    const char* what;
    std::vector<textwin::pc::Event> events;
    int item;
    Outcome outcome;
  };
  const textwin::pc::Event enter = Key(key::kEnter);
  // The third row first moves to Łódź, so that ending on 0 shows that a real '?' found its item
  // and not just that the bar never moved. In the last row ż with Alt matches the Ż of the second
  // button, in the other case and again beyond the code page.
  const Case cases[] = {
      {"Ł", {Typed(U'Ł'), enter}, 2, Took(0)},
      {"ś, either case", {Typed(U'ś'), enter}, 3, Took(0)},
      {"a question mark typed", {Typed(U'Ł'), Char('?'), enter}, 0, Took(0)},
      {"Alt with a hot letter beyond the code page",
       {textwin::pc::KeyEvent(textwin::pc::CharKey('?', U'ż'), key::kAlt)},
       0,
       Took(1)},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    const dialogs::MenuResult got = dialogs::ChooseItem(
        Events(), {.items = cities, .buttons = dialogs::Buttons({"OK", "Żegnaj"})});
    EXPECT_EQ(got.item, c.item) << c.what;
    EXPECT_EQ(Describe(got), Describe(c.outcome)) << c.what;
  }
}

TEST_F(DialogKeysTest, ChecklistKeysAndClicks) {
  const dialogs::ListOptions options{
      .items = {{"a", "alpha", true}, {"b", "beta"}, {"c", "gamma", true}}};
  dialogs::Checklist probe(options);
  const textwin::pc::Rect box = probe.rect();
  const int first_row = box.top + 3;
  struct Case {
    const char* what;
    std::vector<textwin::pc::Event> events;
    // The indices of the checked items in the list's own order, not in the order they were
    // checked.
    std::vector<int> checked;
  };
  const textwin::pc::Event space = Key(key::kSpace);
  const textwin::pc::Event down = Key(key::kDown);
  // The last row shows that a click moves the bar as well as the mark: the click turns item 1 on
  // and Space turns it off again, leaving 0 and 2. Had the bar stayed on item 0, the result would
  // have been 1 and 2.
  const Case cases[] = {
      {"as given", {}, {0, 2}},
      {"Space unchecks", {space}, {2}},
      {"Space twice", {space, space}, {0, 2}},
      {"Down, Space checks", {down, space}, {0, 1, 2}},
      {"every one off", {space, down, down, space}, {}},
      {"a click checks", {Press(first_row + 1, box.left + 4)}, {0, 1, 2}},
      {"and moves the bar", {Press(first_row + 1, box.left + 4), space}, {0, 2}},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    // Sent apart from the table, so that its rows hold just the events that change the marks.
    host_.Send(Key(key::kEnter));
    const dialogs::ChecklistResult got = dialogs::CheckItems(Events(), options);
    EXPECT_EQ(got.checked, c.checked) << c.what;
    EXPECT_EQ(Describe(got), Describe(Took(0))) << c.what;
  }
}

TEST_F(DialogKeysTest, RadioListKeysAndClicks) {
  // Two items marked on is more than a radio list can hold. The first of them, item 1, wins and
  // the other mark is dropped.
  const std::vector<dialogs::Item> two_on = {
      {"a", "alpha"}, {"b", "beta", true}, {"c", "gamma", true}};
  const std::vector<dialogs::Item> none_on = {{"a", "alpha"}, {"b", "beta"}};
  struct Case {
    const char* what;
    std::vector<dialogs::Item> items;
    std::vector<textwin::pc::Event> events;
    std::optional<int> chosen;
  };
  const textwin::pc::Event space = Key(key::kSpace);
  const textwin::pc::Event down = Key(key::kDown);
  // The bar starts on the first item, not on the chosen one: Space alone moves the choice from 1
  // to 0. A second Space keeps it, unlike in a checklist, so a choice once made cannot be cleared
  // with it. With nothing marked on, Enter gives an empty result.
  const Case cases[] = {
      {"the first marked on", two_on, {}, 1},
      {"none marked on", none_on, {}, std::nullopt},
      {"Space chooses the bar's item", none_on, {down, space}, 1},
      {"and only it", two_on, {space}, 0},
      {"Space again keeps it", two_on, {space, space}, 0},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    host_.Send(Key(key::kEnter));
    EXPECT_EQ(dialogs::PickOne(Events(), {.items = c.items}).chosen, c.chosen) << c.what;
  }
  // The marks on the screen: one chosen.
  dialogs::RadioList list({.items = two_on});
  list.Open();
  const textwin::pc::Rect box = list.rect();
  const int first_row = box.top + 3;
  EXPECT_EQ(RowText(first_row, box.left + 4, 3), "( )");
  EXPECT_EQ(RowText(first_row + 1, box.left + 4, 3), "(•)");
  EXPECT_EQ(RowText(first_row + 2, box.left + 4, 3), "( )");
  // The click falls on the item's text, to the right of its mark, and still chooses it. The old
  // mark must be redrawn at once, since the rows below are read without another event.
  list.Take(Press(first_row + 2, box.left + 10));
  EXPECT_EQ(list.chosen(), 2);
  EXPECT_EQ(RowText(first_row + 1, box.left + 4, 3), "( )");
  EXPECT_EQ(RowText(first_row + 2, box.left + 4, 3), "(•)");
}

TEST_F(DialogKeysTest, InputKeys) {
  struct Case {
    const char* what;
    // May hold bytes that are no UTF-8. Some literals in the table are split in two because a hex
    // escape takes in every hex digit after it: written in one piece, "\xFF" followed by "ab"
    // would be read as a single escape.
    std::string initial;
    // Counted in characters; 0 sets no limit.
    int max_length;
    std::vector<textwin::pc::Event> events;
    std::string text;
    Outcome outcome;
  };
  const textwin::pc::Event enter = Key(key::kEnter);
  // The field works on whole characters and keeps the bytes it does not touch. In "a", E2 82, "b",
  // Left passes b and Backspace removes E2 82 as one piece, leaving "ab". A pasted line break is
  // dropped, and what exceeds the maximum is cut off. Tab goes from the field to OK, to Cancel and
  // back; on the buttons keys edit nothing, but a paste returns to the field. A plain c is text,
  // so a button's letter needs Alt.
  const Case cases[] = {
      {"typed", "", 0, {Char('a'), Char('b'), Char('c'), enter}, "abc", Took(0)},
      {"edited",
       "hello",
       0,
       {Key(key::kBackspace), Key(key::kHome), Key(key::kDel), Key(key::kEnd), Char('!'), enter},
       "ell!",
       Took(0)},
      {"inserted", "ad", 0, {Key(key::kLeft), Char('b'), Char('c'), enter}, "abcd", Took(0)},
      {"overwritten",
       "abcd",
       0,
       {Key(key::kHome), Key(key::kIns), Char('X'), Char('Y'), enter},
       "XYcd",
       Took(0)},
      {"UTF-8 keys: é and ü as their codes",
       "",
       0,
       {textwin::pc::KeyEvent(textwin::pc::CharKey(0x82)),
        textwin::pc::KeyEvent(textwin::pc::CharKey(0x81)), enter},
       "éü",
       Took(0)},
      {"at the maximum",
       "",
       3,
       {Char('a'), Char('b'), Char('c'), Char('d'), enter},
       "abc",
       Took(0)},
      {"a paste", "x", 0, {textwin::pc::PasteEvent("Grüße\n€"), enter}, "xGrüße€", Took(0)},
      {"a paste cut at the maximum",
       "",
       4,
       {textwin::pc::PasteEvent("abcdef"), enter},
       "abcd",
       Took(0)},
      {"keys carry characters the code page lacks",
       "",
       0,
       {Typed(U'Ł'), Char('u'), Typed(U'€'), Typed(U'😀'), enter},
       "Łu€😀",
       Took(0)},
      {"bytes that were no character: U+FFFD", "", 0, {Typed(U'\uFFFD'), enter}, "\uFFFD", Took(0)},
      {"an untouched initial text that is no UTF-8: as given",
       "caf\xE9 \xC3(\xED\xA0\x80",
       0,
       {Key(key::kHome), Key(key::kEnd), enter},
       "caf\xE9 \xC3(\xED\xA0\x80",
       Took(0)},
      {"edited: the bytes not touched kept as given",
       "\xFF"
       "ab\xE9",
       0,
       {Key(key::kHome), Key(key::kRight), Typed(U'Ł'), Key(key::kDel), enter},
       "\xFF\xC5\x81"
       "b\xE9",
       Took(0)},
      {"a malformed piece is one character to Backspace",
       "a\xE2\x82"
       "b",
       0,
       {Key(key::kLeft), Key(key::kBackspace), enter},
       "ab",
       Took(0)},
      {"and to overwrite",
       "\xF0\x9F\x98x",
       0,
       {Key(key::kHome), Key(key::kIns), Typed(U'€'), enter},
       "€x",
       Took(0)},
      {"Tab, Enter: the field, then OK", "x", 0, {Key(key::kTab), enter}, "x", Took(0)},
      {"Tab twice, Enter: Cancel", "x", 0, {Key(key::kTab), Key(key::kTab), enter}, "x", Took(1)},
      {"Tab round to the field again",
       "x",
       0,
       {Key(key::kTab), Key(key::kTab), Key(key::kTab), Char('y'), enter},
       "xy",
       Took(0)},
      {"Shift+Tab: the last button", "x", 0, {Key(key::kShiftTab), enter}, "x", Took(1)},
      {"on the buttons, keys edit nothing",
       "x",
       0,
       {Key(key::kTab), Char('y'), Key(key::kBackspace), enter},
       "x",
       Took(0)},
      {"and Right goes along the row",
       "x",
       0,
       {Key(key::kTab), Key(key::kRight), enter},
       "x",
       Took(1)},
      {"a paste brings the focus back",
       "x",
       0,
       {Key(key::kTab), textwin::pc::PasteEvent("y"), enter},
       "xy",
       Took(0)},
      {"Alt with a hot letter", "x", 0, {Key(key::Alt('c'))}, "x", Took(1)},
      {"a letter with Alt held", "x", 0, {Key(textwin::pc::CharKey('o'), key::kAlt)}, "x", Took(0)},
      {"a plain hot letter is typed", "", 0, {Char('c'), Char('o'), enter}, "co", Took(0)},
      {"Space is typed", "a", 0, {Key(key::kSpace), Char('b'), enter}, "a b", Took(0)},
      {"control keys are not", "a", 0, {Key(key::Ctrl('x')), Key(key::kF2), enter}, "a", Took(0)},
      {"Escape", "abc", 0, {Key(key::kBackspace), Key(key::kEscape)}, "ab", kEscaped},
      {"the end of the input", "abc", 0, {Char('d')}, "abcd", kEnded},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    const dialogs::InputResult got =
        dialogs::ReadLine(Events(), {.initial = c.initial, .max_length = c.max_length});
    // The text is checked for each ending: Escape and the end of the input also hand back what was
    // edited so far, and it is for the caller to drop it.
    EXPECT_EQ(got.text, c.text) << c.what;
    EXPECT_EQ(Describe(got), Describe(c.outcome)) << c.what;
  }
}

// With a default button other than the first, Enter in the field takes the default; the
// first Tab goes to the first button, and back in the field Enter takes the default again.
TEST_F(DialogKeysTest, InputDefaultButtonAndTabStops) {
  struct Case {
    const char* what;
    std::vector<textwin::pc::Event> events;
    Outcome outcome;
  };
  const textwin::pc::Event enter = Key(key::kEnter);
  const textwin::pc::Event tab = Key(key::kTab);
  // The stops are the field, button 0 and button 1. One Tab reaches button 0, not the default, and
  // Enter there takes 0. After three Tabs the focus is in the field again, and Enter gives 1, so
  // passing over the buttons has not replaced the default.
  const Case cases[] = {
      {"Enter in the field", {enter}, Took(1)},
      {"Tab, Enter", {tab, enter}, Took(0)},
      {"round the stops, Enter in the field", {tab, tab, tab, enter}, Took(1)},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    const dialogs::InputResult got = dialogs::ReadLine(Events(), {.default_button = 1});
    EXPECT_EQ(Describe(got), Describe(c.outcome)) << c.what;
  }
}

// The field shows a character the code page lacks as '?', and the cursor only while it has
// the focus.
TEST_F(DialogKeysTest, InputFieldShowsCharactersBeyondTheCodePageAsQuestionMarks) {
  dialogs::InputBox input({.width = 16});
  input.Open();
  const textwin::pc::Rect box = input.rect();
  const int row = box.top + 2;
  for (const char32_t ch : std::u32string(U"Łukasz€")) {
    input.Take(Typed(ch));
  }
  // The '?' is a matter of drawing: two of the seven characters show as question marks, while the
  // text still holds Ł and €. Taking the text back from the screen would lose them.
  EXPECT_EQ(RowText(row, box.left + 3, 10), "?ukasz?   ");
  EXPECT_EQ(input.text(), "Łukasz€");
  // The field begins at offset 3 and holds seven characters, so the cursor is at offset 10.
  EXPECT_EQ(AttrAt(row, box.left + 10), 0x70) << "the cursor after the last character";
  input.Take(Key(key::kTab));
  EXPECT_FALSE(input.field_focused());
  // Compared with the empty cell beside it instead of a fixed attribute: without the focus, the
  // cursor's cell must look like the rest of the field.
  EXPECT_EQ(AttrAt(row, box.left + 10), AttrAt(row, box.left + 11)) << "no cursor on the row";
  input.Take(Key(key::kShiftTab));
  EXPECT_TRUE(input.field_focused());
  EXPECT_EQ(AttrAt(row, box.left + 10), 0x70);
}

// The field on the screen: the view, the marks, a click that moves the cursor, the hidden forms.
TEST_F(DialogKeysTest, InputFieldShowsItsView) {
  // Width 16: a field of 10 cells at columns 3-12 of the box, the marks at 2 and 13.
  dialogs::InputBox input({.width = 16, .initial = "abcdefghijklmn"});
  input.Open();
  const textwin::pc::Rect box = input.rect();
  const int row = box.top + 2;  // no text: frame, blank, the field
  // Fourteen characters and the cursor need 15 cells, and the field has 10. The cursor takes the
  // last cell, which leaves nine for f to n; the mark on the left tells that text is hidden there.
  EXPECT_EQ(RowText(row, box.left + 2, 12), "◄fghijklmn  ");
  EXPECT_EQ(AttrAt(row, box.left + 12), 0x70) << "the cursor after the last character";
  input.Take(Key(key::kHome));
  // At the start of the text the cursor stands on the a and needs no cell of its own, so ten
  // characters fit and the mark changes sides.
  EXPECT_EQ(RowText(row, box.left + 2, 12), " abcdefghij►");
  EXPECT_EQ(AttrAt(row, box.left + 3), 0x70);
  EXPECT_EQ(AttrAt(row, box.left + 4), 0x0F);
  // Offset 6 is the field's fourth cell, and with the view at the start that is character 3. This
  // depends on the Home above: with the earlier view, the same cell would be character 8.
  input.Take(Press(row, box.left + 6));
  EXPECT_EQ(input.editor().cursor(), 3);
  input.Take(Press(row, box.left + 8));
  EXPECT_EQ(input.editor().cursor(), 5);
}

// Wide characters take two of the field's cells: the view moves by cells, so the cursor stays
// in the field, a click takes the character whose cells it falls on.
TEST_F(DialogKeysTest, InputFieldKeepsTheCursorInItsCellsPastWideCharacters) {
  // Width 16: a field of 10 cells at columns 3-12 of the box, the marks at 2 and 13.
  dialogs::InputBox input({.width = 16});
  input.Open();
  const textwin::pc::Rect box = input.rect();
  const int row = box.top + 2;
  const int field = box.left + 3;
  const std::u32string typed = U"\u4E2D\u6587\u5B57\u4F53\u65E5\u672C";  // 中文字体日本
  for (const char32_t ch : typed) {
    input.Take(Typed(ch));
  }
  // Six wide characters and the cursor take 13 cells. Dropping one leaves 11, still too many;
  // dropping two leaves 9. The value counts characters, not cells, so it is 2 and not 4.
  EXPECT_EQ(input.editor().first_shown(), 2) << "字体日本 and the cursor: 9 cells";
  EXPECT_EQ(textwin::typed::ScreenRead(row, field).glyph, U'\u5B57');
  // Three characters of two cells each come before 本, so it begins at cell 6 and the cursor after
  // it is at cell 8.
  EXPECT_EQ(textwin::typed::ScreenRead(row, field + 6).glyph, U'\u672C');
  EXPECT_EQ(AttrAt(row, field + 8), 0x70) << "the cursor after the last character";
  EXPECT_EQ(RowText(row, box.left + 2, 1), "◄");
  input.Take(Key(key::kHome));
  EXPECT_EQ(textwin::typed::ScreenRead(row, field).glyph, U'\u4E2D');
  EXPECT_EQ(AttrAt(row, field), 0x70) << "the cursor on both cells of 中";
  EXPECT_EQ(AttrAt(row, field + 1), 0x70);
  EXPECT_EQ(AttrAt(row, field + 2), 0x0F);
  EXPECT_EQ(RowText(row, box.left + 13, 1), "►");
  // Five steps from 中 put the cursor on 本, which with the view at the start would take cells 10
  // and 11, just outside the field. Moving on by one character is enough to bring both of its
  // cells in.
  for (int i = 0; i < 5; ++i) {
    input.Take(Key(key::kRight));
  }
  EXPECT_EQ(input.editor().first_shown(), 1) << "本 at cells 8-9 from 文";
  EXPECT_EQ(AttrAt(row, field + 8), 0x70);
  EXPECT_EQ(AttrAt(row, field + 9), 0x70);
  // The view now begins at 文, so cells 2 and 3 belong to 字, character 2, and cell 4 begins 体.
  // Taking the cell number for a character number would give 4 here.
  input.Take(Press(row, field + 3));
  EXPECT_EQ(input.editor().cursor(), 2) << "the second cell of 字";
  input.Take(Press(row, field + 4));
  EXPECT_EQ(input.editor().cursor(), 3);
  EXPECT_EQ(input.text(), "中文字体日本");
}

TEST_F(DialogKeysTest, PasswordForms) {
  {
    dialogs::InputBox masked({.width = 16, .initial = "secret", .echo = dialogs::Echo::kMasked});
    masked.Open();
    const textwin::pc::Rect box = masked.rect();
    // One asterisk for each character, so the masked form still shows the length. The string read
    // is the left mark's cell, the ten cells of the field and the right mark's cell.
    EXPECT_EQ(RowText(box.top + 2, box.left + 2, 12), " ******     ");
    EXPECT_EQ(masked.text(), "secret");
  }
  {
    // Fifteen characters do not fit ten cells, which in the other forms would bring up a mark.
    // Here neither the marks nor the cursor may move, as either would tell something of the
    // length.
    dialogs::InputBox hidden(
        {.width = 16, .initial = "a longer secret", .echo = dialogs::Echo::kHidden});
    hidden.Open();
    hidden.Take(Char('!'));
    hidden.Take(Typed(U'€'));
    const textwin::pc::Rect box = hidden.rect();
    EXPECT_EQ(RowText(box.top + 2, box.left + 2, 12), std::string(12, ' '))
        << "no characters, no marks";
    EXPECT_EQ(AttrAt(box.top + 2, box.left + 3), 0x70) << "the cursor on the first cell";
    EXPECT_EQ(AttrAt(box.top + 2, box.left + 4), 0x0F);
    // The keys went to the end of the initial text although the cursor is drawn on the first cell:
    // its place on the screen is not its place in the text.
    EXPECT_EQ(hidden.text(), "a longer secret!€") << "a password keeps every character";
  }
}

// The scrolling message ends with its button only: other keys, and the scroll keys at either
// end, leave it open. 30 x 8 at row 9, column 26: OK at columns 38-43 on row 15.
TEST_F(DialogKeysTest, ScrollingMessageKeys) {
  const dialogs::MessageOptions options{.title = "Notes",
                                        .text = "one\ntwo\nthree\nfour\nfive\nsix\nseven",
                                        .height = 8,
                                        .width = 30};
  struct Case {
    const char* what;
    std::vector<textwin::pc::Event> events;
    Outcome outcome;
  };
  // Rows that expect kEnded show that their events left the box open: nothing ended it before the
  // input ran out. That differs from the message box, which ends on an ordinary key. The click at
  // column 36 is inside the box, two columns to the left of OK.
  const Case cases[] = {
      {"Enter", {Key(key::kEnter)}, Took(0)},
      {"Space", {Key(key::kSpace)}, Took(0)},
      {"the hot letter", {Char('o')}, Took(0)},
      {"Alt with it", {Key(key::Alt('o'))}, Took(0)},
      {"Escape", {Key(key::kEscape)}, kEscaped},
      {"other keys do nothing",
       {Char('x'), Key(key::kF1), Key(key::kTab), Key(key::kLeft)},
       kEnded},
      {"the scroll keys, past either end",
       {Key(key::kUp), Key(key::kEnd), Key(key::kDown), Key(key::kPgDn), Key(key::kHome),
        Key(key::kPgUp)},
       kEnded},
      {"the wheel", {Mouse(Action::kWheelDown, 1, 1), Mouse(Action::kWheelUp, 1, 1)}, kEnded},
      {"a click on OK", {Press(15, 39), Release(15, 42)}, Took(0)},
      {"a click beside it", {Press(15, 36), Release(15, 36)}, kEnded},
      {"a paste and a timeout do nothing",
       {textwin::pc::PasteEvent("x"), textwin::pc::TimeoutEvent()},
       kEnded},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    EXPECT_EQ(Describe(dialogs::ShowScrollingMessage(Events(), options)), Describe(c.outcome))
        << c.what;
  }
  // A text that fits: the scroll keys are still no way out, and no percentage shows.
  dialogs::ScrollingMessage box({.text = "Short."});
  box.Open();
  EXPECT_FALSE(box.Take(Key(key::kDown)));
  EXPECT_FALSE(box.Take(Key(key::kEnd)));
  const textwin::pc::Rect rect = box.rect();
  // The percentage belongs on the bottom frame, so the whole of that row is searched for it.
  EXPECT_EQ(RowText(rect.top + rect.rows - 1, rect.left, rect.cols).find('%'), std::string::npos);
  box.Close();
}

// The narrowest scrolling message has no room for the percentage: its frame stays whole.
TEST_F(DialogKeysTest, ANarrowScrollingMessageKeepsItsFrame) {
  dialogs::ScrollingMessage box(
      {.text = "1\n2\n3\n4", .height = 5, .width = 5, .button = std::nullopt});
  box.Open();
  const textwin::pc::Rect rect = box.rect();
  ASSERT_EQ(rect.cols, 5);
  // Scrolling makes the box draw how far it is, which is when a percentage too wide for the frame
  // would spill over it.
  box.Take(Key(key::kEnd));
  // Read from one column before the box to one after it, so that anything written outside either
  // corner shows. Between the corners there are three cells, while even " 30% " needs five.
  EXPECT_EQ(RowText(rect.top + rect.rows - 1, rect.left - 1, 7), " ╚═══╝ ");
  box.Close();
}

// The steps of a scrolling message's text: one line, a page, the ends, and the percentage.
TEST_F(DialogKeysTest, ScrollingMessageScrollsAndShowsHowFar) {
  dialogs::ScrollingMessage box({.text = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10", .height = 8});
  box.Open();
  ASSERT_EQ(box.text_rows(), 3);
  const textwin::pc::Rect rect = box.rect();
  struct Step {
    textwin::pc::Event event;
    int first_line;
    const char* through;
  };
  const Step steps[] = {
      {Key(key::kUp), 0, " 30% "},    {Key(key::kDown), 1, " 40% "},
      {Key(key::kPgDn), 4, " 70% "},  {Key(key::kEnd), 7, " 100% "},
      {Key(key::kDown), 7, " 100% "}, {Key(key::kPgUp), 4, " 70% "},
      {Key(key::kHome), 0, " 30% "},  {Mouse(Action::kWheelDown, 1, 1), 1, " 40% "},
  };
  for (const Step& step : steps) {
    EXPECT_FALSE(box.Take(step.event));
    EXPECT_EQ(box.first_line(), step.first_line) << step.through;
    // The percentage is set from the right, so its first column depends on its length: five cells
    // for " 70% ", six for " 100% ". One cell of frame stays between it and the corner.
    const int length = static_cast<int>(std::string(step.through).size());
    EXPECT_EQ(RowText(rect.top + rect.rows - 1, rect.left + rect.cols - 2 - length, length),
              step.through);
  }
  box.Close();
}

// The pause on a scripted host and a clock that moves as the waits do: how it ends, and each
// wait it asked for (never without a limit, never shorter than the count's next change).
TEST_F(DialogKeysTest, PauseEndsAndWaitsAsTheCountGoes) {
  using std::chrono::milliseconds;
  struct Case {
    const char* what;
    int seconds;
    std::vector<textwin::pc::Event> events;
    Outcome outcome;
    std::vector<int> waits;
  };
  const textwin::pc::Event no_key = textwin::pc::TimeoutEvent();
  // A wait lasts until the count next changes, not a full second from the last event. In the
  // second row x comes after 10 ms, leaving 2990 of 3000, so the next wait is 990 and the ones
  // after it are 1000 again. Time running out takes button 0, the same outcome as Enter. In the
  // last row the second wait meets the end of the input.
  const Case cases[] = {
      {"the time runs out", 3, {no_key, no_key, no_key}, Took(0), {1000, 1000, 1000}},
      {"a key that does nothing, 10 ms in",
       3,
       {Char('x'), no_key, no_key, no_key},
       Took(0),
       {1000, 990, 1000, 1000}},
      {"0 seconds: at once, without a wait", 0, {}, Took(0), {}},
      {"Enter: the chosen button", 5, {Key(key::kEnter)}, Took(0), {1000}},
      {"Space", 5, {no_key, Key(key::kSpace)}, Took(0), {1000, 1000}},
      {"Right, Enter", 5, {Key(key::kRight), Key(key::kEnter)}, Took(1), {1000, 990}},
      {"Cancel's hot letter", 5, {Char('c')}, Took(1), {1000}},
      {"a click on Cancel", 5, {Press(15, 42), Release(15, 42)}, Took(1), {1000, 990}},
      {"Escape", 5, {Key(key::kEscape)}, kEscaped, {1000}},
      {"the end of the input", 5, {no_key}, kEnded, {1000, 1000}},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    // The test's own clock, which stands still except where the callback below moves it. No real
    // second passes, and the waits come out the same on each run.
    std::chrono::steady_clock::time_point now{};
    std::vector<int> waits;
    // Stands in for the session's wait: it notes the limit asked for, reads the next scripted
    // event and moves the clock. It holds now and waits by reference, so both must outlive the
    // call to ShowPause.
    const dialogs::TimedNextEvent next = [&](milliseconds wait) {
      waits.push_back(static_cast<int>(wait.count()));
      textwin::pc::Event event =
          textwin::pc::TheMachine().ReadEvent(static_cast<int>(wait.count()));
      // A timeout means the whole wait went by; another event is taken to come after 10 ms. That
      // is where the 990 in the table comes from.
      now += event.kind == textwin::pc::Event::Kind::kTimeout ? wait : milliseconds(10);
      return event;
    };
    const Outcome got = dialogs::ShowPause(
        next, {.text = "Starting in 10 seconds.", .seconds = c.seconds}, [&] { return now; });
    EXPECT_EQ(Describe(got), Describe(c.outcome)) << c.what;
    EXPECT_EQ(waits, c.waits) << c.what;
  }
}

// The countdown itself: the time left, the next wait, the count and the bar.
TEST_F(DialogKeysTest, PauseCountsDown) {
  using std::chrono::milliseconds;
  dialogs::Pause pause({.text = "Wait.", .seconds = 2});  // 34 x 8 at row 9, column 24
  pause.Open();
  struct Step {
    // Milliseconds since the step before, not since the start. The negative one stands for a clock
    // that went back.
    int elapsed;
    int remaining;
    int next_wait;
    const char* count;  // at column 40 of the bar's row 13
    int done_cells;     // of 30
  };
  // The count rounds up and the bar rounds down. At 1999 ms the count is still 2, and 999 ms
  // remain until it becomes 1, while the bar has 29 of 30 cells. At 300 ms, 300 * 30 / 2000 is
  // 4.5, shown as 4. A step of -50 changes nothing: the time left does not grow.
  const Step steps[] = {
      {0, 2000, 1000, "2", 30},   {-50, 2000, 1000, "2", 30}, {1, 1999, 999, "2", 29},
      {999, 1000, 1000, "1", 15}, {700, 300, 300, "1", 4},    {300, 0, 0, "0", 0},
  };
  for (const Step& step : steps) {
    pause.Elapse(milliseconds(step.elapsed));
    EXPECT_EQ(pause.remaining().count(), step.remaining) << step.elapsed;
    EXPECT_EQ(pause.NextWait().count(), step.next_wait) << step.elapsed;
    EXPECT_EQ(RowText(13, 40, 1), step.count) << step.remaining;
    int done = 0;
    // The 30 cells of the bar, columns 26 to 55. The count stands within them at column 40, and
    // its cell is counted with the others, as just the attribute is looked at.
    for (int col = 26; col < 56; ++col) {
      done += AttrAt(13, col) == 0x2F ? 1 : 0;
    }
    EXPECT_EQ(done, step.done_cells) << step.remaining;
  }
  EXPECT_EQ(pause.outcome(), Took(0));
  pause.Close();

  // Ended by a key first, the time running out later changes nothing.
  dialogs::Pause cancelled({.text = "Wait.", .seconds = 2});
  cancelled.Open();
  cancelled.Take(Key(key::kEscape));
  // Far more than the two seconds left, so the pause would now take its button if Escape had not
  // already settled the outcome.
  cancelled.Elapse(milliseconds(5000));
  EXPECT_EQ(cancelled.outcome(), kEscaped);
  cancelled.Close();
}

// The info box takes no event and stays as drawn until the program closes it.
TEST_F(DialogKeysTest, InfoBoxTakesNoEvent) {
  dialogs::InfoBox box({.text = "Working..."});
  box.Open();
  const textwin::pc::Rect rect = box.rect();
  // The row of the text, kept as first drawn, to compare with the screen after the events.
  const std::string drawn = RowText(rect.top + 2, rect.left, rect.cols);
  // These include the keys, the paste and the end of the input, which closes the dialogs that wait
  // for a button. None may end this box, since no user is asked anything and the program alone
  // decides when it goes.
  for (const textwin::pc::Event& event :
       {Key(key::kEnter), Key(key::kEscape), Char('x'), Press(rect.top + 2, rect.left + 3),
        textwin::pc::PasteEvent("y"), textwin::pc::EndEvent()}) {
    EXPECT_FALSE(box.Take(event));
  }
  EXPECT_FALSE(box.done());
  EXPECT_EQ(RowText(rect.top + 2, rect.left, rect.cols), drawn);
  box.Close();
}

}  // namespace
