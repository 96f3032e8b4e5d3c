// Characters beyond the code page on the terminal: the renderer sends the character plane's
// characters, read back through libvterm (Debian's 0.1.4, whose width table is older than the
// library's: most emoji of Unicode 10 and later are one cell there, while the library gives
// them two; the absolute move after each wide character keeps the rest of the row in place).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/vterm_emulator.h"
#include "textwin/host/page.h"
#include "textwin/host/text_mode.h"
#include "textwin/host/vt/renderer.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"
#include "textwin/window/typed.h"
#include "textwin/window/window.h"

namespace textwin::host {
namespace {

using vterm_emulator::Emulator;
constexpr int16_t kAttr = 0x1E;

class PlaneRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    textwin::pc::TheMachine().PowerOn(3);
    ResetLibrary();
  }
  // Renders the machine's page and plane now into the emulator; returns the bytes sent.
  std::string Show() {
    std::string bytes = renderer_.Encode(CurrentPage(), false, CurrentPlane());
    terminal_.Feed(bytes);
    return bytes;
  }
  textwin::pc::RecordingHost host_;
  Renderer renderer_{ColorMode::kAnsi16};
  Emulator terminal_{textwin::pc::kRows, textwin::pc::kColumns};
};

TEST_F(PlaneRenderTest, EveryScriptIsShownAsWritten) {
  struct Case {
    int row;
    int col;
    const char* text;
    const char* shown;  // the row from column 1 as libvterm shows it
  };
  const Case cases[] = {
      {1, 1, "Łukasz€", "Łukasz€"},
      {2, 3, "Überschrift ✓", "  Überschrift ✓"},
      {3, 1, "Съешь же ещё", "Съешь же ещё"},
      {4, 1, "Ελληνικά", "Ελληνικά"},
      {5, 1, "中文字幕x", "中文字幕x"},
      {6, 1, "日本語のテキスト", "日本語のテキスト"},
      {7, 1, "e\xcc\x81 n\xcc\x83 a\xcc\x8a", "e\xcc\x81 n\xcc\x83 a\xcc\x8a"},
      {8, 1, "⌚☔😀", "⌚☔😀"},
      // libvterm takes these emoji as one cell: the cell after each is left blank, and what
      // follows is where the library puts it.
      {9, 1, "a🧡b🥰c", "a🧡 b🥰 c"},
      // The page's last column: the wide character would wrap, and is two blanks.
      {10, 78, "ab中",
       "                                                                             ab"},
      {11, 79, "中",
       "                                                                              中"},
  };
  for (const Case& c : cases) {
    typed::ScreenWrite(c.row, c.col, kAttr, c.text);
  }
  Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(terminal_.RowCharacters(c.row), c.shown);
  }
  EXPECT_EQ(terminal_.CellWidth(5, 1), 2);
  EXPECT_EQ(terminal_.CellWidth(9, 2), 1);  // the old table: one cell
  // What wrapped: the row after the cut character starts blank.
  EXPECT_EQ(terminal_.RowCharacters(12), "");
}

TEST_F(PlaneRenderTest, ChangesAreSentAndBothHalvesFollow) {
  typed::ScreenWrite(1, 1, kAttr, "中文abc");
  Show();
  EXPECT_EQ(terminal_.RowCharacters(1), "中文abc");
  // Nothing changed: nothing sent.
  EXPECT_EQ(Show(), "");
  // An exact write over the tail of 中 clears both halves: the lead shows its byte.
  textwin::ScreenWrite(1, 2, kAttr, "x", 0);
  Show();
  EXPECT_EQ(terminal_.RowCharacters(1), "?x文abc");
  // A wide character over narrow ones, and narrow ones over a wide one.
  typed::ScreenWrite(1, 5, kAttr, "字");
  typed::ScreenWrite(1, 3, kAttr, "yz");
  Show();
  EXPECT_EQ(terminal_.RowCharacters(1), "?xyz字c");
  // Only the attribute changes: the character is sent again in the new colours.
  textwin::ScreenFill(1, 5, 1, 2, 0x4F, '?', 0);
  EXPECT_EQ(textwin::pc::TheMachine().Plane(4).kind,
            textwin::pc::PlaneKind::kNone);  // a fill stores bytes
  MemWriteByte(static_cast<int16_t>(0xB800), 2 * 5 + 1, 0x2F);
  Show();
  EXPECT_EQ(terminal_.RowCharacters(1), "?xyz??c");
}

// A terminal narrower than the page cuts a wide character at its last column: a blank there,
// and nothing sent again while nothing changes.
TEST_F(PlaneRenderTest, AWideCharacterCutByTheTerminalsEdgeIsABlank) {
  Emulator narrow(textwin::pc::kRows, 60);
  renderer_.SetTerminalSize(textwin::pc::kRows, 60);
  typed::ScreenWrite(1, 58, kAttr, "a中文");  // 中 at 59-60, 文 at 61-62
  narrow.Feed(renderer_.Encode(CurrentPage(), false, CurrentPlane()));
  EXPECT_EQ(narrow.RowCharacters(1), std::string(57, ' ') + "a中");
  typed::ScreenWrite(1, 57, kAttr, "b中文");  // 中 at 58-59, 文 at 60-61: cut
  narrow.Feed(renderer_.Encode(CurrentPage(), false, CurrentPlane()));
  EXPECT_EQ(narrow.RowCharacters(1), std::string(56, ' ') + "b中");
  EXPECT_EQ(renderer_.Encode(CurrentPage(), false, CurrentPlane()), "");
}

TEST_F(PlaneRenderTest, AWindowOverTheTextAndRemovedShowsItAgain) {
  for (int row = 1; row <= 12; ++row) {
    typed::ScreenWrite(row, 1, kAttr, "文字Ω€😀 Łódź ✓ 中文字幕");
  }
  Show();
  const std::string before = terminal_.ScreenText();
  typed::WinOpen(3, 4, 6, 15, 0x70, Frame::kDouble, Shadow::kBelowRight);
  typed::WinCenter(2, "窓の中");
  Show();
  EXPECT_NE(terminal_.RowCharacters(5).find("窓の中"), std::string::npos);
  typed::WinRemove();
  Show();
  EXPECT_EQ(terminal_.ScreenText(), before);
  for (int row = 1; row <= 12; ++row) {
    EXPECT_EQ(terminal_.RowCharacters(row), "文字Ω€😀 Łódź ✓ 中文字幕") << "row " << row;
  }
}

TEST_F(PlaneRenderTest, TheTeletypesScrollMovesTheCharacters) {
  typed::ScreenWrite(25, 1, kAttr, "最後の行 Ωmega");
  Show();
  textwin::pc::TheMachine().ConsoleWrite(std::string(textwin::pc::kRows, '\n'));
  Show();
  EXPECT_EQ(terminal_.RowCharacters(24), "最後の行 Ωmega");
  EXPECT_EQ(terminal_.RowCharacters(25), "");
}

TEST_F(PlaneRenderTest, OtherGlyphSetsSendTheBytes) {
  for (const GlyphSet set : {GlyphSet::kAscii, GlyphSet::kLineDrawing}) {
    textwin::pc::TheMachine().PowerOn(3);
    typed::ScreenWrite(1, 1, kAttr, "Łódź 中文");
    Renderer renderer(ColorMode::kAnsi16, {}, set);
    Renderer bytes_only(ColorMode::kAnsi16, {}, set);
    // The same bytes as for the page alone: the plane is not looked at.
    EXPECT_EQ(renderer.Encode(CurrentPage(), false, CurrentPlane()),
              bytes_only.Encode(CurrentPage(), false));
  }
  Renderer renderer(ColorMode::kAnsi16, {}, GlyphSet::kAscii);
  Emulator terminal(textwin::pc::kRows, textwin::pc::kColumns);
  terminal.Feed(renderer.Encode(CurrentPage(), false, CurrentPlane()));
  EXPECT_EQ(terminal.RowCharacters(1), "?od? ????");  // ó is in the code page, as o in ASCII
}

// The no-terminal text mode writes the plane's characters: a wide one once, marks with their
// character, a trailing character beyond the code page kept where blanks are trimmed.
TEST_F(PlaneRenderTest, TheTextModeWritesTheCharacters) {
  typed::ScreenWrite(1, 1, kAttr, "中文 Łódź e\xcc\x81");
  typed::ScreenWrite(2, 79, kAttr, "a中");  // cut at the last column: blanks, trimmed
  typed::ScreenWrite(3, 80, kAttr, "€");
  const std::string text = PageText(CurrentPage(), CurrentPlane());
  const std::string rows =
      text.substr(0, text.find('\n', text.find('\n', text.find('\n') + 1) + 1) + 1);
  EXPECT_EQ(rows,
            "中文 Łódź e\xcc\x81\n" + std::string(78, ' ') + "a\n" + std::string(79, ' ') + "€\n");
  // Without the plane: the bytes, as before.
  EXPECT_EQ(PageText(CurrentPage()).substr(0, 12), "???? ?ód? e");
}

}  // namespace
}  // namespace textwin::host
