/*
 * Each test drives the typed calls in textwin::typed and checks them against the exact routines of
 * the same name, or against a table of expected numbers and messages. Run restarts the modelled
 * machine and the library, makes the calls and returns what they left as an Outcome, and
 * Difference then names the first place where two Outcomes part. The machine and the library are
 * shared, process-wide state, so a typed run and its exact twin must each begin from a restart.
 * The refusal tests skip Run: they catch the exception, check its message, and confirm that the
 * page and the window count are as they were.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"
#include "pc/recording_host.h"
#include "support/window_page.h"
#include "window/window.h"

namespace {

using pc::HostEvent;
using textwin::Blink;
using textwin::Color;
using textwin::Explode;
using textwin::Frame;
using textwin::Library;
using textwin::Number;
using textwin::Shadow;
using textwin::TitlePosition;
using window_test::CurrentPage;
using window_test::Page;

// Also the value ColorAttr gives for yellow on blue: background 1 in the high nibble, foreground
// 14 in the low one.
constexpr int16_t kAttr = 0x1E;

// What a sequence of calls leaves: the page, the window table and the frame pauses.
struct Outcome {
  // The braces zero the cells, so an Outcome that has not been filled in still compares
  // predictably.
  Page page{};
  std::vector<textwin::WindowRecord> windows;
  // Two opens can end in the same picture after different animations. The number of pauses on the
  // way is what tells them apart.
  int frame_pauses = 0;
};

// Where two outcomes differ first, or "" when they agree.
std::string Difference(const Outcome& a, const Outcome& b) {
  // Cells run row by row, and the message gives 1-based positions as the library does: on 80
  // columns, index 81 is reported as (2, 2).
  for (int i = 0; i < pc::kPageCells; ++i) {
    if (a.page[i] != b.page[i]) {
      // The values are whole cells printed in decimal, with the attribute in the high byte: a
      // blank in attribute 0x1E reads as 7712.
      return "cell (" + std::to_string(i / pc::kColumns + 1) + ", " +
             std::to_string(i % pc::kColumns + 1) + "): " + std::to_string(a.page[i]) +
             " against " + std::to_string(b.page[i]);
    }
  }
  // This covers the number of open windows as well as each record, since vectors of different
  // length are unequal.
  if (a.windows != b.windows) {
    return "the window tables differ";
  }
  // Checked last, so a message about pauses means that the page and the window records already
  // agree.
  if (a.frame_pauses != b.frame_pauses) {
    return std::to_string(a.frame_pauses) + " frame pauses against " +
           std::to_string(b.frame_pauses);
  }
  return "";
}

// GoogleTest builds a new fixture for each test, but the machine and the library outlive it, so
// SetUp has to reset them.
class TypedTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }

  void Restart() {
    pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
    // Cleared after the power-on and the reset, so that a later count takes in only what the calls
    // under test cause.
    host_.Clear();
  }

  // Runs calls on a fresh machine and library.
  Outcome Run(const std::function<void()>& calls) {
    // Whatever was open before is lost here, so calls must open any window they need themselves.
    Restart();
    calls();
    Outcome outcome;
    outcome.page = CurrentPage();
    const textwin::LibraryState& lib = Library();
    // Open windows sit in entries 1 to WindowCount, and entry 0 is skipped. With two open, the
    // range [1, 3) is copied; with none, the vector is empty.
    outcome.windows.assign(lib.WindowTable.begin() + 1,
                           lib.WindowTable.begin() + 1 + lib.WindowCount);
    // The host was cleared by the restart above, so this is the count for these calls alone.
    outcome.frame_pauses = host_.Count(HostEvent::kFramePause);
    return outcome;
  }

  // Takes plain ints so that the tables can hold ordinary numbers, and narrows them without a
  // check: callers must pass values that fit int16_t. The largest frame number used, 511, does.
  // The attribute is fixed at kAttr, so the typed open it is compared with must use kAttr too.
  static void ExactOpen(int row, int col, int height, int width, int frame_style, int shadow,
                        int explode) {
    auto frame = static_cast<int16_t>(frame_style);
    textwin::WinOpen(static_cast<int16_t>(row), static_cast<int16_t>(col),
                     static_cast<int16_t>(height), static_cast<int16_t>(width), kAttr, frame,
                     static_cast<int16_t>(shadow), static_cast<int16_t>(explode));
  }

  pc::RecordingHost host_;
};

// Every name stands for the exact routines' number, and a typed open with a name draws what
// the exact open with that number draws.
TEST_F(TypedTest, FrameNamesDrawTheirStyles) {
  struct Case {
    Frame name;
    int number;
  };
  // A custom frame is numbered 256 plus its code page 437 code, which gives 256 to 511. U'▒' has
  // code 0xB1 (177), so both ways of asking for it come to 433.
  const Case cases[] = {
      {Frame::kNone, 0},
      {Frame::kSingle, 1},
      {Frame::kDouble, 2},
      {Frame::kDoubleSides, 3},
      {Frame::kDoubleEdges, 4},
      {Frame::kLightShade, 5},
      {Frame::kMediumShade, 6},
      {Frame::kDarkShade, 7},
      {Frame::kFullBlock, 8},
      {Frame::kHalfBlockTop, 9},
      {Frame::kHalfBlockEdges, 10},
      {Frame::kSingleEdgesOnly, 11},
      {Frame::kDoubleEdgesOnly, 12},
      {Frame::kSingleSidesOnly, 13},
      {Frame::kDoubleSidesOnly, 14},
      {Frame::kSingleArrowCorner, 15},
      {Frame::kDoubleArrowCorner, 16},
      {Frame::kCustom, 17},
      {textwin::CustomFrameCode(0xB1), 256 + 0xB1},
      {textwin::CustomFrameCode(0), 256},
      {textwin::CustomFrameCode(255), 511},
      {textwin::CustomFrame(U'▒'), 256 + 0xB1},
      {textwin::CustomFrame(U'*'), 256 + '*'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.number);
    // The number is checked on its own as well, so that a wrong mapping is reported as such and
    // not just as a differing picture.
    EXPECT_EQ(Number(c.name), c.number);
    // Shadow and explode are left to their defaults here while the exact call passes 0 and 0, so
    // this also holds the defaults to "none".
    const Outcome typed = Run([&] { textwin::typed::WinOpen(5, 10, 6, 20, kAttr, c.name); });
    // Uses the table's number, not Number(c.name): otherwise a wrong mapping would be wrong on
    // both sides and go unnoticed.
    const Outcome exact = Run([&] { ExactOpen(5, 10, 6, 20, c.number, 0, 0); });
    EXPECT_EQ(Difference(typed, exact), "");
  }
}

TEST_F(TypedTest, ShadowAndExplodeNamesDrawTheirNumbers) {
  struct Case {
    Shadow shadow;
    Explode explode;
    int shadow_number;
    int explode_number;
  };
  // The two lists are walked side by side: explode numbers 0 to 9 appear once each and shadow
  // numbers 0 to 4 twice, so ten rows cover every value without trying all fifty pairs.
  const Case cases[] = {
      {Shadow::kNone, Explode::kNone, 0, 0},
      {Shadow::kBelowLeft, Explode::kFromCenter, 1, 1},
      {Shadow::kBelowRight, Explode::kFromTopLeft, 2, 2},
      {Shadow::kAboveLeft, Explode::kFromTop, 3, 3},
      {Shadow::kAboveRight, Explode::kFromTopRight, 4, 4},
      {Shadow::kNone, Explode::kFromLeft, 0, 5},
      {Shadow::kBelowLeft, Explode::kFromRight, 1, 6},
      {Shadow::kBelowRight, Explode::kFromBottomLeft, 2, 7},
      {Shadow::kAboveLeft, Explode::kFromBottom, 3, 8},
      {Shadow::kAboveRight, Explode::kFromBottomRight, 4, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "shadow " << c.shadow_number << ", explode " << c.explode_number);
    EXPECT_EQ(Number(c.shadow), c.shadow_number);
    EXPECT_EQ(Number(c.explode), c.explode_number);
    const Outcome typed = Run(
        [&] { textwin::typed::WinOpen(6, 12, 7, 30, kAttr, Frame::kDouble, c.shadow, c.explode); });
    // The literal 2 is the number of Frame::kDouble and has to change with the frame in the typed
    // call.
    const Outcome exact =
        Run([&] { ExactOpen(6, 12, 7, 30, 2, c.shadow_number, c.explode_number); });
    EXPECT_EQ(Difference(typed, exact), "");
  }
}

TEST_F(TypedTest, TitlePositionNamesWriteWhereTheirNumbersDo) {
  struct Case {
    TitlePosition name;
    int number;
  };
  const Case cases[] = {
      {TitlePosition::kTopLeft, 1},      {TitlePosition::kTopCenter, 2},
      {TitlePosition::kTopRight, 3},     {TitlePosition::kBottomLeft, 4},
      {TitlePosition::kBottomCenter, 5}, {TitlePosition::kBottomRight, 6},
      {TitlePosition::kLeftSide, 7},     {TitlePosition::kRightSide, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.number);
    EXPECT_EQ(Number(c.name), c.number);
    // Both sides open the window through the exact routine, so a difference can come only from the
    // title call. At 12 rows the window is tall enough for the 7 characters of the title to run
    // down a side.
    const Outcome typed = Run([&] {
      ExactOpen(4, 10, 12, 30, 1, 0, 0);
      textwin::typed::WinTitle(c.name, " Title ");
    });
    const Outcome exact = Run([&] {
      ExactOpen(4, 10, 12, 30, 1, 0, 0);
      textwin::WinTitle(static_cast<int16_t>(c.number), " Title ");
    });
    EXPECT_EQ(Difference(typed, exact), "");
  }
}

TEST_F(TypedTest, ColoursMakeTheExactAttributes) {
  struct Case {
    Color fg;
    Color bg;
    Blink blink;
    int attr;
  };
  // The background goes into bits 4 to 6 and blink into bit 7: white on red with blink is 0x80 +
  // 0x40 + 0x0F = 0xCF. Dark gray on black without blink is the exception, giving 0x07 and not
  // 0x08; with blink it keeps its 8 and gives 0x88.
  const Case cases[] = {
      {Color::kBlack, Color::kBlack, Blink::kOff, 0x00},
      {Color::kYellow, Color::kBlue, Blink::kOff, 0x1E},
      {Color::kWhite, Color::kRed, Blink::kOn, 0xCF},
      {Color::kBlack, Color::kLightGray, Blink::kOff, 0x70},
      {Color::kLightGray, Color::kBlack, Blink::kOff, 0x07},
      {Color::kDarkGray, Color::kBlack, Blink::kOff, 0x07},  // as the exact routine gives it
      {Color::kDarkGray, Color::kBlack, Blink::kOn, 0x88},
      {Color::kLightCyan, Color::kMagenta, Blink::kOff, 0x5B},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fg " << Number(c.fg) << " bg " << Number(c.bg) << " blink "
                                    << Number(c.blink));
    EXPECT_EQ(textwin::typed::ColorAttr(c.fg, c.bg, c.blink), c.attr);
  }
  // Listed in numeric order, because the loop below takes the index as the expected number.
  const Color names[] = {
      Color::kBlack,    Color::kBlue,         Color::kGreen,      Color::kCyan,
      Color::kRed,      Color::kMagenta,      Color::kBrown,      Color::kLightGray,
      Color::kDarkGray, Color::kLightBlue,    Color::kLightGreen, Color::kLightCyan,
      Color::kLightRed, Color::kLightMagenta, Color::kYellow,     Color::kWhite};
  for (int number = 0; number < 16; ++number) {
    EXPECT_EQ(Number(names[number]), number);
  }
  // The numbers by value, literals included.
  EXPECT_EQ(textwin::typed::ColorAttr(15, 1), 0x1F);
  // By number, a foreground of 16 to 31 carries blink: 31 is 15 plus blink, so on background 7 it
  // gives 0x80 + 0x70 + 0x0F = 0xFF.
  EXPECT_EQ(textwin::typed::ColorAttr(31, 7), 0xFF);
  // The dark gray exception holds for the overload that takes numbers too.
  EXPECT_EQ(textwin::typed::ColorAttr(8, 0), 0x07);
}

// A call that must be refused: the exception's type and message, and nothing drawn or
// pushed.
struct Refusal {
  std::string what;
  std::function<void()> call;
  // Most tests compare this with only the start of the exception's text, so an entry may stop
  // before details such as the permitted range. The check for text calls with no window open
  // compares it whole.
  std::string message;
};

TEST_F(TypedTest, BadArgumentsAreRefusedByName) {
  using textwin::typed::ColorAttr;
  using textwin::typed::WinOpen;
  using textwin::typed::WinOpenCentered;
  // The values lie just past each limit. Row -2 with height 3 covers rows -2 to 0 and column -19
  // with width 20 covers columns -19 to 0, so neither reaches row or column 1. Dark gray is a
  // valid foreground but, as 8, is refused as a background. Frames 18 and 512 are the first
  // numbers after the named styles and after the custom range.
  const Refusal cases[] = {
      {"fg 16", [] { ColorAttr(static_cast<Color>(16), Color::kBlack); },
       "textwin::typed::ColorAttr: fg 16 is out of range"},
      {"bg 8", [] { ColorAttr(Color::kWhite, Color::kDarkGray); },
       "textwin::typed::ColorAttr: bg 8 is out of range"},
      {"blink 2", [] { ColorAttr(Color::kWhite, Color::kBlack, static_cast<Blink>(2)); },
       "textwin::typed::ColorAttr: blink 2 is out of range"},
      {"fg 32", [] { ColorAttr(32, 0); }, "textwin::typed::ColorAttr: fg 32 is out of range"},
      {"fg -1", [] { ColorAttr(-1, 0); }, "textwin::typed::ColorAttr: fg -1 is out of range"},
      {"bg 8 by number", [] { ColorAttr(7, 8); },
       "textwin::typed::ColorAttr: bg 8 is out of range"},
      {"below the page", [] { WinOpen(26, 10, 3, 20, kAttr, Frame::kSingle); },
       "textwin::typed::WinOpen: row 26 puts the window wholly below the page"},
      {"above the page", [] { WinOpen(-2, 10, 3, 20, kAttr, Frame::kSingle); },
       "textwin::typed::WinOpen: row -2 with height 3 puts the window wholly above the page"},
      {"right of the page", [] { WinOpen(5, 81, 3, 20, kAttr, Frame::kSingle); },
       "textwin::typed::WinOpen: col 81 puts the window wholly right of the page"},
      {"left of the page", [] { WinOpen(5, -19, 3, 20, kAttr, Frame::kSingle); },
       "textwin::typed::WinOpen: col -19 with width 20 puts the window wholly left of the page"},
      {"height 0", [] { WinOpen(5, 10, 0, 20, kAttr, Frame::kSingle); },
       "textwin::typed::WinOpen: height 0 is out of range (1-25 rows)"},
      {"height 26", [] { WinOpen(1, 10, 26, 20, kAttr, Frame::kSingle); },
       "textwin::typed::WinOpen: height 26 is out of range (1-25 rows)"},
      {"width 0", [] { WinOpen(5, 10, 3, 0, kAttr, Frame::kSingle); },
       "textwin::typed::WinOpen: width 0 is out of range (1-80 columns)"},
      {"width 81", [] { WinOpen(5, 1, 3, 81, kAttr, Frame::kSingle); },
       "textwin::typed::WinOpen: width 81 is out of range (1-80 columns)"},
      {"attr 256", [] { WinOpen(5, 10, 3, 20, 256, Frame::kSingle); },
       "textwin::typed::WinOpen: attr 256 is out of range"},
      {"attr -1", [] { WinOpen(5, 10, 3, 20, -1, Frame::kSingle); },
       "textwin::typed::WinOpen: attr -1 is out of range"},
      {"frame 18", [] { WinOpen(5, 10, 3, 20, kAttr, static_cast<Frame>(18)); },
       "textwin::typed::WinOpen: frame 18 is not a frame style"},
      {"frame -1", [] { WinOpen(5, 10, 3, 20, kAttr, static_cast<Frame>(-1)); },
       "textwin::typed::WinOpen: frame -1 is not a frame style"},
      {"frame 512", [] { WinOpen(5, 10, 3, 20, kAttr, static_cast<Frame>(512)); },
       "textwin::typed::WinOpen: frame 512 is not a frame style"},
      {"shadow 5", [] { WinOpen(5, 10, 3, 20, kAttr, Frame::kSingle, static_cast<Shadow>(5)); },
       "textwin::typed::WinOpen: shadow 5 is out of range"},
      {"explode 10",
       [] {
         WinOpen(5, 10, 3, 20, kAttr, Frame::kSingle, Shadow::kNone, static_cast<Explode>(10));
       },
       "textwin::typed::WinOpen: explode 10 is out of range"},
      {"centred height 0", [] { WinOpenCentered(0, 20, kAttr, Frame::kSingle); },
       "textwin::typed::WinOpenCentered: height 0 is out of range"},
      {"centred width 81", [] { WinOpenCentered(3, 81, kAttr, Frame::kSingle); },
       "textwin::typed::WinOpenCentered: width 81 is out of range"},
      {"no code page 437 code", [] { textwin::CustomFrame(U'€'); },
       "textwin::CustomFrame: character U+20AC has no code page 437 code"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts afresh, so a window wrongly left by one does not upset the count in the
    // next.
    Restart();
    const Page before = CurrentPage();
    try {
      c.call();
      // This records the failure without throwing, so the checks on the window count and the page
      // below still run.
      ADD_FAILURE() << "not refused";
    } catch (const std::invalid_argument& e) {
      // substr clamps at the end of the text, so a message shorter than expected shows up as a
      // mismatch and does not throw.
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
    }
    EXPECT_EQ(Library().WindowCount, 0);
    EXPECT_TRUE(CurrentPage() == before) << "drawn before the refusal";
  }
}

// Windows with at least one cell on the page where they are asked for are opened, and placed
// as the exact routine places them.
TEST_F(TypedTest, WindowsPartlyOnThePageAreOpened) {
  struct Case {
    int row, col, height, width;
  };
  // These are the last accepted neighbours of the refused positions: row -1 with height 3 still
  // covers row 1, and column -18 with width 20 still covers column 1. The final case fills the
  // page exactly.
  const Case cases[] = {
      {25, 10, 1, 20}, {-1, 10, 3, 20}, {5, 80, 3, 1}, {5, -18, 3, 20}, {1, 1, 25, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col << " height " << c.height
                                    << " width " << c.width);
    const Outcome typed = Run(
        [&] { textwin::typed::WinOpen(c.row, c.col, c.height, c.width, kAttr, Frame::kSingle); });
    // The expected position is not spelled out: the exact routine decides where such a window ends
    // up, and the typed call has to agree.
    const Outcome exact = Run([&] { ExactOpen(c.row, c.col, c.height, c.width, 1, 0, 0); });
    EXPECT_EQ(Difference(typed, exact), "");
    // Without this, two runs that both opened nothing would count as agreement.
    EXPECT_EQ(typed.windows.size(), 1U);
  }
}

TEST_F(TypedTest, CenteredOpenPlacesTheWindowInTheMiddle) {
  struct Case {
    int height, width;
    Shadow shadow;
    int row, col;  // where the window lands
  };
  // The start is halfway at (25 - height) / 2 + 1 and (80 - width) / 2 + 1. Height 4 gives 11.5
  // and goes up to 12, while width 41 gives 20.5 and goes down to 20. The last case shows that a
  // shadow does not shift the window: height 9 gives row 9 as it would without one.
  const Case cases[] = {
      {3, 40, Shadow::kNone, 12, 21},  // 11 rows above and below, 20 columns each side
      {4, 41, Shadow::kNone, 12, 20},  // halfway starts 11.5 and 20.5 go to the even row/col
      {10, 20, Shadow::kNone, 8, 31},  // halfway 8.5: 7 rows above, 8 below
      {1, 1, Shadow::kNone, 13, 40},   // halfway 40.5: column 40
      {24, 79, Shadow::kNone, 2, 2},   // halfway 1.5 both ways: row 2, column 2
      {25, 80, Shadow::kNone, 1, 1},   // the whole page
      {9, 40, Shadow::kBelowLeft, 9, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.height << " x " << c.width << " shadow " << Number(c.shadow));
    Restart();
    textwin::typed::WinOpenCentered(c.height, c.width, kAttr, Frame::kDouble, c.shadow);
    // An assertion that ends the test, because entry 1 describes this window only if the open
    // succeeded.
    ASSERT_EQ(Library().WindowCount, 1);
    // A reference into the live library, good only until the restart at the top of the next round.
    const textwin::WindowRecord& w = Library().WindowTable[1];
    EXPECT_EQ(w.Row, c.row);
    EXPECT_EQ(w.Col, c.col);
    EXPECT_EQ(w.Height, c.height);
    EXPECT_EQ(w.Width, c.width);
  }
}

TEST_F(TypedTest, NothingRunsBeforeASession) {
  // No window is open either when WinPrint and WinTitle are called, so their messages also show
  // that the session is checked before the window.
  const Refusal cases[] = {
      {"WinOpen", [] { textwin::typed::WinOpen(5, 10, 3, 20, kAttr, Frame::kSingle); },
       "textwin::typed::WinOpen: no session has started"},
      {"WinOpenCentered", [] { textwin::typed::WinOpenCentered(3, 20, kAttr, Frame::kSingle); },
       "textwin::typed::WinOpenCentered: no session has started"},
      {"WinPrint", [] { textwin::typed::WinPrint(1, 1, kAttr, "x"); },
       "textwin::typed::WinPrint: no session has started"},
      {"WinTitle", [] { textwin::typed::WinTitle(TitlePosition::kTopLeft, "x"); },
       "textwin::typed::WinTitle: no session has started"},
  };
  // With no host attached, the typed calls take it that no session has started. This comes after
  // SetUp, whose restart runs with the host in place.
  pc::TheMachine().Attach(nullptr);
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "not refused";
    } catch (const std::logic_error& e) {
      // std::invalid_argument derives from std::logic_error and would be caught here as well, so
      // it is the text that tells a missing session from a bad argument.
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
    }
    EXPECT_EQ(Library().WindowCount, 0);
  }
  // Puts the fixture's host back, so that the machine is as SetUp left it when the fixture is torn
  // down.
  pc::TheMachine().Attach(&host_);
}

TEST_F(TypedTest, TextNeedsAnOpenWindowAndAValidPosition) {
  const Refusal cases[] = {
      {"WinPrint", [] { textwin::typed::WinPrint(1, 1, kAttr, "x"); },
       "textwin::typed::WinPrint: no window is open"},
      {"WinPrintText", [] { textwin::typed::WinPrintText(1, 1, "x"); },
       "textwin::typed::WinPrintText: no window is open"},
      {"WinCenter", [] { textwin::typed::WinCenter(1, "x"); },
       "textwin::typed::WinCenter: no window is open"},
      {"WinCenterColor", [] { textwin::typed::WinCenterColor(1, kAttr, "x"); },
       "textwin::typed::WinCenterColor: no window is open"},
      {"WinTitle", [] { textwin::typed::WinTitle(TitlePosition::kTopCenter, "x"); },
       "textwin::typed::WinTitle: no window is open"},
  };
  // No restart is needed between cases: SetUp leaves no window open, and a refused call opens
  // none.
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    const Page before = CurrentPage();
    EXPECT_THROW(
        {
          try {
            c.call();
          } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            // Rethrown so that the outer EXPECT_THROW sees the exception; the inner handler is
            // there only to read its text.
            throw;
          }
        },
        std::logic_error);
    EXPECT_TRUE(CurrentPage() == before);
  }

  // With a window open, the calls below get past the "no window is open" check and reach the
  // checks on their arguments.
  ExactOpen(5, 10, 8, 30, 1, 0, 0);
  // Row 70000 does not fit int16_t and would wrap to 4464 if narrowed, so the message has to quote
  // the number as it was passed. Positions 0 and 9 lie on either side of the valid 1 to 8.
  const Refusal bad[] = {
      {"row", [] { textwin::typed::WinPrintText(70000, 1, "x"); },
       "textwin::typed::WinPrintText: row 70000 is out of range"},
      {"attr", [] { textwin::typed::WinCenterColor(1, 300, "x"); },
       "textwin::typed::WinCenterColor: attr 300 is out of range"},
      {"position 9", [] { textwin::typed::WinTitle(static_cast<TitlePosition>(9), "x"); },
       "textwin::typed::WinTitle: position 9 is out of range"},
      {"position 0", [] { textwin::typed::WinTitle(static_cast<TitlePosition>(0), "x"); },
       "textwin::typed::WinTitle: position 0 is out of range"},
  };
  for (const Refusal& c : bad) {
    SCOPED_TRACE(c.what);
    // Taken with the window already drawn, so the comparison also shows that the refused call left
    // its contents alone.
    const Page before = CurrentPage();
    try {
      c.call();
      ADD_FAILURE() << "not refused";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
    }
    EXPECT_TRUE(CurrentPage() == before);
  }
}

// The text operations write UTF-8 as the exact ones write its code page 437 bytes: centring
// and right-aligned titles count characters, not bytes.
TEST_F(TypedTest, Utf8TextIsWrittenAsItsCodes) {
  struct Case {
    std::string what;
    std::function<void()> typed;
    std::function<void()> exact;
  };
  // "Grüß dich" is 9 characters but 11 bytes, so centring by bytes would start it one column too
  // far left; "½ Ü" is 3 characters in 5 bytes and would end two columns short of the right. A
  // character without a code becomes '?', and so does each broken sequence: the lone lead byte
  // before z gives one, and the cut-off pair at the end gives one more. In the exact strings a hex
  // escape takes in every hex digit after it, so what follows one must not be such a digit.
  const Case cases[] = {
      {"WinPrint", [] { textwin::typed::WinPrint(1, 2, 0x4F, "café €"); },
       [] { textwin::WinPrint(1, 2, 0x4F, "caf\x82 ?"); }},
      {"WinPrintText", [] { textwin::typed::WinPrintText(2, 2, "┌─┐ Grüß"); },
       [] { textwin::WinPrintText(2, 2, "\xDA\xC4\xBF Gr\x81\xE1"); }},
      {"WinCenter", [] { textwin::typed::WinCenter(3, "Grüß dich"); },
       [] { textwin::WinCenter(3, "Gr\x81\xE1 dich"); }},
      {"WinCenterColor", [] { textwin::typed::WinCenterColor(4, 0x70, "«ñ»"); },
       [] { textwin::WinCenterColor(4, 0x70, "\xAE\xA4\xAF"); }},
      {"WinTitle top right", [] { textwin::typed::WinTitle(TitlePosition::kTopRight, "½ Ü"); },
       [] { textwin::WinTitle(3, "\xAB \x9A"); }},
      {"WinTitle right side", [] { textwin::typed::WinTitle(TitlePosition::kRightSide, "äöü"); },
       [] { textwin::WinTitle(8, "\x84\x94\x81"); }},
      {"malformed", [] { textwin::typed::WinPrintText(5, 2, "a\xC3z\xE2\x82"); },
       [] { textwin::WinPrintText(5, 2, "a?z?"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome typed = Run([&] {
      // Opened inside the run, since Run's restart would discard a window opened before it. Both
      // sides use the same exact open, which leaves the text call as the only difference.
      ExactOpen(5, 10, 8, 30, 1, 0, 0);
      c.typed();
    });
    const Outcome exact = Run([&] {
      ExactOpen(5, 10, 8, 30, 1, 0, 0);
      c.exact();
    });
    EXPECT_EQ(Difference(typed, exact), "");
  }
}

}  // namespace
