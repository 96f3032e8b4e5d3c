#include "textwin/host/vt/renderer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/capability_terminal.h"
#include "support/csi_parse.h"
#include "support/expected_look.h"
#include "support/screen_fixture.h"
#include "support/vterm_emulator.h"
#include "textwin/host/vt/terminal_capabilities.h"
#include "textwin/pc/cp437.h"

namespace textwin::host {
namespace {

using capability_terminal::Terminal;
using csi_parse::Parse;

constexpr std::string_view kBegin = "\x1b[?2026h";
constexpr std::string_view kEnd = "\x1b[?2026l";

uint16_t Cell(uint8_t ch, uint8_t attr) {
  return static_cast<uint16_t>(ch | (attr << 8));
}

Page Filled(uint16_t cell) {
  Page page;
  page.fill(cell);
  return page;
}

// The bytes between the synchronized-output marks; fails the test if they are missing.
std::string Body(const std::string& output) {
  if (output.size() < kBegin.size() + kEnd.size() || !output.starts_with(kBegin) ||
      !output.ends_with(kEnd)) {
    ADD_FAILURE() << "not framed: " << testing::PrintToString(output);
    return output;
  }
  return output.substr(kBegin.size(), output.size() - kBegin.size() - kEnd.size());
}

using expected_look::Ansi;
using expected_look::Expected;
using expected_look::ExpectedLook;
using expected_look::kVga;
using vterm_emulator::Emulator;
using vterm_emulator::TermCell;

// What the renderer may rely on, as terminfo entries state it: erases in the background colour
// (bce) and CSI n X (ech). The colour count does not reach the renderer (it is in the mode).
struct TerminalCase {
  TerminalCapabilities caps;
  const char* name;
};
const TerminalCase kTerminals[] = {
    {{.bce = true, .ech = true, .colors = 16}, "bce, ech"},
    {{.bce = false, .ech = true, .colors = 16}, "no bce"},
    {{.bce = false, .ech = false, .colors = 16}, "no bce, no ech"},
    {{.bce = true, .ech = false, .colors = 16}, "bce, no ech"},
};

void ExpectColor(const VTermColor& color, int cga, ColorMode mode, bool foreground) {
  if (cga < 0) {
    EXPECT_TRUE(foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color))
        << (foreground ? "foreground" : "background") << " is not the default";
    return;
  }
  if (mode == ColorMode::kTrueColor) {
    ASSERT_TRUE(VTERM_COLOR_IS_RGB(&color)) << (foreground ? "foreground" : "background");
    EXPECT_EQ(color.rgb.red, kVga[cga][0]);
    EXPECT_EQ(color.rgb.green, kVga[cga][1]);
    EXPECT_EQ(color.rgb.blue, kVga[cga][2]);
    return;
  }
  ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&color));
  EXPECT_EQ(color.indexed.idx, Ansi(cga)) << (foreground ? "foreground" : "background");
}

// Every cell inside rows x cols shows the page; every cell of the emulator outside it is
// untouched (blank, default colours).
void ExpectShows(const Emulator& emulator, const Page& page, ColorMode mode, bool mono_adapter,
                 int rows = textwin::pc::kRows, int cols = textwin::pc::kColumns) {
  for (int row = 0; row < emulator.rows(); ++row) {
    for (int col = 0; col < emulator.cols(); ++col) {
      const TermCell got = emulator.Cell(row + 1, col + 1);
      const bool inside =
          row < std::min(rows, textwin::pc::kRows) && col < std::min(cols, textwin::pc::kColumns);
      const Expected want =
          inside ? ExpectedLook(page[row * textwin::pc::kColumns + col], mode, mono_adapter)
                 : Expected{};
      if (!inside && !got.empty) {
        ADD_FAILURE() << "written outside at " << row << "," << col;
        return;
      }
      const bool ok = got.glyph == want.ch && got.bold == want.bold &&
                      got.underline == (want.underline ? 1 : 0) && got.blink == want.blink &&
                      got.reverse == want.reverse;
      if (!ok) {
        ADD_FAILURE() << "cell " << row << "," << col << ": char U+" << std::hex
                      << static_cast<int>(got.glyph) << " want U+" << static_cast<int>(want.ch)
                      << std::dec << " bold " << got.bold << "/" << want.bold << " underline "
                      << got.underline << "/" << want.underline << " blink " << got.blink << "/"
                      << want.blink << " reverse " << got.reverse << "/" << want.reverse;
        return;
      }
      SCOPED_TRACE(testing::Message() << "cell " << row << "," << col);
      ExpectColor(got.fg, want.fg, mode, true);
      ExpectColor(got.bg, want.bg, mode, false);
      if (testing::Test::HasFailure()) {
        return;
      }
    }
  }
}

// A page of random rectangles over a random background, with some single random cells.
Page RandomPage(std::mt19937& random) {
  std::uniform_int_distribution<int> byte(0, 255);
  Page page = Filled(Cell(' ', static_cast<uint8_t>(byte(random))));
  const int boxes = std::uniform_int_distribution<int>(1, 8)(random);
  for (int b = 0; b < boxes; ++b) {
    const int top = std::uniform_int_distribution<int>(0, 24)(random);
    const int left = std::uniform_int_distribution<int>(0, 79)(random);
    const int bottom = std::uniform_int_distribution<int>(top, 24)(random);
    const int right = std::uniform_int_distribution<int>(left, 79)(random);
    const auto attr = static_cast<uint8_t>(byte(random));
    for (int row = top; row <= bottom; ++row) {
      for (int col = left; col <= right; ++col) {
        const bool text = std::uniform_int_distribution<int>(0, 2)(random) == 0;
        page[row * textwin::pc::kColumns + col] =
            Cell(text ? static_cast<uint8_t>(byte(random)) : ' ', attr);
      }
    }
  }
  for (int n = 0; n < 200; ++n) {
    page[std::uniform_int_distribution<int>(0, textwin::pc::kPageCells - 1)(random)] =
        static_cast<uint16_t>(std::uniform_int_distribution<int>(0, 0xFFFF)(random));
  }
  return page;
}

// The second of a page pair: some rectangles and cells of the first changed.
Page ChangedPage(Page page, std::mt19937& random) {
  const Page other = RandomPage(random);
  for (int b = 0; b < 3; ++b) {
    const int top = std::uniform_int_distribution<int>(0, 24)(random);
    const int left = std::uniform_int_distribution<int>(0, 79)(random);
    const int bottom = std::uniform_int_distribution<int>(top, std::min(24, top + 8))(random);
    const int right = std::uniform_int_distribution<int>(left, std::min(79, left + 30))(random);
    for (int row = top; row <= bottom; ++row) {
      for (int col = left; col <= right; ++col) {
        page[row * textwin::pc::kColumns + col] = other[row * textwin::pc::kColumns + col];
      }
    }
  }
  for (int n = 0; n < 40; ++n) {
    const int i = std::uniform_int_distribution<int>(0, textwin::pc::kPageCells - 1)(random);
    page[i] = other[i];
  }
  return page;
}

// No byte of the output but ESC starts a control function: glyphs never act on the terminal.
void ExpectOnlyCsiControls(const std::string& output) {
  for (const char c : Parse(output).text) {
    const auto byte = static_cast<uint8_t>(c);
    ASSERT_FALSE(byte < 0x20 || byte == 0x7F) << "raw control byte " << int{byte};
  }
}

struct ModeCase {
  ColorMode mode;
  bool mono_adapter;
  const char* name;
};
constexpr ModeCase kModes[] = {
    {ColorMode::kAnsi16, false, "16 colours"},
    {ColorMode::kTrueColor, false, "24-bit colour"},
    {ColorMode::kAnsi8, false, "8 colours"},
    {ColorMode::kMonochrome, false, "no colour"},
    {ColorMode::kAnsi16, true, "monochrome adapter"},
};

// A random page painted, then changed twice, each time read back through the terminal.
void ReproduceRandomPages(const TerminalCapabilities& caps, const ModeCase& m, int rows, int cols,
                          unsigned seed) {
  std::mt19937 random(seed);
  Renderer renderer(m.mode, caps);
  renderer.SetTerminalSize(rows, cols);
  Terminal terminal(rows, cols, caps);
  terminal.Feed(renderer.TakeSequence());
  Page page = RandomPage(random);
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    const std::string output = renderer.Encode(page, m.mono_adapter);
    ExpectOnlyCsiControls(output);
    terminal.Feed(output);
    ExpectShows(terminal.emulator(), page, m.mode, m.mono_adapter, rows, cols);
    if (m.mode == ColorMode::kMonochrome || m.mono_adapter) {
      for (const std::string& field : Parse(output).sgr_fields) {
        EXPECT_TRUE(field == "0" || field == "1" || field == "22" || field == "4" ||
                    field == "24" || field == "5" || field == "25" || field == "7" || field == "27")
            << "colour field " << field;
      }
    }
    if (testing::Test::HasFailure()) {
      return;
    }
    page = ChangedPage(page, random);
  }
}

// Random pages and page pairs, each painted and then changed, read back through the emulator
// on terminals smaller than, equal to and larger than the page, with and without bce and ech.
TEST(RendererEmulated, ReproducesPagesAndChanges) {
  struct Size {
    int rows, cols;
  };
  const Size sizes[] = {{25, 80}, {20, 60}, {30, 100}, {25, 79}, {1, 1}};
  for (const TerminalCase& t : kTerminals) {
    for (const ModeCase& m : kModes) {
      for (const Size s : sizes) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
          SCOPED_TRACE(testing::Message() << t.name << ", " << m.name << ", " << s.rows << "x"
                                          << s.cols << ", seed " << seed);
          ReproduceRandomPages(t.caps, m, s.rows, s.cols, seed);
          if (HasFailure()) {
            return;
          }
        }
      }
    }
  }
}

// A single changed cell is found wherever it lies: at the row's ends, on either side of
// the cells compared together, on rows whose width is no multiple of them.
TEST(RendererEmulated, FindsEachLoneChange) {
  for (const int cols : {80, 79, 77}) {
    const int last = cols - 1;
    for (const int row : {0, 12, 24}) {
      for (const int col : {0, 1, 3, 4, 5, 7, 8, last - 4, last - 3, last - 1, last}) {
        SCOPED_TRACE(testing::Message() << cols << " columns, cell " << row << "," << col);
        Renderer renderer(ColorMode::kAnsi16);
        renderer.SetTerminalSize(25, cols);
        Emulator emulator(25, cols);
        emulator.Feed(renderer.TakeSequence());
        Page page = Filled(0x1E41);
        emulator.Feed(renderer.Encode(page, false));
        page[(static_cast<size_t>(row) * textwin::pc::kColumns) + col] = 0x4F42;
        const std::string output = renderer.Encode(page, false);
        EXPECT_FALSE(output.empty());
        emulator.Feed(output);
        ExpectShows(emulator, page, ColorMode::kAnsi16, false, 25, cols);
        if (HasFailure()) {
          return;
        }
      }
    }
  }
}

// Runs of neighbouring cells changed to the zero word (NUL on black, all bits clear) are found
// however they lie against the cells compared together: runs of one group, of more, across
// groups, up to a whole row; and back from the zero word to what was there.
TEST(RendererEmulated, FindsRunsChangedToTheZeroWord) {
  struct Run {
    int col;
    int length;
  };
  const Run runs[] = {{0, 4}, {4, 4}, {1, 4}, {3, 5}, {8, 8}, {2, 13}, {76, 4}, {72, 8}, {0, 80}};
  for (const Run& run : runs) {
    SCOPED_TRACE(testing::Message() << run.length << " cells from column " << run.col + 1);
    Renderer renderer(ColorMode::kAnsi16);
    Emulator emulator(25, 80);
    emulator.Feed(renderer.TakeSequence());
    const Page before = Filled(0x1E41);
    emulator.Feed(renderer.Encode(before, false));
    Page page = before;
    for (int col = run.col; col < run.col + run.length; ++col) {
      page[(12 * textwin::pc::kColumns) + col] = 0x0000;
    }
    const std::string output = renderer.Encode(page, false);
    EXPECT_FALSE(output.empty());
    emulator.Feed(output);
    ExpectShows(emulator, page, ColorMode::kAnsi16, false);
    emulator.Feed(renderer.Encode(before, false));
    ExpectShows(emulator, before, ColorMode::kAnsi16, false);
    if (HasFailure()) {
      return;
    }
  }
}

// The renderer told of a smaller terminal sends nothing beyond it, even on a larger one.
TEST(RendererEmulated, NeverSendsCellsBeyondTheTerminal) {
  for (const TerminalCase& t : kTerminals) {
    SCOPED_TRACE(t.name);
    std::mt19937 random(7);
    Renderer renderer(ColorMode::kAnsi16, t.caps);
    renderer.SetTerminalSize(20, 60);
    Terminal terminal(25, 80, t.caps);
    terminal.Feed(renderer.TakeSequence());
    Page page = RandomPage(random);
    for (int step = 0; step < 4; ++step) {
      terminal.Feed(renderer.Encode(page, false));
      ExpectShows(terminal.emulator(), page, ColorMode::kAnsi16, false, 20, 60);
      page = ChangedPage(page, random);
    }
  }
}

// Every attribute as a run of 30 blanks, two to a row, mid-row, half of them followed by text:
// six pages, each painted over the one before and read back through the terminal.
void ExpectBlankRunsOfEveryAttribute(const TerminalCapabilities& caps, const ModeCase& m, int rows,
                                     int cols) {
  Renderer renderer(m.mode, caps);
  renderer.SetTerminalSize(rows, cols);
  Terminal terminal(rows, cols, caps);
  terminal.Feed(renderer.TakeSequence());
  Page page = Filled(Cell(' ', 0x07));
  for (int first = 0; first < 256; first += 50) {
    for (int attr = first; attr < std::min(first + 50, 256); ++attr) {
      const int start = (attr - first) / 2 * 80 + 2 + (attr % 2) * 40;
      for (int k = 0; k < 31; ++k) {
        page[start + k] = Cell(k == 30 && attr % 4 < 2 ? 'x' : ' ', attr);
      }
    }
    SCOPED_TRACE(testing::Message() << "attributes from " << first);
    terminal.Feed(renderer.Encode(page, m.mono_adapter));
    ExpectShows(terminal.emulator(), page, m.mode, m.mono_adapter, rows, cols);
    if (testing::Test::HasFailure()) {
      return;
    }
  }
}

// Long runs of blanks are erased (ECH) where the terminal erases to their look (in their
// colours with bce, else only in the terminal's own colours); a terminal larger than the page
// keeps its own colours beyond it; runs whose look an erase cannot give (blink, reverse,
// underline, bold) are sent as spaces.
TEST(RendererEmulated, ErasedRunsLookLikeSentBlanks) {
  struct Size {
    int rows, cols;
  };
  for (const TerminalCase& t : kTerminals) {
    for (const ModeCase& m : kModes) {
      for (const Size s : {Size{25, 80}, Size{30, 100}, Size{20, 60}}) {
        SCOPED_TRACE(testing::Message()
                     << t.name << ", " << m.name << ", " << s.rows << "x" << s.cols);
        ExpectBlankRunsOfEveryAttribute(t.caps, m, s.rows, s.cols);
        if (HasFailure()) {
          return;
        }
      }
    }
  }
}

// After Invalidate the screen is cleared and painted again whatever it showed.
TEST(RendererEmulated, InvalidateRepaintsOverForeignOutput) {
  for (const TerminalCase& t : kTerminals) {
    SCOPED_TRACE(t.name);
    std::mt19937 random(11);
    const Page page = RandomPage(random);
    Renderer renderer(ColorMode::kTrueColor, t.caps);
    Terminal terminal(30, 90, t.caps);
    terminal.Feed(renderer.TakeSequence());
    terminal.Feed(renderer.Encode(page, false));
    terminal.Feed("\x1b[0m\x1b[?7h\x1b[2;3Hshell prompt $ \x1b[41mls\r\n\x1b[28;85Hxyz\x1b[5m");
    EXPECT_EQ(renderer.Encode(page, false), "");  // the renderer cannot know
    renderer.Invalidate();
    const std::string repaint = renderer.Encode(page, false);
    EXPECT_NE(repaint.find("\x1b[2J"), std::string::npos);
    terminal.Feed(repaint);
    ExpectShows(terminal.emulator(), page, ColorMode::kTrueColor, false);
  }
}

// --- What a full paint costs -------------------------------------------------------------
//
// A full paint (the first, the one after Invalidate, the one after a resize) must cost no more
// than a plain way of painting the page from a cleared screen, priced here from the colour
// rules on their own: the frame marks; after Invalidate the clear (CSI 0m CSI 2J); the page
// area erased to blank cells where the terminal can (one SGR from an unknown pen, CSI H,
// CSI n X on every row and CSI B between rows; with ech, and with bce unless the blank cell
// has the terminal's own colours: then the clear has made the blank cells already, at no
// cost); then every run of adjacent cells that are not the blank cell (every cell, where
// nothing made the blank cells) as one
// CSI r;c H and the cells' glyphs, with one SGR holding the fields that change wherever the
// look changes. The renderer can only do better (shorter moves, re-sent gaps, erased runs),
// so a page painted twice, a full page sent without the erase, or a repaint of every cell
// where a run would do all break the bound.

// Decimal digits of n >= 0.
size_t DigitCount(int n) {
  return std::to_string(n).size();
}

size_t Utf8Length(char32_t ch) {
  return ch < 0x80 ? 1 : ch < 0x800 ? 2 : ch < 0x10000 ? 3 : 4;
}

size_t ColourFieldBytes(int cga, ColorMode mode) {
  if (cga < 0 || mode != ColorMode::kTrueColor) {
    return 2;  // 39/49, 3x/9x, 4x
  }
  return 5 + DigitCount(kVga[cga][0]) + 1 + DigitCount(kVga[cga][1]) + 1 +
         DigitCount(kVga[cga][2]);  // 38;2;r;g;b
}

bool SamePen(const Expected& a, const Expected& b) {
  return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.underline == b.underline &&
         a.blink == b.blink && a.reverse == b.reverse;
}

// Bytes of one SGR from `from` (nullptr: unknown, so "0" first) to `to`, the fields that change.
size_t SgrBytes(const Expected* from, const Expected& to, ColorMode mode) {
  const Expected reset;
  const Expected& was = from == nullptr ? reset : *from;
  std::vector<size_t> fields;
  if (from == nullptr) {
    fields.push_back(1);
  }
  for (const auto& [before, now] : {std::pair{was.bold, to.bold},
                                    {was.underline, to.underline},
                                    {was.blink, to.blink},
                                    {was.reverse, to.reverse}}) {
    if (before != now) {
      fields.push_back(now ? 1 : 2);
    }
  }
  if (was.fg != to.fg) {
    fields.push_back(ColourFieldBytes(to.fg, mode));
  }
  if (was.bg != to.bg) {
    fields.push_back(ColourFieldBytes(to.bg, mode));
  }
  if (fields.empty()) {
    return 0;
  }
  size_t bytes = 3 + fields.size() - 1;
  for (const size_t field : fields) {
    bytes += field;
  }
  return bytes;
}

struct PaintBound {
  size_t bytes = 0;
  int cells = 0;  // cells sent as glyphs
};

// The plain paint of the page's rows x cols area described above (cleared: after Invalidate).
PaintBound PlainFullPaint(const Page& page, ColorMode mode, bool mono_adapter,
                          const TerminalCapabilities& caps, int rows, int cols, bool cleared) {
  rows = std::min(rows, textwin::pc::kRows);
  cols = std::min(cols, textwin::pc::kColumns);
  constexpr uint16_t kBlank = 0x0720;
  const Expected blank = ExpectedLook(kBlank, mode, mono_adapter);
  const bool plain = !blank.bold && !blank.underline && !blank.blink && !blank.reverse;
  const bool own_colours = blank.fg < 0 && blank.bg < 0;
  const bool made_by_the_clear = plain && own_colours;
  const bool erased = !made_by_the_clear && plain && caps.ech && caps.bce;
  const bool skip_blank_cells = made_by_the_clear || erased;
  PaintBound bound;
  bound.bytes = kBegin.size() + kEnd.size() + (cleared ? 8 : 0);
  bool pen_known = false;
  Expected pen;
  if (erased) {
    bound.bytes += SgrBytes(nullptr, blank, mode) + 3;
    bound.bytes +=
        static_cast<size_t>(rows) * (3 + DigitCount(cols)) + (static_cast<size_t>(rows) - 1) * 3;
    pen = blank;
    pen_known = true;
  }
  for (int row = 0; row < rows; ++row) {
    bool in_run = false;
    for (int col = 0; col < cols; ++col) {
      const uint16_t cell = page[row * textwin::pc::kColumns + col];
      if (skip_blank_cells && cell == kBlank) {
        in_run = false;
        continue;
      }
      if (!in_run) {
        bound.bytes += 4 + DigitCount(row + 1) + DigitCount(col + 1);
        in_run = true;
      }
      const Expected look = ExpectedLook(cell, mode, mono_adapter);
      if (!pen_known || !SamePen(pen, look)) {
        bound.bytes += SgrBytes(pen_known ? &pen : nullptr, look, mode);
        pen = look;
        pen_known = true;
      }
      bound.bytes += Utf8Length(look.ch);
      ++bound.cells;
    }
  }
  return bound;
}

// The message window of error 53 on the power-on screen, from its hand-made fixture.
Page MessageWindowPage() {
  const screen_fixture::Screen screen = screen_fixture::LoadNamed("config_missing.txt");
  Page page{};
  for (int i = 0; i < textwin::pc::kPageCells; ++i) {
    const std::optional<uint8_t> code =
        textwin::pc::UnicodeToCp437(screen.glyphs[static_cast<size_t>(i)]);
    EXPECT_TRUE(code.has_value()) << "cell " << i;
    page[static_cast<size_t>(i)] = Cell(code.value_or(' '), screen.attrs[static_cast<size_t>(i)]);
  }
  return page;
}

// Random pages, the blank page and a message window, in every colour mode and on terminals
// of several sizes: the first paint, the paint after Invalidate and the one after a resize.
TEST(RendererPaintCost, FullPaintsCostNoMoreThanAPlainPaint) {
  struct NamedPage {
    std::string name;
    Page page;
  };
  std::vector<NamedPage> pages = {{"blank", Filled(Cell(' ', 0x07))},
                                  {"message window", MessageWindowPage()}};
  std::mt19937 random(5);
  for (int n = 0; n < 6; ++n) {
    pages.push_back({"random " + std::to_string(n), RandomPage(random)});
  }
  struct Size {
    int rows, cols;
  };
  // Each size differs from the one before, so each resize repaints.
  const Size sizes[] = {{24, 79}, {30, 100}, {20, 60}, {25, 80}};
  for (const TerminalCase& t : kTerminals) {
    for (const ModeCase& m : kModes) {
      for (const NamedPage& p : pages) {
        SCOPED_TRACE(testing::Message() << t.name << ", " << m.name << ", " << p.name);
        Renderer renderer(m.mode, t.caps);
        const auto expect_within = [&](const std::string& paint, int rows, int cols, bool cleared) {
          const size_t sent = renderer.Encode(p.page, m.mono_adapter).size();
          const PaintBound bound =
              PlainFullPaint(p.page, m.mode, m.mono_adapter, t.caps, rows, cols, cleared);
          EXPECT_LE(sent, bound.bytes) << paint << ": " << bound.cells << " cells to send";
        };
        expect_within("first paint", textwin::pc::kRows, textwin::pc::kColumns, false);
        renderer.Invalidate();
        expect_within("after Invalidate", textwin::pc::kRows, textwin::pc::kColumns, true);
        for (const Size s : sizes) {
          renderer.SetTerminalSize(s.rows, s.cols);
          expect_within(
              "after a resize to " + std::to_string(s.rows) + "x" + std::to_string(s.cols), s.rows,
              s.cols, true);
        }
      }
    }
  }
}

// Exact figures for two fixed pages in 16 colours. The blank page: the marks (16), the blank
// pen (CSI 0;37;40m, 10; after the clear CSI 37;40m, 8), CSI H (3), CSI 80X on each of the 25
// rows (125) and CSI B between them (72): 226 bytes; after Invalidate 8 more for the clear and
// 2 fewer for the pen; on 24 x 79 one row and its CSI B fewer. The message window: the bytes
// the renderer sends today, some 8 % under the plain paint's 1,931. Without bce every blank is
// a space: the marks, CSI H, the pen, 2,000 spaces and CSI r H before each of rows 2-25 (8 x 4
// + 16 x 5): 2,141 bytes; after Invalidate 8 more and 2 fewer; on 24 x 79, 1,896 spaces. The
// message window without bce: the bytes sent today.
TEST(RendererPaintCost, FullPaintsOfFixedPages) {
  struct Case {
    const char* name;
    Page page;
    bool bce;
    size_t first, after_invalidate, after_resize_to_24x79;
  };
  const Case cases[] = {
      {"blank", Filled(Cell(' ', 0x07)), true, 226, 232, 224},
      {"message window", MessageWindowPage(), true, 1771, 1777, 1769},
      {"blank without bce", Filled(Cell(' ', 0x07)), false, 2141, 2147, 2038},
      {"message window without bce", MessageWindowPage(), false, 3002, 3008, 2899},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer renderer(ColorMode::kAnsi16, {.bce = c.bce, .ech = true, .colors = 256});
    EXPECT_EQ(renderer.Encode(c.page, false).size(), c.first);
    renderer.Invalidate();
    EXPECT_EQ(renderer.Encode(c.page, false).size(), c.after_invalidate);
    renderer.SetTerminalSize(24, 79);
    EXPECT_EQ(renderer.Encode(c.page, false).size(), c.after_resize_to_24x79);
  }
}

class RendererTest : public testing::Test {
 protected:
  // Paints base and returns what the next change sends, between the frame marks.
  std::string Change(const Page& base, const Page& next, ColorMode mode = ColorMode::kAnsi16,
                     bool mono_adapter = false, const TerminalCapabilities& caps = {}) {
    Renderer renderer(mode, caps);
    renderer.Encode(base, mono_adapter);
    return Body(renderer.Encode(next, mono_adapter));
  }
  const Page blank_ = Filled(Cell(' ', 0x07));
};

TEST_F(RendererTest, NothingChangedSendsNothing) {
  Renderer renderer(ColorMode::kAnsi16);
  EXPECT_FALSE(renderer.Encode(blank_, false).empty());
  EXPECT_EQ(renderer.Encode(blank_, false), "");
  renderer.SetTerminalSize(25, 80);  // the same size: no repaint
  EXPECT_EQ(renderer.Encode(blank_, false), "");
  Page outside = blank_;
  outside[24 * 80 + 79] = Cell('X', 0x4F);
  renderer.SetTerminalSize(24, 79);
  EXPECT_FALSE(renderer.Encode(blank_, false).empty());  // a new size repaints
  EXPECT_EQ(renderer.Encode(outside, false), "");        // a change outside sends nothing
}

TEST_F(RendererTest, RepaintsWhenTheAdapterChanges) {
  const Page text = Filled(Cell('A', 0x07));
  Renderer renderer(ColorMode::kAnsi16);
  renderer.Encode(text, false);
  const std::string mono = renderer.Encode(text, true);
  EXPECT_GE(Parse(mono).text.size(), size_t{textwin::pc::kPageCells});
}

// Cursor moves: none for the next cell, CSI n G within a row, CSI r;c H across rows, and
// re-sent unchanged cells where that is shorter.
TEST_F(RendererTest, CursorMoves) {
  struct Put {
    int row, col;
    char ch;
    uint8_t attr = 0x07;
  };
  struct Case {
    const char* what;
    std::vector<Put> before;  // painted first
    std::vector<Put> changes;
    std::string body;
  };
  const Case cases[] = {
      {"one cell", {}, {{4, 9, 'X'}}, "\x1b[5;10HX"},
      {"home", {}, {{0, 0, 'X'}}, "\x1b[HX"},
      {"first column", {}, {{6, 0, 'X'}}, "\x1b[7HX"},
      {"adjacent cells", {}, {{2, 4, 'A'}, {2, 5, 'B'}}, "\x1b[3;5HAB"},
      {"far in the row", {}, {{2, 4, 'A'}, {2, 39, 'B'}}, "\x1b[3;5HA\x1b[40GB"},
      {"short gap re-sent", {}, {{2, 4, 'A'}, {2, 7, 'B'}}, "\x1b[3;5HA  B"},
      {"gap as long as the move", {}, {{2, 4, 'A'}, {2, 9, 'B'}}, "\x1b[3;5HA    B"},
      {"gap longer than the move", {}, {{2, 4, 'A'}, {2, 10, 'B'}}, "\x1b[3;5HA\x1b[11GB"},
      {"gap of another colour",
       {{2, 5, 'Z', 0x1F}},
       {{2, 4, 'A'}, {2, 6, 'B'}},
       "\x1b[5G\x1b[37;40mA\x1b[7GB"},  // the cursor is still on the row
      {"gap of wide glyphs",
       {{2, 5, '\xCD'}, {2, 6, '\xCD'}},
       {{2, 4, 'A'}, {2, 7, 'B'}},
       "\x1b[5GA\x1b[8GB"},
      {"next row", {}, {{3, 7, 'A'}, {4, 7, 'B'}}, "\x1b[4;8HA\x1b[5;8HB"},
      {"past the last column",
       {},
       {{3, 78, 'A'}, {3, 79, 'B'}, {4, 0, 'C'}},
       "\x1b[4;79HAB\x1b[5HC"},
      {"last cell", {{0, 0, 'Y'}}, {{24, 79, 'Z'}}, "\x1b[25;80HZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Page before = blank_;
    for (const Put& p : c.before) {
      before[p.row * 80 + p.col] = Cell(static_cast<uint8_t>(p.ch), p.attr);
    }
    Renderer renderer(ColorMode::kAnsi16);
    renderer.Encode(blank_, false);
    renderer.Encode(before, false);
    Page next = before;
    for (const Put& p : c.changes) {
      next[p.row * 80 + p.col] = Cell(static_cast<uint8_t>(p.ch), p.attr);
    }
    EXPECT_EQ(Body(renderer.Encode(next, false)), c.body);
  }
}

// Only the colour fields that change are sent, in one SGR sequence.
TEST_F(RendererTest, ColourFieldsThatChange) {
  struct Case {
    ColorMode mode;
    bool mono_adapter;
    uint8_t from, to;
    std::string body;
  };
  const ColorMode k16 = ColorMode::kAnsi16;
  const ColorMode k24 = ColorMode::kTrueColor;
  const ColorMode kNo = ColorMode::kMonochrome;
  const Case cases[] = {
      {k16, false, 0x07, 0x07, "\x1b[HX"},
      {k16, false, 0x07, 0x0F, "\x1b[H\x1b[97mX"},
      {k16, false, 0x07, 0x08, "\x1b[H\x1b[90mX"},
      {k16, false, 0x07, 0x01, "\x1b[H\x1b[34mX"},  // blue
      {k16, false, 0x07, 0x04, "\x1b[H\x1b[31mX"},  // red
      {k16, false, 0x07, 0x03, "\x1b[H\x1b[36mX"},  // cyan
      {k16, false, 0x07, 0x06, "\x1b[H\x1b[33mX"},  // brown
      {k16, false, 0x07, 0x0C, "\x1b[H\x1b[91mX"},  // light red
      {k16, false, 0x07, 0x17, "\x1b[H\x1b[44mX"},
      {k16, false, 0x07, 0x47, "\x1b[H\x1b[41mX"},
      {k16, false, 0x07, 0x67, "\x1b[H\x1b[43mX"},
      {k16, false, 0x07, 0x87, "\x1b[H\x1b[5mX"},
      {k16, false, 0x87, 0x07, "\x1b[H\x1b[25mX"},
      {k16, false, 0xCF, 0x4F, "\x1b[H\x1b[25mX"},
      {k16, false, 0x1F, 0x4E, "\x1b[H\x1b[93;41mX"},
      {k24, false, 0x07, 0x06, "\x1b[H\x1b[38;2;170;85;0mX"},
      {k24, false, 0x07, 0x08, "\x1b[H\x1b[38;2;85;85;85mX"},
      {k24, false, 0x07, 0x97, "\x1b[H\x1b[5;48;2;0;0;170mX"},
      {k16, true, 0x07, 0x0F, "\x1b[H\x1b[1mX"},
      {k16, true, 0x07, 0x70, "\x1b[H\x1b[7mX"},
      {k16, true, 0x07, 0x01, "\x1b[H\x1b[4mX"},
      {k16, true, 0x07, 0x09, "\x1b[H\x1b[1;4mX"},
      {k16, true, 0x07, 0x87, "\x1b[H\x1b[5mX"},
      {k16, true, 0x07, 0x17, "\x1b[HX"},  // other attributes: normal
      {k16, true, 0x07, 0x00, "\x1b[H "},  // invisible
      {k16, true, 0x07, 0x88, "\x1b[H "},
      {k24, true, 0x70, 0x07, "\x1b[H\x1b[27mX"},
      {kNo, false, 0x07, 0x0F, "\x1b[H\x1b[1mX"},
      {kNo, false, 0x07, 0x70, "\x1b[H\x1b[7mX"},
      {kNo, false, 0x07, 0x1F, "\x1b[H\x1b[1mX"},  // white on blue: the text is lighter
      {kNo, false, 0x07, 0x71, "\x1b[H\x1b[7mX"},
      {kNo, false, 0x07, 0xCE, "\x1b[H\x1b[1;5mX"},
      {kNo, false, 0x07, 0x08, "\x1b[HX"},  // dark grey is not bright
      {kNo, false, 0x07, 0x00, "\x1b[H "},  // one colour: nothing shows
      {kNo, false, 0x07, 0x44, "\x1b[H\x1b[7m "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "mode " << static_cast<int>(c.mode) << " adapter " << c.mono_adapter << std::hex
                 << " 0x" << int{c.from} << " -> 0x" << int{c.to});
    // The last cell drawn in `from`, so that the first paint leaves that pen even where the
    // cleared screen already shows the blank cells.
    Page base = Filled(Cell(' ', c.from));
    base[textwin::pc::kPageCells - 1] = Cell('.', c.from);
    Page next = base;
    next[0] = Cell('X', c.to);
    EXPECT_EQ(Change(base, next, c.mode, c.mono_adapter), c.body);
  }
}

// A run of cells shares its colour: one SGR per change of colour.
TEST_F(RendererTest, OneColourChangePerChangeOfColour) {
  Page next = blank_;
  const uint8_t attrs[] = {0x1F, 0x1F, 0x1F, 0x1E, 0x1E, 0x1F, 0x07, 0x07};
  for (int i = 0; i < 8; ++i) {
    next[10 * 80 + 20 + i] = Cell('a', attrs[i]);
  }
  EXPECT_EQ(Change(blank_, next), "\x1b[11;21H\x1b[97;44maaa\x1b[93maa\x1b[97ma\x1b[37;40maa");
}

// A changed run of blanks in one colour: erased where that is shorter than sending it, with
// the move past it that the erase needs; never for a look an erase cannot give, never without
// ech, and without bce only in the terminal's own colours.
TEST_F(RendererTest, ErasesLongRunsOfBlanks) {
  struct Case {
    const char* what;
    int length;
    uint8_t attr;
    char after;  // the cell after the run: 0 unchanged
    std::string body;
    ColorMode mode = ColorMode::kAnsi16;
    TerminalCapabilities caps = {};
  };
  const TerminalCapabilities no_bce = {.bce = false, .ech = true, .colors = 256};
  const TerminalCapabilities no_ech = {.bce = true, .ech = false, .colors = 16};
  const TerminalCapabilities neither = {.bce = false, .ech = false, .colors = 256};
  const ColorMode kNo = ColorMode::kMonochrome;
  const std::string spaces(39, ' ');
  const Case cases[] = {
      {"long run", 39, 0x4C, 0, "\x1b[6;21H\x1b[91;41m\x1b[39X"},
      {"long run, then text", 39, 0x4C, 'A', "\x1b[6;21H\x1b[91;41m\x1b[39X\x1b[60GA"},
      {"short run", 8, 0x4C, 0, "\x1b[6;21H\x1b[91;41m        "},
      {"as long as the erase", 10, 0x4C, 'A', "\x1b[6;21H\x1b[91;41m          A"},
      {"blinking", 39, 0xCC, 0, "\x1b[6;21H\x1b[5;91;41m" + spaces},
      {"no bce", 39, 0x4C, 0, "\x1b[6;21H\x1b[91;41m" + spaces, ColorMode::kAnsi16, no_bce},
      {"no ech", 39, 0x4C, 0, "\x1b[6;21H\x1b[91;41m" + spaces, ColorMode::kAnsi16, no_ech},
      // Grey on blue without colour: a plain blank in the terminal's own colours.
      {"no bce, own colours", 39, 0x17, 0, "\x1b[6;21H\x1b[0m\x1b[39X", kNo, no_bce},
      {"no ech, own colours", 39, 0x17, 0, "\x1b[6;21H\x1b[0m" + spaces, kNo, neither},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Page next = blank_;
    for (int k = 0; k < c.length; ++k) {
      next[5 * 80 + 20 + k] = Cell(' ', c.attr);
    }
    if (c.after != 0) {
      next[5 * 80 + 20 + c.length] = Cell(static_cast<uint8_t>(c.after), c.attr);
    }
    EXPECT_EQ(Change(blank_, next, c.mode, false, c.caps), c.body);
  }
}

// ECH leaves the cursor at the start of the run: a run straight below it is one CSI B away,
// or CSI n B over unchanged rows.
TEST_F(RendererTest, RunsBelowAnEraseAreReachedDownward) {
  Page next = blank_;
  for (const int row : {5, 6, 9}) {
    for (int k = 0; k < 39; ++k) {
      next[row * 80 + 20 + k] = Cell(' ', 0x4C);
    }
  }
  EXPECT_EQ(Change(blank_, next), "\x1b[6;21H\x1b[91;41m\x1b[39X\x1b[B\x1b[39X\x1b[3B\x1b[39X");
}

TEST_F(RendererTest, FirstPaintSetsEveryField) {
  Renderer renderer(ColorMode::kAnsi16);
  const std::string body = Body(renderer.Encode(blank_, false));
  // The blank cells are erased in their colours, row by row, rather than sent.
  EXPECT_TRUE(body.starts_with("\x1b[0;37;40m\x1b[H\x1b[80X\x1b[B\x1b[80X"))
      << testing::PrintToString(body);
  EXPECT_EQ(body.find("\x1b[2J"), std::string::npos);  // the take sequence cleared already
}

// Blank cells in colour on a terminal without bce are sent as spaces, every one of them; where
// they have the terminal's own colours, the clear has made them already and nothing is sent.
TEST_F(RendererTest, FirstPaintWithoutBackColourErase) {
  const TerminalCapabilities no_bce = {.bce = false, .ech = true, .colors = 256};
  Renderer colour(ColorMode::kAnsi16, no_bce);
  const std::string body = Body(colour.Encode(blank_, false));
  EXPECT_TRUE(body.starts_with("\x1b[H\x1b[0;37;40m" + std::string(80, ' ') + "\x1b[2H"))
      << testing::PrintToString(body);
  EXPECT_EQ(Parse(body).text, std::string(textwin::pc::kPageCells, ' '));
  Renderer no_colour(ColorMode::kMonochrome, no_bce);
  EXPECT_EQ(no_colour.Encode(blank_, false), "");
  no_colour.Invalidate();
  EXPECT_EQ(Body(no_colour.Encode(blank_, false)), "\x1b[0m\x1b[2J");
}

TEST(Renderer, TakeAndReleaseSequences) {
  const Renderer renderer(ColorMode::kAnsi16);
  EXPECT_EQ(renderer.TakeSequence(), "\x1b[0m\x1b[2J\x1b[H\x1b[?25l\x1b[?7l");
  EXPECT_EQ(renderer.ReleaseSequence(26, 1), "\x1b[0m\x1b[?7h\x1b[?25h\x1b[26;1H");
  EXPECT_EQ(renderer.ReleaseSequence(0, -3), "\x1b[0m\x1b[?7h\x1b[?25h\x1b[1;1H");
}

// The colour mode from COLORTERM, NO_COLOR and the terminal's number of colours.
TEST(Renderer, ColorModeFromEnvironment) {
  struct Case {
    const char* colorterm;
    const char* no_color;
    int colors;
    ColorMode mode;
  };
  const ColorMode k16 = ColorMode::kAnsi16;
  const ColorMode k24 = ColorMode::kTrueColor;
  const ColorMode k8 = ColorMode::kAnsi8;
  const ColorMode kNo = ColorMode::kMonochrome;
  const Case cases[] = {
      {nullptr, nullptr, 16, k16},    {"truecolor", nullptr, 16, k24}, {"24bit", nullptr, 16, k24},
      {"yes", nullptr, 16, k16},      {"", nullptr, 16, k16},          {nullptr, "1", 16, kNo},
      {"truecolor", "1", 16, kNo},    {"truecolor", "", 16, k24},      {nullptr, "", 16, k16},
      {nullptr, nullptr, 256, k16},   {nullptr, nullptr, 8, k8},       {nullptr, nullptr, 15, k8},
      {"truecolor", nullptr, 8, k24}, {nullptr, "1", 8, kNo},          {nullptr, nullptr, 7, kNo},
      {nullptr, nullptr, 0, kNo},     {"truecolor", nullptr, 0, kNo},  {"24bit", "", 2, kNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.colorterm ? c.colorterm : "(unset)") << " / "
                 << (c.no_color ? c.no_color : "(unset)") << " / " << c.colors << " colours");
    EXPECT_EQ(ColorModeFromEnvironment(c.colorterm, c.no_color, c.colors), c.mode);
  }
}

}  // namespace
}  // namespace textwin::host
