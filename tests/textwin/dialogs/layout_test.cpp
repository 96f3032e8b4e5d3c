// The rules every box shares at their edges: sizes that fit, sizes given, cut or raised, the
// place in the room, texts and labels that do not fit and their marks, options refused, and a
// dialog's life as a window (open, close, out of scope).
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/dialog_machine.h"
#include "support/pty_pair.h"
#include "support/terminal_mirror.h"
#include "textwin/host/session.h"

namespace {

using dialog_test::AttrAt;
using dialog_test::Char;
using dialog_test::Key;
using dialog_test::RowText;
namespace dialogs = textwin::dialogs;
namespace key = textwin::pc::key;

class DialogLayoutTest : public dialog_test::DialogTest {};

char32_t typed_cell_glyph(int row, int col) {
  return textwin::typed::ScreenRead(row, col).glyph;
}

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += text;
  }
  return out;
}

TEST_F(DialogLayoutTest, SizesFitTheTextWithinThePage) {
  struct Case {
    const char* what;
    dialogs::MessageOptions options;
    int height;
    int width;
  };
  const Case cases[] = {
      {"one line", {.text = "Done."}, 6, 10},  // the button's row (6) + 4
      {"the title", {.title = "A rather long title", .text = "Done."}, 6, 25},
      {"an empty text", {.text = ""}, 5, 10},
      {"no button, no text", {.text = "", .button = std::nullopt}, 4, 5},
      {"characters, not bytes", {.text = Repeat("é", 30)}, 6, 34},
      {"a long text: the widest box", {.text = std::string(200, 'x')}, 8, 78},
      {"many lines: the tallest box", {.text = std::string(40, '\n') + "x"}, 24, 10},
      {"a width given", {.text = "Done.", .width = 40}, 6, 40},
      {"wider than the page", {.text = "Done.", .width = 200}, 6, 78},
      {"too narrow for the button", {.text = "Done.", .width = 3}, 6, 9},
      {"too narrow for the title",
       {.title = "T", .text = "", .width = 3, .button = std::nullopt},
       4,
       7},
      {"a height given", {.text = "Done.", .height = 12}, 12, 10},
      {"taller than the page", {.text = "Done.", .height = 99}, 24, 10},
      {"too low for a text row", {.text = "Done.", .height = 2}, 6, 10},
      {"a height of 1: the least", {.text = "one\ntwo\nthree", .height = 1}, 6, 10},
  };
  for (const Case& c : cases) {
    const dialogs::MessageBox box(c.options);
    EXPECT_EQ(box.rect().rows, c.height) << c.what;
    EXPECT_EQ(box.rect().cols, c.width) << c.what;
  }
}

TEST_F(DialogLayoutTest, TheLargestBoxWithoutAShadowIsThePage) {
  dialogs::Theme flat;
  flat.shadow = textwin::Shadow::kNone;
  const dialogs::MessageBox box({.text = std::string(300, 'x'), .height = 99, .theme = flat});
  EXPECT_EQ(box.rect(), (textwin::pc::Rect{1, 1, 25, 80}));
}

// The box and its shadow are centred together, the box in the corner away from the shadow.
TEST_F(DialogLayoutTest, PlaceInTheRoom) {
  struct Case {
    textwin::Shadow shadow;
    textwin::pc::Rect room;
    textwin::pc::Rect box;
  };
  using textwin::Shadow;
  // A box of 6 x 10 ("Done."); with its shadow a block of 7 x 11, centred at row 10, column 36.
  const Case cases[] = {
      {Shadow::kBelowRight, textwin::pc::kPage, {10, 36, 6, 10}},
      {Shadow::kBelowLeft, textwin::pc::kPage, {10, 37, 6, 10}},
      {Shadow::kAboveRight, textwin::pc::kPage, {11, 36, 6, 10}},
      {Shadow::kAboveLeft, textwin::pc::kPage, {11, 37, 6, 10}},
      {Shadow::kNone, textwin::pc::kPage, {10, 36, 6, 10}},  // 6 x 10 alone: the same start
      {Shadow::kBelowRight, {2, 1, 24, 80}, {10, 36, 6, 10}},
      {Shadow::kBelowRight, {1, 41, 25, 40}, {10, 56, 6, 10}},
  };
  for (const Case& c : cases) {
    dialogs::Theme theme;
    theme.shadow = c.shadow;
    const dialogs::MessageBox box({.text = "Done.", .theme = theme, .room = c.room});
    EXPECT_EQ(box.rect(), c.box) << "shadow " << textwin::Number(c.shadow) << ", room row "
                                 << c.room.top << " col " << c.room.left;
  }
}

TEST_F(DialogLayoutTest, AWordLongerThanTheBoxGoesOnOnTheNextLine) {
  dialogs::MessageBox box({.text = "Supercalifragilistic", .width = 12});
  box.Open();
  const textwin::pc::Rect at = box.rect();
  EXPECT_EQ(RowText(at.top + 2, at.left + 2, 8), "Supercal");
  EXPECT_EQ(RowText(at.top + 3, at.left + 2, 8), "ifragili");
  EXPECT_EQ(RowText(at.top + 4, at.left + 2, 8), "stic    ");
}

// The text's marks come and go with what is out of view, the frame back where they went; a
// text scrolled in one row shows both marks as one.
TEST_F(DialogLayoutTest, TextMarksFollowTheScroll) {
  dialogs::MessageBox two_rows({.text = "one\ntwo\nthree", .height = 7});
  two_rows.Open();
  ASSERT_EQ(two_rows.text_rows(), 2);
  const textwin::pc::Rect at = two_rows.rect();
  const int side = at.left + at.cols - 1;
  EXPECT_EQ(RowText(at.top + 2, side, 1), "║");
  EXPECT_EQ(RowText(at.top + 3, side, 1), "▼");
  two_rows.Take(Key(key::kDown));
  EXPECT_EQ(RowText(at.top + 2, side, 1), "▲");
  EXPECT_EQ(RowText(at.top + 3, side, 1), "║");
  two_rows.Close();

  dialogs::MessageBox one_row({.text = "one\ntwo\nthree", .height = 6});
  one_row.Open();
  ASSERT_EQ(one_row.text_rows(), 1);
  EXPECT_EQ(RowText(at.top + 2, side, 1), "▼");
  one_row.Take(Key(key::kDown));
  EXPECT_EQ(RowText(at.top + 2, side, 1), "↕");
  EXPECT_EQ(AttrAt(at.top + 2, side), 0x1E);
  one_row.Take(Key(key::kDown));
  EXPECT_EQ(RowText(at.top + 2, side, 1), "▲");
}

// Where a list's text has fewer rows than lines, the last row ends with the cut mark; the list
// keeps its rows.
TEST_F(DialogLayoutTest, AListKeepsItsRowsAndCutsTheText) {
  std::vector<dialogs::Item> items;
  items.reserve(8);
  for (int i = 0; i < 8; ++i) {
    items.push_back({std::to_string(i), "item"});
  }
  dialogs::Menu menu({.text = "first\nsecond\nthird", .height = 12, .items = items});
  menu.Open();
  EXPECT_EQ(menu.text_rows(), 1);
  EXPECT_EQ(menu.list_rows(), 3);
  const textwin::pc::Rect at = menu.rect();
  EXPECT_EQ(RowText(at.top + 2, at.left + 2, at.cols - 4),
            "first" + std::string(at.cols - 10, ' ') + "»");
}

TEST_F(DialogLayoutTest, OneListRowScrolledBothWays) {
  const std::vector<dialogs::Item> items = {{"a", "x"}, {"b", "y"}, {"c", "z"}};
  dialogs::Menu menu({.list_height = 1, .items = items, .default_item = 1});
  menu.Open();
  const textwin::pc::Rect at = menu.rect();
  const int row = at.top + 3;  // frame, blank, the list's frame, its row
  const int side = at.left + at.cols - 3;
  EXPECT_EQ(RowText(row, side, 1), "↕");
  menu.Take(Key(key::kDown));
  EXPECT_EQ(RowText(row, side, 1), "▲");
  menu.Take(Key(key::kHome));
  EXPECT_EQ(RowText(row, side, 1), "▼");
}

// A list measures its items in cells: a wide character takes two, so a row of them is padded,
// and cut, to the list's cells and the list's frame and the box's stay whole beside it.
TEST_F(DialogLayoutTest, ListRowsOfWideCharactersKeepTheFrames) {
  dialogs::Checklist list({.width = 40,
                           .items = {{"a", "Latin", true},
                                     {"日本", "日本語のテキスト"},
                                     {"c", "日本語のテキストは長すぎて切られる文章です"}}});
  list.Open();
  const textwin::pc::Rect at = list.rect();
  const int right = at.left + at.cols - 1;
  for (int row = at.top + 3; row < at.top + 6; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(typed_cell_glyph(row, right - 2), U'│') << "the list's frame";
    EXPECT_EQ(typed_cell_glyph(row, right), U'║') << "the box's frame";
  }
  EXPECT_EQ(typed_cell_glyph(at.top + 5, right - 3), U'»') << "the long row cut with the mark";
}

// Rows longer than the list, and labels longer than the button row, are cut with the mark.
TEST_F(DialogLayoutTest, LongItemsAndLabelsAreCut) {
  dialogs::Menu menu({.width = 20,
                      .items = {{"tag", "a text much longer than the list"}},
                      .buttons = dialogs::Buttons({"A very long label indeed", "No"})});
  menu.Open();
  const textwin::pc::Rect at = menu.rect();
  // The list's row: 14 cells from column 3.
  EXPECT_EQ(RowText(at.top + 3, at.left + 3, 14), " tag  a text »");
  // The buttons' row: 16 cells; the labels cut to 4 characters: "A v»" and "No".
  EXPECT_EQ(RowText(at.top + at.rows - 2, at.left + 2, 16), "[ A v» ]    No  ");
  EXPECT_EQ(AttrAt(at.top + at.rows - 2, at.left + 4), 0x2E) << "the hot letter is still shown";
}

TEST_F(DialogLayoutTest, ALongTitleIsCut) {
  dialogs::MessageBox box({.title = "A title longer than the box", .text = "x", .width = 20});
  box.Open();
  const textwin::pc::Rect at = box.rect();
  EXPECT_EQ(RowText(at.top, at.left, 20), "╔═ A title longe» ═╗");
}

TEST_F(DialogLayoutTest, OptionsThatCannotWorkAreRefused) {
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a negative height", [] { dialogs::MessageBox({.text = "x", .height = -1}); }},
      {"a negative width", [] { dialogs::Question({.text = "x", .width = -5}); }},
      {"no button on a question", [] { dialogs::Question({.text = "x", .buttons = {}}); }},
      {"a default button past the row", [] { dialogs::Question({.default_button = 2}); }},
      {"a negative default button", [] { dialogs::Question({.default_button = -1}); }},
      {"no button on a list", [] { dialogs::Menu({.buttons = {}}); }},
      {"a default item past the list",
       [] {
         dialogs::Menu({.items = {{"a", "b"}}, .default_item = 1});
       }},
      {"a negative list height", [] { dialogs::Checklist({.list_height = -1}); }},
      {"a negative maximum", [] { dialogs::InputBox({.max_length = -1}); }},
      {"no button on an input line", [] { dialogs::InputBox({.buttons = {}}); }},
      {"an attribute past 255",
       [] {
         dialogs::Theme theme;
         theme.bar = 300;
         dialogs::Menu({.theme = theme});
       }},
      {"a frame style that has no name",
       [] {
         dialogs::Theme theme;
         theme.list_frame = static_cast<textwin::Frame>(40);
         dialogs::RadioList({.theme = theme});
       }},
      {"a box's frame style that has no name",
       [] {
         dialogs::Theme theme;
         theme.frame = static_cast<textwin::Frame>(40);
         dialogs::MessageBox({.text = "x", .theme = theme});
       }},
      {"a room off the page",
       [] {
         dialogs::Gauge({.room = {20, 1, 10, 80}});
       }},
      {"an empty room",
       [] {
         dialogs::Gauge({.room = {1, 1, 0, 80}});
       }},
      {"a negative pause", [] { dialogs::Pause({.seconds = -1}); }},
      {"no button on a pause", [] { dialogs::Pause({.buttons = {}}); }},
      {"a negative viewer height",
       [] { dialogs::TextViewer({.height = -1}, dialogs::TextOf("x")); }},
      {"a tab stop of 0", [] { dialogs::TextViewer({.tab_stop = 0}, dialogs::TextOf("x")); }},
      {"a negative info width", [] { dialogs::InfoBox({.text = "x", .width = -1}); }},
      {"a scrolling message's room",
       [] {
         dialogs::ScrollingMessage({.text = "x", .room = {1, 1, 3, 80}});
       }},
      {"a backdrop's attribute",
       [] {
         dialogs::Theme theme;
         theme.desktop = -1;
         dialogs::Backdrop("x", theme);
       }},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(c.make(), std::invalid_argument) << c.what;
  }
  try {
    dialogs::Question({.default_button = 2});
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(),
                 "textwin::dialogs::Question: default_button 2 is not one of the 2 buttons (0-1)");
  }
}

// The sizes of the newer boxes: the viewer fits its file's lines and widest line, the info box
// is the message box without a button, the pause has its bar's row.
TEST_F(DialogLayoutTest, SizesOfTheViewerTheInfoBoxAndThePause) {
  struct Case {
    const char* what;
    std::function<textwin::pc::Rect()> make;
    int height;
    int width;
  };
  auto viewer = [](const std::string& text, int height = 0, int width = 0) {
    return [=] {
      return dialogs::TextViewer({.height = height, .width = width}, dialogs::TextOf(text)).rect();
    };
  };
  auto rows = [](std::string text, int height = 0) {
    return dialogs::TextViewer({.height = height}, dialogs::TextOf(std::move(text))).view_rows();
  };
  const Case cases[] = {
      {"an empty file: one row, the button's width", viewer(""), 6, 12},
      {"three short lines", viewer("a\nb\nc\n"), 8, 12},
      {"the widest line, tabs expanded", viewer("\tab\nx"), 7, 14},
      {"tab stops of 4",
       [] { return dialogs::TextViewer({.tab_stop = 4}, dialogs::TextOf("\t\tab")).rect(); }, 6,
       14},
      {"a line past the page: the widest box", viewer(std::string(200, 'x')), 6, 78},
      {"100 lines: the tallest box", viewer(Repeat("x\n", 100)), 24, 12},
      {"a height given: every row for the view", viewer("a\nb\n", 20), 20, 12},
      {"a size past the page", viewer("a", 99, 200), 24, 78},
      {"a title",
       [] {
         return dialogs::TextViewer({.title = "a rather long name.txt"}, dialogs::TextOf("x"))
             .rect();
       },
       6, 28},
      {"an info box", [] { return dialogs::InfoBox({.text = "Done."}).rect(); }, 5, 9},
      {"an info box without a text", [] { return dialogs::InfoBox({}).rect(); }, 4, 5},
      {"a pause", [] { return dialogs::Pause({.text = "Wait."}).rect(); }, 8, 34},
      {"a pause without a text", [] { return dialogs::Pause({}).rect(); }, 6, 34},
      {"a narrow pause: the least box (a cell of each label)",
       [] { return dialogs::Pause({.width = 5}).rect(); }, 6, 16},
  };
  for (const Case& c : cases) {
    const textwin::pc::Rect rect = c.make();
    EXPECT_EQ(rect.rows, c.height) << c.what;
    EXPECT_EQ(rect.cols, c.width) << c.what;
  }
  EXPECT_EQ(rows(""), 1);
  EXPECT_EQ(rows("a\nb\nc\n"), 3);
  EXPECT_EQ(rows("a\nb\n", 20), 15);
}

// The info box cuts a text it cannot show whole, with the mark on its last row.
TEST_F(DialogLayoutTest, AnInfoBoxCutsItsText) {
  dialogs::InfoBox box({.text = "1\n2\n3\n4\n5", .height = 6, .width = 12});
  box.Open();
  const textwin::pc::Rect at = box.rect();
  ASSERT_EQ(box.text_rows(), 2);
  EXPECT_EQ(RowText(at.top + 2, at.left, 12), "║ 1        ║");
  EXPECT_EQ(RowText(at.top + 3, at.left, 12), "║ 2      » ║");
  box.Close();
}

TEST_F(DialogLayoutTest, ALifeAsAWindow) {
  dialogs::Question question({.text = "x"});
  EXPECT_THROW(question.Take(Key(key::kEnter)), std::logic_error) << "not open";
  EXPECT_THROW(question.Draw(), std::logic_error);
  EXPECT_THROW(question.Close(), std::logic_error);
  question.Open();
  EXPECT_EQ(textwin::Library().WindowCount, 1);
  EXPECT_THROW(question.Open(), std::logic_error) << "open already";
  EXPECT_EQ(question.window().entry(), 1) << "the box's window";
  EXPECT_EQ(question.window().rect(), question.rect());
  textwin::typed::WinOpen(1, 1, 3, 3, 0x07, textwin::Frame::kSingle);
  EXPECT_THROW(question.Close(), std::logic_error) << "a window on top";
  EXPECT_THROW(question.Draw(), std::logic_error) << "it would draw over the window on top";
  EXPECT_THROW(question.Take(Key(key::kTab)), std::logic_error);
  EXPECT_EQ(question.chosen_button(), 0) << "the refused event changed nothing";
  textwin::WinRemove();
  EXPECT_TRUE(question.Take(Key(key::kEnter)));
  EXPECT_TRUE(question.Take(Key(key::kTab))) << "done: nothing changes";
  EXPECT_TRUE(question.outcome().took(0));
  EXPECT_EQ(question.chosen_button(), 0);
  question.Close();
  EXPECT_EQ(textwin::Library().WindowCount, 0);
  EXPECT_THROW(question.Open(), std::logic_error) << "a dialog opens once";
}

TEST_F(DialogLayoutTest, OutOfScopeItClosesWhenOnTop) {
  {
    dialogs::MessageBox box({.text = "x"});
    box.Open();
  }
  EXPECT_EQ(textwin::Library().WindowCount, 0);
  {
    dialogs::MessageBox box({.text = "x"});
    box.Open();
    textwin::typed::WinOpen(1, 1, 3, 3, 0x07, textwin::Frame::kSingle);
  }
  EXPECT_EQ(textwin::Library().WindowCount, 2) << "not on top: it stays";
}

// An input line with a maximum is as wide as the maximum and the cursor after it, whatever
// its start; without one, as wide as its start and the cursor, or 30 cells. The box has 3
// cells each side of the field.
TEST_F(DialogLayoutTest, AnInputFieldIsAsWideAsItsMaximum) {
  struct Case {
    const char* what;
    dialogs::InputOptions options;
    int field;
  };
  const Case cases[] = {
      {"a maximum of 40", {.max_length = 40}, 41},
      {"a maximum of 50, a longer start", {.initial = std::string(60, 'x'), .max_length = 50}, 51},
      {"no maximum", {}, 30},
      {"no maximum, a longer start", {.initial = std::string(40, 'x')}, 41},
  };
  for (const Case& c : cases) {
    const dialogs::InputBox box(c.options);
    EXPECT_EQ(box.rect().cols, c.field + 6) << c.what;
  }
}

// A back title too long for the top row is cut with the mark, one blank before it and one
// after, as the row holds.
TEST_F(DialogLayoutTest, ALongBackTitleIsCut) {
  dialogs::Backdrop backdrop(std::string(77, 'a') + "bcdef");
  backdrop.Open();
  EXPECT_EQ(RowText(1, 1, 80), " " + std::string(77, 'a') + "» ");
  backdrop.Close();
}

// A backdrop goes out of scope closing itself only when it is the top window: under a later
// window, or once closed, it leaves the stack alone.
TEST_F(DialogLayoutTest, ABackdropOutOfScopeClosesOnlyWhenOnTop) {
  {
    dialogs::Backdrop backdrop("Setup");
    backdrop.Open();
  }
  EXPECT_EQ(textwin::Library().WindowCount, 0);
  {
    dialogs::Backdrop backdrop("Setup");
    backdrop.Open();
    textwin::typed::WinOpen(5, 5, 3, 10, 0x07, textwin::Frame::kSingle);
  }
  EXPECT_EQ(textwin::Library().WindowCount, 2) << "under a later window: it stays";
  textwin::WinRemove();
  textwin::WinRemove();
  {
    dialogs::Backdrop backdrop("Setup");
    backdrop.Open();
    backdrop.Close();
    textwin::typed::WinOpen(5, 5, 3, 10, 0x07, textwin::Frame::kSingle);
  }
  EXPECT_EQ(textwin::Library().WindowCount, 1) << "closed: the window opened after it stays";
}

// A program's own dialog object run on a session: opened, given the session's events until
// done, and closed after; the same with the program's own source of events.
TEST(DialogRunTest, RunOpensTakesTheEventsAndClosesAfter) {
  pty::Pair pty;
  textwin::host::Session session(host_test::TerminalDeviceOn(pty.slave(), false));
  textwin::ResetLibrary();
  dialogs::Question question({.text = "Go on?"});
  pty.Type("\t\r");
  dialogs::Run(question, session);
  EXPECT_TRUE(question.done());
  EXPECT_TRUE(question.outcome().took(1)) << "Tab, then Enter: the second button";
  EXPECT_FALSE(question.is_open());
  EXPECT_EQ(textwin::Library().WindowCount, 0);

  dialogs::MessageBox box({.text = "Done."});
  box.Open();
  const std::vector<textwin::pc::Event> script = {textwin::pc::TimeoutEvent(), Key(key::kEnter)};
  size_t next = 0;
  dialogs::Run(box, [&] { return script.at(next++); });
  EXPECT_EQ(next, script.size());
  EXPECT_TRUE(box.outcome().took(0));
  EXPECT_FALSE(box.is_open()) << "an open dialog is taken as it is and closed after";
  EXPECT_EQ(textwin::Library().WindowCount, 0);
}

TEST_F(DialogLayoutTest, WithoutASessionNothingOpens) {
  textwin::pc::TheMachine().Attach(nullptr);
  dialogs::MessageBox box({.text = "x"});
  EXPECT_THROW(box.Open(), std::logic_error);
  textwin::pc::TheMachine().Attach(&host_);
}

// A program's loop: it draws its own things between the dialog's events; Draw puts the dialog
// back over what the program wrote.
TEST_F(DialogLayoutTest, DrawPutsTheBoxBack) {
  dialogs::Question question({.text = "Go on?"});
  question.Open();
  const textwin::pc::Rect at = question.rect();
  const std::string row = RowText(at.top + 2, at.left, at.cols);
  textwin::ScreenWrite(static_cast<int16_t>(at.top + 2), static_cast<int16_t>(at.left), 0x07,
                       "scribbled over", 0);
  question.Draw();
  EXPECT_EQ(RowText(at.top + 2, at.left, at.cols), row);
}

// A gauge made at 0 % shows 0 %: the bar all still to do.
TEST_F(DialogLayoutTest, AGaugeMadeAtZeroShowsZero) {
  dialogs::Gauge gauge({.text = "Working", .percent = 0});
  EXPECT_EQ(gauge.percent(), 0);
  gauge.Open();
  const textwin::pc::Rect at = gauge.rect();
  const int bar = at.top + 4;
  EXPECT_EQ(RowText(bar, at.left + 16, 2), "0%");
  for (int col = at.left + 2; col <= at.left + at.cols - 3; ++col) {
    EXPECT_EQ(AttrAt(bar, col), 0x70) << "column " << col;
  }
}

// The gauge takes no event; its percentage and text change as the program says.
TEST_F(DialogLayoutTest, GaugeUpdates) {
  dialogs::Gauge gauge({.text = "Working", .percent = 150});
  EXPECT_EQ(gauge.percent(), 100);
  gauge.Open();
  EXPECT_FALSE(gauge.Take(Key(key::kEscape)));
  EXPECT_FALSE(gauge.Take(textwin::pc::EndEvent()));
  const textwin::pc::Rect at = gauge.rect();
  const int bar = at.top + 4;
  EXPECT_EQ(AttrAt(bar, at.left + 2), 0x2F);
  EXPECT_EQ(AttrAt(bar, at.left + at.cols - 3), 0x2F) << "all done";
  gauge.Set(-5);
  EXPECT_EQ(gauge.percent(), 0);
  EXPECT_EQ(AttrAt(bar, at.left + 2), 0x70);
  EXPECT_EQ(RowText(bar, at.left + 16, 2), "0%");
  gauge.SetText("A longer text than the box has room for in its one row");
  EXPECT_EQ(RowText(at.top + 2, at.left + at.cols - 3, 1), "»");
  gauge.Set(10);
  EXPECT_EQ(AttrAt(bar, at.left + 2), 0x2F);
  EXPECT_EQ(AttrAt(bar, at.left + 5), 0x70) << "3 of 30 cells";
}

}  // namespace
