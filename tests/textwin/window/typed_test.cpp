/*
 * Holds the typed window and screen calls against the exact ones. Run restarts machine and
 * library, makes the calls and takes an Outcome; Difference then compares the typed run with the
 * exact run. The refusal tests expect an exception with a given message and an unchanged page:
 * std::invalid_argument for bad arguments, std::logic_error for a missing session or window, and
 * LibraryError where the exact call would end the program. The last tests fill the save area up to
 * its end, and some rules on argument types are checked at compile time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/window_page.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"
#include "textwin/window/window.h"

namespace {

using textwin::Blink;
using textwin::Color;
using textwin::Explode;
using textwin::Frame;
using textwin::Library;
using textwin::Number;
using textwin::Shadow;
using textwin::TitlePosition;
using textwin::pc::HostEvent;
using window_test::CurrentPage;
using window_test::Page;

// Yellow on blue, as the colour test below works it out. It differs from the blank page's 0x07, so
// a drawn cell shows by its attribute even where its character is a space.
constexpr int16_t kAttr = 0x1E;

// What a sequence of calls leaves: the page, the window table and the frame pauses.
struct Outcome {
  // The cells as they stand after the last call; whatever was drawn and overwritten on the way is
  // not in here.
  Page page{};
  // The open windows from the bottom of the stack to the top, without entry 0, which is no window.
  std::vector<textwin::WindowRecord> windows;
  // Two runs can end with the same page and still have got there in a different number of steps.
  // The pauses asked of the host tell them apart.
  int frame_pauses = 0;
};

// Where two outcomes differ first, or "" when they agree.
std::string Difference(const Outcome& a, const Outcome& b) {
  // Looks at the page first, then the tables, then the pauses, and reports the first thing that
  // differs. The text goes straight into EXPECT_EQ against "", so a failure says where to look.
  // Cells are named by 1-based row and column: index 165 is 165 / 80 + 1 = 3 and 165 % 80 + 1 = 6,
  // cell (3, 6).
  for (int i = 0; i < textwin::pc::kPageCells; ++i) {
    if (a.page[i] != b.page[i]) {
      return "cell (" + std::to_string(i / textwin::pc::kColumns + 1) + ", " +
             std::to_string(i % textwin::pc::kColumns + 1) + "): " + std::to_string(a.page[i]) +
             " against " + std::to_string(b.page[i]);
    }
  }
  if (a.windows != b.windows) {
    return "the window tables differ";
  }
  if (a.frame_pauses != b.frame_pauses) {
    return std::to_string(a.frame_pauses) + " frame pauses against " +
           std::to_string(b.frame_pauses);
  }
  return "";
}

// Keeps one recording host for the whole test and offers Restart, so that a test can compare many
// runs that all begin from the same state.
class TypedTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }

  // The host's records are cleared last, so nothing that the power-on or the reset might add is
  // counted for the calls that follow.
  void Restart() {
    textwin::pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
    host_.Clear();
  }

  // Runs calls on a fresh machine and library.
  Outcome Run(const std::function<void()>& calls) {
    // Two runs can be compared because each begins here from the same blank state. Calls that need
    // a window must therefore open it inside the function they pass; one opened before Run is
    // lost.
    Restart();
    calls();
    Outcome outcome;
    outcome.page = CurrentPage();
    const textwin::LibraryState& lib = Library();
    // Entry 0 is skipped and WindowCount entries are copied. With no window open both ends of the
    // range are equal and the list is empty.
    outcome.windows.assign(lib.WindowTable.begin() + 1,
                           lib.WindowTable.begin() + 1 + lib.WindowCount);
    // Restart cleared the records, so this counts the pauses of these calls alone.
    outcome.frame_pauses = host_.Count(HostEvent::kFramePause);
    return outcome;
  }

  // Takes plain ints and narrows them here, so the cases can be written as simple numbers. The
  // attribute is always kAttr, and a typed open to be compared with this one must use it too.
  static void ExactOpen(int row, int col, int height, int width, int frame_style, int shadow,
                        int explode) {
    // The exact open takes the frame by reference and may change it, so it gets a local variable
    // and the caller's number stays as it was.
    auto frame = static_cast<int16_t>(frame_style);
    textwin::WinOpen(static_cast<int16_t>(row), static_cast<int16_t>(col),
                     static_cast<int16_t>(height), static_cast<int16_t>(width), kAttr, frame,
                     static_cast<int16_t>(shadow), static_cast<int16_t>(explode));
  }

  textwin::pc::RecordingHost host_;
};

// Every name stands for the exact routines' number, and a typed open with a name draws what
// the exact open with that number draws.
TEST_F(TypedTest, FrameNamesDrawTheirStyles) {
  // Each name is checked twice, by its number and by what it draws. Styles 0 to 17 have plain
  // numbers; a custom character's code is added to 256, so 0xB1 becomes 256 + 177 = 433.
  // CustomFrame starts from the character and must reach the same number, as '▒' has code 0xB1.
  struct Case {
    Frame name;
    int number;
  };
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
    EXPECT_EQ(Number(c.name), c.number);
    // No shadow or explode is given here, so the typed defaults must match the zeros passed to the
    // exact open below.
    const Outcome typed = Run([&] { textwin::typed::WinOpen(5, 10, 6, 20, kAttr, c.name); });
    const Outcome exact = Run([&] { ExactOpen(5, 10, 6, 20, c.number, 0, 0); });
    EXPECT_EQ(Difference(typed, exact), "");
  }
}

TEST_F(TypedTest, ShadowAndExplodeNamesDrawTheirNumbers) {
  // The ten cases use each explode number from 0 to 9 once and each shadow from 0 to 4 twice. They
  // are pairs, not all fifty combinations, so a new name needs a row of its own.
  struct Case {
    Shadow shadow;
    Explode explode;
    int shadow_number;
    int explode_number;
  };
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
    const Outcome exact =
        Run([&] { ExactOpen(6, 12, 7, 30, 2, c.shadow_number, c.explode_number); });
    // The pause count matters most here, as an explode is a matter of steps and the page shows
    // just the last one.
    EXPECT_EQ(Difference(typed, exact), "");
  }
}

TEST_F(TypedTest, TitlePositionNamesWriteWhereTheirNumbersDo) {
  // The names start at 1, not 0. Both runs open the same window through the exact call, so
  // whatever differs afterwards comes from the title.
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
  // The attribute is 128 for blink plus 16 times the background plus the foreground: white 15 on
  // red 4 with blink is 128 + 64 + 15 = 0xCF. Dark grey on black without blink is the exception
  // and gives 0x07 instead of 0x08; with blink the sum holds again, 0x88.
  struct Case {
    Color fg;
    Color bg;
    Blink blink;
    int attr;
  };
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
  const Color names[] = {
      Color::kBlack,    Color::kBlue,         Color::kGreen,      Color::kCyan,
      Color::kRed,      Color::kMagenta,      Color::kBrown,      Color::kLightGray,
      Color::kDarkGray, Color::kLightBlue,    Color::kLightGreen, Color::kLightCyan,
      Color::kLightRed, Color::kLightMagenta, Color::kYellow,     Color::kWhite};
  // The array is in number order, so its index is the number each name must have.
  for (int number = 0; number < 16; ++number) {
    EXPECT_EQ(Number(names[number]), number);
  }
  // The numbers by value, literals included.
  EXPECT_EQ(textwin::typed::ColorAttr(15, 1), 0x1F);
  // By number the foreground may go up to 31, where the part above 15 is the blink bit: 31 on 7 is
  // 0x80 + 0x70 + 0x0F = 0xFF. By name the limit is 15, and blink is an argument of its own.
  EXPECT_EQ(textwin::typed::ColorAttr(31, 7), 0xFF);
  EXPECT_EQ(textwin::typed::ColorAttr(8, 0), 0x07);
}

// A call that must be refused: the exception's type and message, and nothing drawn or
// pushed.
struct Refusal {
  // A short label that names the case in a failure's trace.
  std::string what;
  // The call that must throw. It runs later, inside the test's try block, and not while the table
  // is built.
  std::function<void()> call;
  // The start of the expected text or all of it, depending on the test: most compare a prefix, so
  // that the message may go on with details.
  std::string message;
};

TEST_F(TypedTest, BadArgumentsAreRefusedByName) {
  using textwin::typed::ColorAttr;
  using textwin::typed::WinOpen;
  using textwin::typed::WinOpenCentered;
  // The placement cases are the first ones wholly off the page on each side. Row -2 with height 3
  // ends on row -2 + 3 - 1 = 0, just above row 1, and column -19 with width 20 ends in column 0. A
  // background stops at 7, because the bit above it means blink. Frame numbers are valid from 0 to
  // 17 and from 256 to 511, so 18, -1 and 512 are the nearest ones outside.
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
      {"no code page 437 code", [] { textwin::typed::CustomFrame(U'€'); },
       "textwin::typed::CustomFrame: character U+20AC has no code page 437 code"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting afresh keeps a case that was wrongly accepted from leaving its window open for the
    // next one.
    Restart();
    const Page before = CurrentPage();
    try {
      c.call();
      // Reached when the call returned normally. An exception of another type is not caught here
      // and fails the test too, ending the remaining cases.
      ADD_FAILURE() << "not refused";
    } catch (const std::invalid_argument& e) {
      // Cuts the real message to the expected length before comparing, and prints it whole on
      // failure.
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
    }
    EXPECT_EQ(Library().WindowCount, 0);
    EXPECT_TRUE(CurrentPage() == before) << "drawn before the refusal";
  }
}

// Windows with at least one cell on the page where they are asked for are opened, and placed
// as the exact routine places them.
TEST_F(TypedTest, WindowsPartlyOnThePageAreOpened) {
  // Each of the first four cases is one step inside a refused one above: row 25 instead of 26, -1
  // instead of -2, column 80 instead of 81, -18 instead of -19. A window at row -1 with height 3
  // still has its last row on row 1.
  struct Case {
    int row, col, height, width;
  };
  const Case cases[] = {
      {25, 10, 1, 20}, {-1, 10, 3, 20}, {5, 80, 3, 1}, {5, -18, 3, 20}, {1, 1, 25, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col << " height " << c.height
                                    << " width " << c.width);
    const Outcome typed = Run(
        [&] { textwin::typed::WinOpen(c.row, c.col, c.height, c.width, kAttr, Frame::kSingle); });
    // The exact open moves such a window onto the page, so equal outcomes mean that the typed open
    // passes the position on as given and does not adjust it itself.
    const Outcome exact = Run([&] { ExactOpen(c.row, c.col, c.height, c.width, 1, 0, 0); });
    EXPECT_EQ(Difference(typed, exact), "");
    // Two runs that both opened nothing would agree as well, so the window has to be there.
    EXPECT_EQ(typed.windows.size(), 1U);
  }
}

TEST_F(TypedTest, CenteredOpenPlacesTheWindowInTheMiddle) {
  // The halfway start is 1 + (25 - height) / 2 for the row and 1 + (80 - width) / 2 for the
  // column, with a half going to the even number: height 4 gives 11.5 and so 12, width 41 gives
  // 20.5 and so 20. The shadow is not counted in: 9 x 40 lands on 1 + 16 / 2 = 9 and 1 + 40 / 2 =
  // 21 with one.
  struct Case {
    int height, width;
    Shadow shadow;
    int row, col;  // where the window lands
  };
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
    // The record below means something only if one window is open, so the test ends here if not.
    ASSERT_EQ(Library().WindowCount, 1);
    const textwin::WindowRecord& w = Library().WindowTable[1];
    EXPECT_EQ(w.Row, c.row);
    EXPECT_EQ(w.Col, c.col);
    EXPECT_EQ(w.Height, c.height);
    EXPECT_EQ(w.Width, c.width);
  }
}

TEST_F(TypedTest, NothingRunsBeforeASession) {
  // No window is open here either, yet WinPrint and WinRemove must name the missing session. This
  // fixes the order of the two checks: session first, then window.
  const Refusal cases[] = {
      {"WinOpen", [] { textwin::typed::WinOpen(5, 10, 3, 20, kAttr, Frame::kSingle); },
       "textwin::typed::WinOpen: no session has started"},
      {"WinOpenCentered", [] { textwin::typed::WinOpenCentered(3, 20, kAttr, Frame::kSingle); },
       "textwin::typed::WinOpenCentered: no session has started"},
      {"WinPrint", [] { textwin::typed::WinPrint(1, 1, kAttr, "x"); },
       "textwin::typed::WinPrint: no session has started"},
      {"WinTitle", [] { textwin::typed::WinTitle(TitlePosition::kTopLeft, "x"); },
       "textwin::typed::WinTitle: no session has started"},
      {"WinClear", [] { textwin::typed::WinClear(); },
       "textwin::typed::WinClear: no session has started"},
      {"WinRemove", [] { textwin::typed::WinRemove(); },
       "textwin::typed::WinRemove: no session has started"},
      {"ScreenWrite", [] { textwin::typed::ScreenWrite(1, 1, kAttr, "x"); },
       "textwin::typed::ScreenWrite: no session has started"},
      {"ScreenWriteDown", [] { textwin::typed::ScreenWriteDown(1, 1, kAttr, "x"); },
       "textwin::typed::ScreenWriteDown: no session has started"},
      {"ScreenFill", [] { textwin::typed::ScreenFill(1, 1, 2, 2, kAttr, U'x'); },
       "textwin::typed::ScreenFill: no session has started"},
  };
  // Taking the host away is what makes the typed calls see no session. The machine itself keeps
  // running, which is why ScreenRead can still be tried below.
  textwin::pc::TheMachine().Attach(nullptr);
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "not refused";
    } catch (const std::logic_error& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
    }
    EXPECT_EQ(Library().WindowCount, 0);
  }
  // Reading draws nothing: it needs no session.
  EXPECT_EQ(textwin::typed::ScreenRead(1, 1), (textwin::ScreenCell{U' ', 0x20, 0x07}));
  // The host goes back before the test ends, as the machine outlives this fixture.
  textwin::pc::TheMachine().Attach(&host_);
}

TEST_F(TypedTest, TextNeedsAnOpenWindowAndAValidPosition) {
  // A session exists here but no window, so the same calls now fail for the other reason. The
  // arguments are all valid, which leaves the missing window as the one thing to complain about.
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
      {"WinClear", [] { textwin::typed::WinClear(); },
       "textwin::typed::WinClear: no window is open"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    const Page before = CurrentPage();
    EXPECT_THROW(
        {
          try {
            c.call();
          } catch (const std::logic_error& e) {
            // Compares the whole message, not just its start.
            EXPECT_EQ(std::string(e.what()), c.message);
            // Passes the exception on, so that EXPECT_THROW around this block still sees it.
            throw;
          }
        },
        std::logic_error);
    EXPECT_TRUE(CurrentPage() == before);
  }

  // Has to come after the loop above, which needs an empty stack. From here on a refusal must be
  // about the argument.
  ExactOpen(5, 10, 8, 30, 1, 0, 0);
  // Row 70000 does not fit into 16 bits; narrowed unchecked it would become 70000 - 65536 = 4464.
  // Positions 0 and 9 write nothing in the exact call, while the typed one refuses them.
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
  // Each case pairs a typed call on UTF-8 with an exact call on the code page 437 bytes it should
  // turn into. A character without a code becomes '?', and so does a broken sequence: the lone
  // \xC3 gives one and the cut-short \xE2\x82 gives one, not two. Length counts in characters:
  // "«ñ»" is 3 of them in 6 bytes and starts at 10 + 27 / 2 = 23.5, so 24, where counting bytes
  // would give 22.
  struct Case {
    std::string what;
    std::function<void()> typed;
    std::function<void()> exact;
  };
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
      {"WinClear",
       [] {
         // Without some text in the window the clear would change nothing and prove nothing.
         textwin::WinPrintText(2, 2, "text");
         textwin::typed::WinClear();
       },
       [] {
         textwin::WinPrintText(2, 2, "text");
         textwin::WinClear();
       }},
      {"WinRemove",
       [] {
         // Puts a second window over the one opened for every case, so the two removes take off
         // first this one and then the other, leaving an empty stack.
         ExactOpen(8, 14, 4, 12, 2, 1, 0);
         textwin::typed::WinRemove();
         textwin::typed::WinRemove();
       },
       [] {
         ExactOpen(8, 14, 4, 12, 2, 1, 0);
         textwin::WinRemove();
         textwin::WinRemove();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome typed = Run([&] {
      // Run restarts the library, so the window is opened inside each run.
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

// The screen calls write, fill and read what the exact ones do on the same numbers, with the
// text given as UTF-8 (counted in characters) and the glyph as a character.
TEST_F(TypedTest, ScreenCallsDrawWhatTheExactOnesDraw) {
  // These calls address the page itself and need no window. "wrap" from (2, 78) puts three
  // characters on row 2 and the last in (3, 1). "é€" at (25, 79) just fills the last two cells,
  // though it has five bytes. Empty text is allowed even at the last cell and must draw nothing,
  // hence the empty exact call. A fill of 10 x 20 from (20, 70) is cut to the 6 rows and 11
  // columns that are on the page.
  struct Case {
    std::string what;
    std::function<void()> typed;
    std::function<void()> exact;
  };
  const Case cases[] = {
      {"ScreenWrite", [] { textwin::typed::ScreenWrite(3, 5, 0x1E, "café ░ €"); },
       [] { textwin::ScreenWrite(3, 5, 0x1E, "caf\x82 \xB0 ?", 0); }},
      {"ScreenWrite on into the next row", [] { textwin::typed::ScreenWrite(2, 78, 0x70, "wrap"); },
       [] { textwin::ScreenWrite(2, 78, 0x70, "wrap", 0); }},
      {"ScreenWrite to the last cell",
       [] { textwin::typed::ScreenWrite(25, 71, 0x70, "F1 Help ─┘"); },
       [] { textwin::ScreenWrite(25, 71, 0x70, "F1 Help \xC4\xD9", 0); }},
      {"ScreenWrite counts characters, not bytes",
       [] { textwin::typed::ScreenWrite(25, 79, 0x07, "é€"); },
       [] { textwin::ScreenWrite(25, 79, 0x07, "\x82?", 0); }},
      {"ScreenWrite of nothing", [] { textwin::typed::ScreenWrite(25, 80, 0x07, ""); }, [] {}},
      {"ScreenWriteDown", [] { textwin::typed::ScreenWriteDown(20, 80, 0x4F, "▲│││▼"); },
       [] { textwin::ScreenWriteDown(20, 80, 0x4F, "\x1E\xB3\xB3\xB3\x1F", 0); }},
      {"ScreenWriteDown from row 1", [] { textwin::typed::ScreenWriteDown(1, 1, 0x02, "äb"); },
       [] {
         // The literal is split because a hex escape takes in all hex digits that follow: "\x84b"
         // would be read as one escape and not as \x84 and b.
         textwin::ScreenWriteDown(1, 1, 0x02,
                                  "\x84"
                                  "b",
                                  0);
       }},
      {"ScreenFill the page", [] { textwin::typed::ScreenFill(1, 1, 25, 80, 0x17, U'░'); },
       [] { textwin::ScreenFill(1, 1, 25, 80, 0x17, 0xB0, 0); }},
      {"ScreenFill cut at the page's edge",
       [] { textwin::typed::ScreenFill(20, 70, 10, 20, 0x2A, U'x'); },
       [] { textwin::ScreenFill(20, 70, 10, 20, 0x2A, 'x', 0); }},
      {"ScreenFill with a low code's glyph",
       [] { textwin::typed::ScreenFill(5, 5, 1, 3, 0x0E, U'♪'); },
       [] { textwin::ScreenFill(5, 5, 1, 3, 0x0E, 0x0D, 0); }},
      {"ScreenFill with the no-break space",
       [] { textwin::typed::ScreenFill(6, 6, 2, 2, 0x70, U'\u00A0'); },
       [] { textwin::ScreenFill(6, 6, 2, 2, 0x70, 0xFF, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The two runs may be evaluated in either order. That does no harm, as each one restarts the
    // machine and returns a copy of what it left.
    EXPECT_EQ(Difference(Run(c.typed), Run(c.exact)), "");
  }
}

TEST_F(TypedTest, ScreenReadGivesACellsGlyphCodeAndAttribute) {
  // The code and the glyph are both kept, because the glyph alone may not say what the cell holds:
  // code 0 reads back as a space, yet its code stays 0x00.
  struct Case {
    int row, col;
    uint8_t code, attr;
    char32_t glyph;
  };
  const Case cases[] = {
      {1, 1, 'A', 0x1F, U'A'},    {7, 40, 0xB0, 0x17, U'░'}, {12, 3, 0x01, 0x8E, U'☺'},
      {25, 80, 0x82, 0x70, U'é'}, {2, 2, 0x00, 0x07, U' '},  {3, 3, 0xFF, 0x00, U' '},
      {24, 1, 0xDB, 0x4C, U'█'},
  };
  // Mode 7 keeps its text page in another segment than mode 3, so a read that did not follow the
  // mode would miss what was just written.
  for (const int mode : {3, 7}) {
    textwin::pc::TheMachine().PowerOn(mode);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " (" << c.row << ", " << c.col << ")");
      // The text is built as one character with a given length, so that code 0 is written as well;
      // taken from a plain literal it would be an empty text.
      textwin::ScreenWrite(static_cast<int16_t>(c.row), static_cast<int16_t>(c.col), c.attr,
                           std::string(1, static_cast<char>(c.code)), 0);
      EXPECT_EQ(textwin::typed::ScreenRead(c.row, c.col),
                (textwin::ScreenCell{c.glyph, c.code, c.attr}));
    }
  }
}

TEST_F(TypedTest, ScreenCallsRefuseBeforeDrawing) {
  using textwin::typed::ScreenFill;
  using textwin::typed::ScreenRead;
  using textwin::typed::ScreenWrite;
  using textwin::typed::ScreenWriteDown;
  // A text must fit, while a fill may run over the edge. "ab" from (25, 80) needs one cell too
  // many, 2001 characters exceed the page's 25 * 80 = 2000 cells, and "a½c" from row 24 would end
  // on row 26. The 3 in that last message also shows that characters are counted, as the text has
  // 4 bytes. For a fill, just the start, the size itself, the attribute and the glyph can be out
  // of range.
  const Refusal cases[] = {
      {"row 0", [] { ScreenWrite(0, 1, kAttr, "x"); },
       "textwin::typed::ScreenWrite: row 0 is out of range (the page's rows are 1-25)"},
      {"row 26", [] { ScreenWriteDown(26, 1, kAttr, "x"); },
       "textwin::typed::ScreenWriteDown: row 26 is out of range"},
      {"col 0", [] { ScreenFill(1, 0, 1, 1, kAttr, U'x'); },
       "textwin::typed::ScreenFill: col 0 is out of range (the page's columns are 1-80)"},
      {"col 81", [] { ScreenWrite(1, 81, kAttr, "x"); },
       "textwin::typed::ScreenWrite: col 81 is out of range"},
      {"attr 256", [] { ScreenWrite(1, 1, 256, "x"); },
       "textwin::typed::ScreenWrite: attr 256 is out of range"},
      {"attr -1", [] { ScreenWriteDown(1, 1, -1, "x"); },
       "textwin::typed::ScreenWriteDown: attr -1 is out of range"},
      {"past the last cell", [] { ScreenWrite(25, 80, kAttr, "ab"); },
       "textwin::typed::ScreenWrite: the text of 2 cells from (25, 80) runs past the page's "
       "last cell (25, 80)"},
      {"more than the page", [] { ScreenWrite(1, 1, kAttr, std::string(2001, 'x')); },
       "textwin::typed::ScreenWrite: the text of 2001 cells from (1, 1) runs past"},
      {"below the page", [] { ScreenWriteDown(24, 5, kAttr, "a½c"); },
       "textwin::typed::ScreenWriteDown: the text of 3 cells from row 24 runs below the "
       "page (rows 1-25)"},
      {"rows 0", [] { ScreenFill(1, 1, 0, 5, kAttr, U'x'); },
       "textwin::typed::ScreenFill: rows 0 is out of range (1-25 rows)"},
      {"cols 81", [] { ScreenFill(1, 1, 5, 81, kAttr, U'x'); },
       "textwin::typed::ScreenFill: cols 81 is out of range (1-80 columns)"},
      {"a glyph the code page lacks", [] { ScreenFill(1, 1, 5, 5, kAttr, U'€'); },
       "textwin::typed::ScreenFill: glyph U+20AC has no code page 437 code"},
      {"a glyph past Unicode", [] { ScreenFill(1, 1, 5, 5, kAttr, char32_t{0x110000}); },
       "textwin::typed::ScreenFill: glyph U+110000 has no code page 437 code"},
      {"read row 0", [] { ScreenRead(0, 1); }, "textwin::typed::ScreenRead: row 0 is out of range"},
      {"read col 81", [] { ScreenRead(25, 81); },
       "textwin::typed::ScreenRead: col 81 is out of range"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    // The page is kept from before the call, so that a call which draws a part and then throws is
    // caught too.
    const Page before = CurrentPage();
    try {
      c.call();
      ADD_FAILURE() << "not refused";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message) << e.what();
    }
    EXPECT_TRUE(CurrentPage() == before) << "drawn before the refusal";
  }
}

TEST_F(TypedTest, ConvertsExactlySaysWhetherTheTextKeepsEveryCharacter) {
  // A '?' in the text itself does not make it inexact, as the second case shows. An accent given
  // as a character of its own is not joined with the letter before it, although é has a code.
  // \xC0\xAF is a two-byte form of '/', which UTF-8 does not allow.
  const struct {
    std::string_view utf8;
    bool exact;
  } cases[] = {
      {"", true},
      {"Delete «Café menu.txt»?", true},  // its own '?' is a character like the others
      {"┌─┐ ░▒▓ ½ ☺ \t", true},
      {"café €", false},
      {"“quoted”", false},
      {"e\u0301", false},   // a combining accent
      {"a\xC3", false},     // cut short
      {"\xC0\xAF", false},  // overlong
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(textwin::typed::ConvertsExactly(c.utf8), c.exact);
    // What does not convert exactly has a replacement in it.
    EXPECT_EQ(
        textwin::pc::Utf8ToCp437(c.utf8).find(textwin::typed::kReplacement) != std::string::npos,
        !c.exact || c.utf8.find('?') != std::string_view::npos);
  }
  EXPECT_EQ(textwin::typed::kReplacement, '?');
}

// A glyph is a character and a code a number: each call takes only its own, so neither turns
// into the other by a conversion (0xB0 as a character is U+00B0, °, not ░).
template <typename Glyph>
constexpr bool kFillTakes = requires(Glyph glyph) {
  // The call is not made; the compiler just says whether it would accept it. Since the type is a
  // template parameter, a refused call makes the constant false instead of stopping the build.
  textwin::typed::ScreenFill(1, 1, 1, 1, int16_t{7}, glyph);
};
template <typename Glyph>
constexpr bool kCustomFrameTakes = requires(Glyph glyph) {
  // Must refuse int and char, because a code passed here by mistake would otherwise be taken for a
  // Unicode character.
  textwin::typed::CustomFrame(glyph);
};
template <typename Code>
constexpr bool kCustomFrameCodeTakes = requires(Code code) {
  // The other way round: numbers are taken and char32_t is not, so a character cannot pass for its
  // code.
  textwin::typed::CustomFrameCode(code);
};
// These hold while compiling, so an overload that starts to take the wrong type stops the build
// and no test has to run.
static_assert(kFillTakes<char32_t> && !kFillTakes<int> && !kFillTakes<char> &&
              !kFillTakes<uint8_t>);
static_assert(kCustomFrameTakes<char32_t> && !kCustomFrameTakes<int> && !kCustomFrameTakes<char>);
static_assert(kCustomFrameCodeTakes<int> && kCustomFrameCodeTakes<uint8_t> &&
              !kCustomFrameCodeTakes<char32_t>);
// The names before the custom frames joined the typed calls are the same functions.
static_assert(textwin::CustomFrameCode(0xB1) == textwin::typed::CustomFrameCode(0xB1));
static_assert(kCustomFrameTakes<char32_t> == requires { textwin::CustomFrame(U'x'); });

// The library's state, field by field.
std::string LibraryDifference(const textwin::LibraryState& a, const textwin::LibraryState& b) {
  // Names the group that differs and not its values, as the SaveBuffer is far too long to print.
  // The stack comes first, so a failed open that pushed a window is reported as that.
  if (a.WindowTable != b.WindowTable || a.WindowCount != b.WindowCount) {
    return "the window stack";
  }
  if (a.SnowCheck != b.SnowCheck || a.SoundMode != b.SoundMode || a.ShowStatus != b.ShowStatus ||
      a.Initialised != b.Initialised) {
    return "the settings";
  }
  if (a.SaveBuffer != b.SaveBuffer) {
    return "the SaveBuffer";
  }
  if (a.FrameChars != b.FrameChars) {
    return "FrameChars";
  }
  return "";
}

// Cells that differ from their neighbours in both bytes, markers included, so that a page packs
// into several thousand bytes; seed makes each page different.
void PaintPoorlyPackingPage(int seed) {
  // From one cell to the next the character moves on by 7 letters and the attribute by 3, so there
  // are no runs to pack. With seed 0, cell 1 is 'H' in 0x13 and cell 2 is 'O' in 0x16. Each step
  // of the seed shifts the pattern by 7 cells.
  for (int i = 0; i < textwin::pc::kPageCells; ++i) {
    const int n = i + 7 * seed;
    const auto character = static_cast<uint8_t>(n % 13 == 0 ? 0x1A : 'A' + (n * 7) % 26);
    const auto attr = static_cast<uint8_t>(n % 17 == 0 ? 0x08 : 0x10 + (n * 3) % 0x60);
    textwin::pc::TheMachine().WriteWord(textwin::pc::kColorSegment, static_cast<uint16_t>(2 * i),
                                        static_cast<uint16_t>(attr << 8 | character));
  }
}

// What the exact routines end the program for, the typed calls throw as LibraryError with the
// same words, before anything changes: the machine's memory, the library's state, the host's
// records. The exact call on the same state then stops with that message.
TEST_F(TypedTest, FatalStopsAreThrownBeforeAnythingChanges) {
  struct Case {
    std::string what;
    // Brings the library into the state in which the call must fail. It runs once, and both calls
    // are made on what it leaves.
    std::function<void()> setup;
    std::function<void()> typed;
    std::function<void()> exact;
    // The name that the error's call() must return. The message does not contain it, unlike those
    // of the refused arguments.
    std::string call;
    std::string message;
  };
  const auto open_all = [] {
    // Fills the stack to its limit, so that the next open is the one too many.
    for (int i = 0; i < textwin::kMaxOpenWindows; ++i) {
      ExactOpen(1 + i % 20, 1 + 2 * i, 3, 10, 1, 1, 0);
    }
  };
  // Takes the same values as exact_open below. They must stay alike, or the two calls would not be
  // tried on the same request.
  const auto typed_open = [] {
    textwin::typed::WinOpen(10, 10, 5, 20, kAttr, Frame::kDouble, Shadow::kBelowLeft,
                            Explode::kFromCenter);
  };
  const auto exact_open = [] { ExactOpen(10, 10, 5, 20, 2, 1, 1); };
  const auto exact_remove = [] { textwin::WinRemove(); };
  const auto bad_mode = [] {
    // The window has to be opened before the mode is changed, because the library's first call
    // does not check the mode. It also gives the remove a window, so that the mode is what stops
    // it.
    ExactOpen(5, 5, 3, 10, 1, 0, 0);
    textwin::pc::TheMachine().WriteByte(0, textwin::pc::kVideoModeOffset, 4);
  };
  // In the case without room, the start of window 1's block is set three words before the end of
  // the SaveBuffer, which is too little even for a blank page.
  const Case cases[] = {
      {"the 30th window", open_all, typed_open, exact_open, "textwin::typed::WinOpen",
       "Too many windows."},
      {"the 30th window, centred", open_all,
       [] { textwin::typed::WinOpenCentered(5, 20, kAttr, Frame::kSingle); }, exact_open,
       "textwin::typed::WinOpenCentered", "Too many windows."},
      {"a remove before any open", [] {}, [] { textwin::typed::WinRemove(); }, exact_remove,
       "textwin::typed::WinRemove", "No window to remove."},
      {"a remove after the last window went",
       [] {
         ExactOpen(5, 5, 3, 10, 1, 0, 0);
         textwin::WinRemove();
       },
       [] { textwin::typed::WinRemove(); }, exact_remove, "textwin::typed::WinRemove",
       "No window to remove."},
      {"no room for the block",
       [] { Library().WindowTable[1].SaveStart = textwin::kSaveBufferWords - 3; }, typed_open,
       exact_open, "textwin::typed::WinOpen", "Not enough room to save the screen."},
      {"an open in a mode the library does not support", bad_mode, typed_open, exact_open,
       "textwin::typed::WinOpen", "Not a supported video mode."},
      {"a remove in a mode the library does not support", bad_mode,
       [] { textwin::typed::WinRemove(); }, exact_remove, "textwin::typed::WinRemove",
       "Not a supported video mode."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    c.setup();
    // Both copies are taken after the setup and before the typed call, so they hold just what that
    // call must leave alone.
    const textwin::LibraryState before = Library();
    const std::vector<uint8_t> memory(textwin::pc::TheMachine().Memory().begin(),
                                      textwin::pc::TheMachine().Memory().end());
    // Drops what the setup asked of the host. Without this the check for empty records below would
    // fail on the windows opened there.
    host_.Clear();
    try {
      c.typed();
      ADD_FAILURE() << "not thrown";
    } catch (const textwin::LibraryError& e) {
      // The text is compared whole and has no line end; the exact call adds "\r\n" when it prints
      // the same words.
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.call(), c.call);
    }
    EXPECT_EQ(LibraryDifference(Library(), before), "");
    EXPECT_TRUE(
        std::equal(memory.begin(), memory.end(), textwin::pc::TheMachine().Memory().begin()))
        << "the machine's memory changed";
    // Has to be checked before the exact call runs, as that one writes its message to this host.
    EXPECT_TRUE(host_.records().empty()) << "the host was asked for something";

    // There is no restart in between, so the exact call meets the state the typed one refused.
    // That it stops here too shows that the typed call did not throw too early.
    try {
      c.exact();
      ADD_FAILURE() << "the exact call went on";
    } catch (const textwin::pc::ProgramExit& exit) {
      EXPECT_EQ(exit.status, 1);
    }
    EXPECT_EQ(host_.ConsoleText(), c.message + "\r\n");
  }
}

// Windows opened until the SaveBuffer is full, over screens that pack poorly: each typed open
// either opens as the exact one would, or throws, changing nothing, where the exact one stops.
TEST_F(TypedTest, OpensThatDoNotFitAreThrownWhereTheExactOpenStops) {
  // Counts the opens that succeeded. The loop breaks out of the failing round before the
  // increment, so the number stays right after it.
  int opened = 0;
  for (;; ++opened) {
    // Ends the test if no open ever fails for want of room, since the limit on windows would come
    // next and give another message.
    ASSERT_LT(opened, textwin::kMaxOpenWindows) << "the save area never filled";
    // Each window covers the whole page, so it is the new page and not the plain window below that
    // gets saved. Without repainting, the blocks would pack well and the area would take far
    // longer to fill.
    PaintPoorlyPackingPage(opened);
    const textwin::LibraryState before = Library();
    const Page page = CurrentPage();
    try {
      textwin::typed::WinOpen(1, 1, 25, 80, kAttr, Frame::kSingle);
    } catch (const textwin::LibraryError& e) {
      EXPECT_EQ(std::string(e.what()), "Not enough room to save the screen.");
      EXPECT_EQ(LibraryDifference(Library(), before), "");
      EXPECT_TRUE(CurrentPage() == page);
      break;
    }
    // The round that opens window number opened + 1 has not raised the counter yet.
    ASSERT_EQ(Library().WindowCount, opened + 1);
  }
  EXPECT_GE(opened, 2) << "a stack, not a single window";
  host_.Clear();
  // The failed typed open left page and stack alone, so this asks for the same block again and
  // must stop on it.
  EXPECT_THROW(ExactOpen(1, 1, 25, 80, 1, 0, 0), textwin::pc::ProgramExit);
  EXPECT_EQ(host_.ConsoleText(), "Not enough room to save the screen.\r\n");
}

// A block that just fits is saved; one more word and it is refused.
TEST_F(TypedTest, ABlockThatJustFitsIsSaved) {
  // A blank page packs each stream of a 3 x 10 window into one run item: 8 bytes, 4 words.
  for (const int start : {textwin::kSaveBufferWords - 4, textwin::kSaveBufferWords - 3}) {
    SCOPED_TRACE(testing::Message() << "block at word " << start);
    Restart();
    // A window's entry holds the start of its block before it is opened, so the place can be set
    // here. It must come after Restart, which resets the table.
    Library().WindowTable[1].SaveStart = static_cast<int16_t>(start);
    // Four words from the end the block takes up the last word, which still fits; three words from
    // the end its fourth word would lie one past it.
    const bool fits = start + 4 <= textwin::kSaveBufferWords;
    if (fits) {
      textwin::typed::WinOpen(5, 5, 3, 10, kAttr, Frame::kSingle);
      EXPECT_EQ(Library().WindowCount, 1);
    } else {
      EXPECT_THROW(textwin::typed::WinOpen(5, 5, 3, 10, kAttr, Frame::kSingle),
                   textwin::LibraryError);
      EXPECT_EQ(Library().WindowCount, 0);
    }
  }
}

}  // namespace
