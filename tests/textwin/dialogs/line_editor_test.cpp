// The input line's editing apart from its drawing: each key's change to the text and the
// cursor, the modes, the maximum, pastes, and the part of the text a field shows.
#include "textwin/dialogs/line_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "textwin/dialogs/text.h"

namespace {

using textwin::dialogs::LineEditor;
using textwin::dialogs::Utf8Of;
using Step = std::function<void(LineEditor&)>;

const Step kLeft = [](LineEditor& e) { e.Left(); };
const Step kRight = [](LineEditor& e) { e.Right(); };
const Step kHome = [](LineEditor& e) { e.Home(); };
const Step kEnd = [](LineEditor& e) { e.End(); };
const Step kBackspace = [](LineEditor& e) { e.Backspace(); };
const Step kDelete = [](LineEditor& e) { e.Delete(); };
const Step kIns = [](LineEditor& e) { e.ToggleOverwrite(); };
Step Type(char32_t ch) {
  return [ch](LineEditor& e) { e.Type(ch); };
}
Step Paste(const std::u32string& text) {
  return [text](LineEditor& e) { e.Paste(text); };
}

TEST(LineEditorTest, KeysChangeTheTextAndTheCursor) {
  struct Case {
    const char* what;
    std::u32string initial;
    int max_length;
    std::vector<Step> steps;
    std::u32string text;
    int cursor;
  };
  const Case cases[] = {
      {"the cursor starts after the text", U"abc", 0, {}, U"abc", 3},
      {"inserts at the cursor", U"ac", 0, {kLeft, Type(U'b')}, U"abc", 2},
      {"overwrites the character there", U"abc", 0, {kHome, kIns, Type(U'x')}, U"xbc", 1},
      {"overwrite at the end appends", U"ab", 0, {kIns, Type(U'c')}, U"abc", 3},
      {"Ins twice is insert again", U"ab", 0, {kHome, kIns, kIns, Type(U'x')}, U"xab", 1},
      {"the maximum refuses an insert", U"abc", 3, {kHome, Type(U'x')}, U"abc", 0},
      {"and lets an overwrite through", U"abc", 3, {kHome, kIns, Type(U'x')}, U"xbc", 1},
      {"but not one past the end", U"abc", 3, {kIns, Type(U'd')}, U"abc", 3},
      {"the initial text is cut to the maximum", U"abcdef", 3, {}, U"abc", 3},
      {"Backspace at the start does nothing", U"ab", 0, {kHome, kBackspace}, U"ab", 0},
      {"Backspace removes the one before", U"abc", 0, {kLeft, kBackspace}, U"ac", 1},
      {"Del removes the one at the cursor", U"abc", 0, {kHome, kDelete}, U"bc", 0},
      {"Del at the end does nothing", U"abc", 0, {kDelete}, U"abc", 3},
      {"Left and Right stop at the ends", U"ab", 0, {kLeft, kLeft, kLeft, kRight}, U"ab", 1},
      {"End after Home", U"ab", 0, {kHome, kEnd}, U"ab", 2},
      {"a character is one, whatever its bytes", U"Zürich", 0, {kLeft, kBackspace}, U"Zürih", 4},
      {"a paste leaves out control characters", U"", 0, {Paste(U"a\nb\tc\r")}, U"abc", 3},
      {"and what passes the maximum", U"x", 3, {kHome, Paste(U"abc")}, U"abx", 2},
      {"a paste overwrites in overwrite mode", U"abcd", 0, {kHome, kIns, Paste(U"XY")}, U"XYcd", 2},
  };
  for (const Case& c : cases) {
    LineEditor editor(c.initial, c.max_length);
    for (const Step& step : c.steps) {
      step(editor);
    }
    EXPECT_EQ(Utf8Of(editor.text()), Utf8Of(c.text)) << c.what;
    EXPECT_EQ(editor.cursor(), c.cursor) << c.what;
  }
}

// Given as bytes, each character and each malformed piece of UTF-8 is one unit that keeps its
// bytes: an untouched text comes back byte for byte, an edited one as the edited characters
// in UTF-8 with the untouched bytes as they were.
TEST(LineEditorTest, KeepsTheBytesItWasGiven) {
  struct Case {
    const char* what;
    std::string initial;
    int max_length;
    std::vector<Step> steps;
    std::string bytes;
    std::u32string text;
    int cursor;
  };
  const Case cases[] = {
      {"UTF-8 of 2, 3 and 4 bytes", "Ł€😀", 0, {}, "Ł€😀", U"Ł€😀", 3},
      {"not UTF-8, untouched",
       "caf\xE9\xC0\xAF",
       0,
       {kHome, kEnd},
       "caf\xE9\xC0\xAF",
       U"caf\uFFFD\uFFFD\uFFFD",
       6},
      {"a sequence cut short is one piece", "a\xE2\x82", 0, {}, "a\xE2\x82", U"a\uFFFD", 2},
      {"a surrogate's bytes: one piece a byte",
       "\xED\xA0\x80",
       0,
       {},
       "\xED\xA0\x80",
       U"\uFFFD\uFFFD\uFFFD",
       3},
      {"insert between malformed pieces",
       "\xFF\xFE",
       0,
       {kLeft, Type(U'Ł')},
       "\xFF\xC5\x81\xFE",
       U"\uFFFDŁ\uFFFD",
       2},
      {"Backspace over a 4-byte character", "a😀b", 0, {kLeft, kBackspace}, "ab", U"ab", 1},
      {"Del of a 3-byte character", "€x", 0, {kHome, kDelete}, "x", U"x", 0},
      {"Backspace of a malformed piece",
       "a\xE2\x82"
       "b",
       0,
       {kLeft, kBackspace},
       "ab",
       U"ab",
       1},
      {"cursor moves by characters",
       "Łü€",
       0,
       {kHome, kRight, kRight, Type(U'|')},
       "Łü|€",
       U"Łü|€",
       3},
      {"an overwrite is typed as UTF-8",
       "\xE9t\xE9",
       0,
       {kHome, kIns, Type(U'é')},
       "ét\xE9",
       U"ét\uFFFD",
       1},
      {"the maximum counts characters", "Ł€😀x", 3, {}, "Ł€😀", U"Ł€😀", 3},
      {"a paste beside given bytes", "\xA0", 0, {Paste(U"Grüße")}, "\xA0Grüße", U"\uFFFDGrüße", 6},
  };
  for (const Case& c : cases) {
    LineEditor editor(std::string_view(c.initial), c.max_length);
    for (const Step& step : c.steps) {
      step(editor);
    }
    EXPECT_EQ(editor.bytes(), c.bytes) << c.what;
    EXPECT_EQ(Utf8Of(editor.text()), Utf8Of(c.text)) << c.what;
    EXPECT_EQ(editor.cursor(), c.cursor) << c.what;
  }
}

TEST(LineEditorTest, TypeSaysWhenTheMaximumRefuses) {
  LineEditor editor(U"ab", 3);
  EXPECT_TRUE(editor.Type(U'c'));
  EXPECT_FALSE(editor.Type(U'd'));
}

// The field shows from the first character in view: it moves as little as keeps the cursor in
// the field, and leaves no cell free on the right while characters are hidden on the left.
TEST(LineEditorTest, TheViewFollowsTheCursor) {
  LineEditor editor(U"abcdefghij", 0);  // 10 characters, a field of 5 cells
  EXPECT_EQ(editor.Follow(5), 6) << "the cursor after the last, in the last cell";
  editor.Left();
  editor.Left();
  EXPECT_EQ(editor.Follow(5), 6) << "the cursor moves within the field: the view stays";
  editor.Home();
  EXPECT_EQ(editor.Follow(5), 0);
  for (int i = 0; i < 4; ++i) {
    editor.Right();
  }
  EXPECT_EQ(editor.Follow(5), 0) << "the cursor in the last cell";
  editor.Right();
  EXPECT_EQ(editor.Follow(5), 1) << "one on: the view moves by one";
  editor.End();
  EXPECT_EQ(editor.Follow(5), 6);
  editor.Backspace();
  editor.Backspace();
  editor.Backspace();
  EXPECT_EQ(editor.Follow(5), 3) << "a shorter text pulls the view back";
  EXPECT_EQ(editor.first_shown(), 3);
}

// The view counts cells, not characters: a wide character takes two, so the cursor's cells
// (two under a wide character, one after the last) stay inside the field; a masked field shows
// one mark a character and counts one cell each. A click's cell is the character whose cells
// hold it.
TEST(LineEditorTest, TheViewFollowsTheCursorByCells) {
  LineEditor editor(U"\u4E2D\u6587\u5B57\u4F53abc", 0);  // 中文字体abc: 11 cells, 7 characters
  EXPECT_EQ(editor.Follow(5), 4) << "体 would leave the cursor after c outside 5 cells";
  EXPECT_EQ(editor.Follow(5, /*one_cell_each=*/true), 3) << "masked: 3 characters hidden";
  editor.Home();
  EXPECT_EQ(editor.Follow(5), 0);
  editor.Right();
  editor.Right();
  EXPECT_EQ(editor.Follow(5), 1) << "the cursor on 字: cells 2-3 from 文, not 4-5 from 中";
  editor.Right();
  EXPECT_EQ(editor.Follow(5), 2) << "the cursor on 体, wholly in the field";
  struct Click {
    int cell;
    int index;
  };
  for (const Click click : {Click{0, 2}, Click{1, 2}, Click{2, 3}, Click{3, 3}, Click{4, 4},
                            Click{6, 6}, Click{7, 7}, Click{20, 7}}) {
    EXPECT_EQ(editor.IndexAtCell(click.cell), click.index) << "cell " << click.cell;
  }
  EXPECT_EQ(editor.IndexAtCell(3, /*one_cell_each=*/true), 5);
  LineEditor one_cell(U"\u4E2D", 0);
  EXPECT_EQ(one_cell.Follow(1), 1) << "a field of one cell shows the cursor after it";
  one_cell.Home();
  EXPECT_EQ(one_cell.Follow(1), 0) << "under a wide character wider than the field: from it";
}

}  // namespace
