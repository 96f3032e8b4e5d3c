// The window object on the modelled machine: it opens as the typed open does and knows where
// it went, closes only on top, removes itself on top when it goes out of scope, does nothing
// once moved from, and writes where the typed text calls write, inside its own cells only.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/window_page.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"
#include "textwin/window/window.h"

namespace {

using textwin::Explode;
using textwin::Frame;
using textwin::Library;
using textwin::Rect;
using textwin::Shadow;
using textwin::TitlePosition;
using textwin::Window;
using window_test::CellAt;
using window_test::CurrentPage;
using window_test::Page;

constexpr int16_t kAttr = 0x1E;

// What a sequence of calls leaves: the page and the open windows' records.
struct Outcome {
  Page page{};
  std::vector<textwin::WindowRecord> windows;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

Outcome Now() {
  Outcome outcome;
  outcome.page = CurrentPage();
  const textwin::LibraryState& library = Library();
  outcome.windows.assign(library.WindowTable.begin() + 1,
                         library.WindowTable.begin() + 1 + library.WindowCount);
  return outcome;
}

// A page of its own beneath the windows, so that what comes back can be told from blanks.
void PaintPage() {
  for (int row = 1; row <= textwin::pc::kRows; ++row) {
    textwin::typed::ScreenWrite(
        row, 1, static_cast<int16_t>(0x20 + row),
        std::string(textwin::pc::kColumns, static_cast<char>('a' + row % 26)));
  }
}

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += text;
  }
  return out;
}

// The code and attribute of a cell.
uint16_t Cell(uint8_t code, int16_t attr) {
  return static_cast<uint16_t>(attr << 8 | code);
}

class TypedWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }

  static void Restart() {
    textwin::pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
    PaintPage();
  }

  // Runs calls on a fresh machine and library, over the painted page.
  static Outcome Run(const std::function<void()>& calls) {
    Restart();
    calls();
    return Now();
  }

  textwin::pc::RecordingHost host_;
};

TEST_F(TypedWindowTest, OpensAsTheTypedOpenAndKnowsWhereItWent) {
  struct Case {
    const char* what;
    std::function<void(Window&)> open;
    std::function<void()> typed;
    Rect rect;
    Rect interior;
  };
  const Case cases[] = {
      {"centred, with a shadow and an animation",
       [](Window& w) {
         w.OpenCentered(7, 40, kAttr, Frame::kDouble, Shadow::kBelowRight, Explode::kFromCenter);
       },
       [] {
         textwin::typed::WinOpenCentered(7, 40, kAttr, Frame::kDouble, Shadow::kBelowRight,
                                         Explode::kFromCenter);
       },
       Rect{10, 21, 7, 40}, Rect{11, 22, 5, 38}},
      {"placed by WinOpen: asked to end below the page",
       [](Window& w) { w.Open(22, 5, 5, 10, kAttr, Frame::kSingle); },
       [] { textwin::typed::WinOpen(22, 5, 5, 10, kAttr, Frame::kSingle); }, Rect{20, 5, 5, 10},
       Rect{21, 6, 3, 8}},
      {"no frame: the interior is the whole window",
       [](Window& w) { w.Open(3, 4, 6, 20, kAttr, Frame::kNone); },
       [] { textwin::typed::WinOpen(3, 4, 6, 20, kAttr, Frame::kNone); }, Rect{3, 4, 6, 20},
       Rect{3, 4, 6, 20}},
      {"a custom frame counts as a frame",
       [](Window& w) { w.Open(3, 4, 6, 20, kAttr, textwin::typed::CustomFrame(U'▒')); },
       [] { textwin::typed::WinOpen(3, 4, 6, 20, kAttr, textwin::typed::CustomFrame(U'▒')); },
       Rect{3, 4, 6, 20}, Rect{4, 5, 4, 18}},
      {"framed, too small for an interior",
       [](Window& w) { w.Open(3, 4, 2, 20, kAttr, Frame::kSingle); },
       [] { textwin::typed::WinOpen(3, 4, 2, 20, kAttr, Frame::kSingle); }, Rect{3, 4, 2, 20},
       Rect{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome typed = Run(c.typed);
    Restart();
    Window window;
    EXPECT_FALSE(window.is_open());
    EXPECT_EQ(window.entry(), 0);
    c.open(window);
    EXPECT_EQ(Now(), typed) << "the object's open draws and records what the typed one does";
    EXPECT_TRUE(window.is_open());
    EXPECT_TRUE(window.on_top());
    EXPECT_EQ(window.entry(), 1);
    EXPECT_EQ(&window.record(), &Library().WindowTable[1]);
    EXPECT_EQ(window.rect(), c.rect);
    EXPECT_EQ(window.interior(), c.interior);
  }
}

TEST_F(TypedWindowTest, EachKnowsItsEntryAndWhetherItIsOnTop) {
  Window below;
  below.Open(2, 2, 10, 30, kAttr, Frame::kSingle);
  Window above;
  above.Open(5, 10, 10, 30, 0x4F, Frame::kDouble, Shadow::kBelowLeft);
  EXPECT_EQ(below.entry(), 1);
  EXPECT_EQ(above.entry(), 2);
  EXPECT_FALSE(below.on_top());
  EXPECT_TRUE(above.on_top());
  EXPECT_EQ(below.record().Attr, kAttr);
  EXPECT_EQ(above.record().Attr, 0x4F);
  EXPECT_EQ(above.rect(), (Rect{5, 10, 10, 30}));
  above.Close();
  EXPECT_FALSE(above.is_open());
  EXPECT_EQ(above.entry(), 0);
  EXPECT_THROW(static_cast<void>(above.rect()), std::logic_error) << "closed: no rectangle";
  EXPECT_TRUE(below.on_top());
}

TEST_F(TypedWindowTest, ClosesOnlyOnTopAndSaysWhich) {
  const Outcome beneath = Now();
  Window below;
  below.Open(2, 2, 10, 30, kAttr, Frame::kSingle, Shadow::kBelowRight, Explode::kFromCenter);
  const Outcome one_open = Now();
  Window above;
  above.Open(5, 10, 10, 30, kAttr, Frame::kDouble);
  const Outcome both_open = Now();

  // Not on top: refused, naming the window and how many lie on it; nothing changes.
  try {
    below.Close();
    ADD_FAILURE() << "closed beneath another window";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(),
                 "textwin::Window::Close: the window (entry 1) is not the top window (entry 2, "
                 "opened later, is)");
  }
  EXPECT_THROW(below.Print(1, 1, kAttr, "x"), std::logic_error) << "it would write on the top one";
  EXPECT_THROW(below.Clear(), std::logic_error);
  EXPECT_THROW(below.DrawFrame(), std::logic_error);
  EXPECT_EQ(Now(), both_open);
  EXPECT_TRUE(below.is_open());

  above.Close();
  EXPECT_EQ(Now(), one_open);
  below.Close();
  EXPECT_EQ(Now(), beneath) << "the screen beneath comes back";
  EXPECT_THROW(below.Close(), std::logic_error) << "closed already";
}

TEST_F(TypedWindowTest, OpensOnce) {
  Window window;
  EXPECT_THROW(window.Open(2, 2, 0, 30, kAttr, Frame::kSingle), std::invalid_argument)
      << "the typed open's checks";
  EXPECT_FALSE(window.is_open()) << "a refused open leaves it unopened";
  window.Open(2, 2, 5, 30, kAttr, Frame::kSingle);
  EXPECT_THROW(window.Open(2, 2, 5, 30, kAttr, Frame::kSingle), std::logic_error) << "open";
  EXPECT_THROW(window.OpenCentered(5, 30, kAttr, Frame::kSingle), std::logic_error);
  window.Close();
  EXPECT_THROW(window.Open(2, 2, 5, 30, kAttr, Frame::kSingle), std::logic_error) << "closed";
  EXPECT_EQ(Library().WindowCount, 0);

  // What the exact open would stop the program for comes as the typed open's LibraryError.
  for (int i = 0; i < textwin::kMaxOpenWindows; ++i) {
    textwin::typed::WinOpen(1 + i % 20, 1 + 2 * i, 3, 10, kAttr, Frame::kSingle);
  }
  Window one_too_many;
  EXPECT_THROW(one_too_many.OpenCentered(5, 20, kAttr, Frame::kSingle), textwin::LibraryError);
  EXPECT_FALSE(one_too_many.is_open());
}

TEST_F(TypedWindowTest, OutOfScopeOnTopItIsRemovedAndTheScreenBeneathComesBack) {
  const Outcome beneath = Now();
  {
    Window window;
    window.Open(4, 6, 12, 50, kAttr, Frame::kDouble, Shadow::kBelowRight, Explode::kFromCenter);
    window.Print(2, 2, kAttr, "written inside");
  }
  EXPECT_EQ(Now(), beneath);

  // Beneath a later window it stays, for the program to remove after the one above.
  {
    Window window;
    window.Open(4, 6, 12, 50, kAttr, Frame::kDouble);
    textwin::typed::WinOpen(10, 10, 5, 20, 0x4F, Frame::kSingle);
  }
  EXPECT_EQ(Library().WindowCount, 2);
  textwin::typed::WinRemove();
  textwin::typed::WinRemove();
  EXPECT_EQ(Now(), beneath);

  // Where the exact WinRemove would stop the program (a video mode the library does not
  // support), it stays too, and nothing is thrown.
  {
    Window window;
    window.Open(4, 6, 12, 50, kAttr, Frame::kDouble);
    textwin::pc::TheMachine().WriteByte(0, textwin::pc::kVideoModeOffset, 4);
  }
  EXPECT_EQ(Library().WindowCount, 1);
  EXPECT_EQ(host_.ConsoleText(), "") << "no fatal stop";
}

TEST_F(TypedWindowTest, AMovedFromObjectDoesNothing) {
  const Outcome beneath = Now();
  Window first;
  first.Open(4, 6, 12, 50, kAttr, Frame::kDouble);
  const Outcome one_open = Now();
  Window second(std::move(first));
  // NOLINTBEGIN(bugprone-use-after-move): what the move leaves is what is tested
  EXPECT_FALSE(first.is_open());
  EXPECT_EQ(first.entry(), 0);
  EXPECT_THROW(first.Close(), std::logic_error);
  EXPECT_THROW(first.Print(1, 1, kAttr, "x"), std::logic_error);
  EXPECT_THROW(first.Open(1, 1, 3, 3, kAttr, Frame::kSingle), std::logic_error) << "spent";
  {
    const Window gone(std::move(first));
    EXPECT_FALSE(gone.is_open());
  }
  // NOLINTEND(bugprone-use-after-move)
  EXPECT_EQ(Now(), one_open) << "an empty object's end removes nothing";
  EXPECT_TRUE(second.on_top());
  EXPECT_EQ(second.entry(), 1);

  // Assigned to, an object first does with its own window what its end would: on top, the
  // window goes; then it holds the other one.
  Window third;
  third.Open(10, 10, 5, 20, 0x4F, Frame::kSingle);
  third = std::move(second);
  EXPECT_EQ(Now(), one_open);
  EXPECT_EQ(third.entry(), 1);
  EXPECT_TRUE(third.on_top());
  third = Window();
  EXPECT_EQ(Now(), beneath);
}

TEST_F(TypedWindowTest, AWindowRemovedBehindItsBackIsClosed) {
  Window window;
  window.Open(4, 6, 12, 50, kAttr, Frame::kDouble);
  textwin::typed::WinRemove();
  EXPECT_FALSE(window.is_open());
  textwin::typed::WinOpen(10, 10, 5, 20, 0x4F, Frame::kSingle);  // another in its entry
  EXPECT_FALSE(window.is_open());
  EXPECT_FALSE(window.on_top());
  EXPECT_THROW(window.Close(), std::logic_error);
  const Outcome other_open = Now();
  window = Window();
  EXPECT_EQ(Now(), other_open) << "the other window is not removed";
}

// Each write lands where the typed text call of the same name writes into the top window.
TEST_F(TypedWindowTest, WritesLandWhereTheTypedCallsWrite) {
  namespace typed = textwin::typed;
  struct Case {
    const char* what;
    std::function<void(Window&)> object;
    std::function<void()> typed;
  };
  const Case cases[] = {
      {"Print", [](Window& w) { w.Print(2, 3, 0x4E, "Grüße €"); },
       [] { typed::WinPrint(2, 3, 0x4E, "Grüße €"); }},
      {"PrintText", [](Window& w) { w.PrintText(1, 1, "café"); },
       [] { typed::WinPrintText(1, 1, "café"); }},
      {"Center", [](Window& w) { w.Center(4, "in the middle"); },
       [] { typed::WinCenter(4, "in the middle"); }},
      {"CenterColor", [](Window& w) { w.CenterColor(5, 0x70, "½ way"); },
       [] { typed::WinCenterColor(5, 0x70, "½ way"); }},
      {"Title at the top", [](Window& w) { w.Title(TitlePosition::kTopCenter, " Café "); },
       [] { typed::WinTitle(TitlePosition::kTopCenter, " Café "); }},
      {"Title at the bottom right", [](Window& w) { w.Title(TitlePosition::kBottomRight, "Esc"); },
       [] { typed::WinTitle(TitlePosition::kBottomRight, "Esc"); }},
      {"Title down the left side", [](Window& w) { w.Title(TitlePosition::kLeftSide, "ABC"); },
       [] { typed::WinTitle(TitlePosition::kLeftSide, "ABC"); }},
      {"Clear after a print",
       [](Window& w) {
         w.Print(1, 1, 0x4E, "gone");
         w.Clear();
       },
       [] {
         typed::WinPrint(1, 1, 0x4E, "gone");
         typed::WinClear();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome typed = Run([&] {
      typed::WinOpen(5, 10, 9, 40, kAttr, Frame::kDouble, Shadow::kBelowRight);
      c.typed();
    });
    Restart();
    Window window;
    window.Open(5, 10, 9, 40, kAttr, Frame::kDouble, Shadow::kBelowRight);
    c.object(window);
    EXPECT_EQ(Now(), typed);
  }
}

// The cells themselves: offsets from the window's corner, code page 437 codes, attributes.
TEST_F(TypedWindowTest, WritesLandInItsCells) {
  Window window;
  window.Open(5, 10, 9, 40, kAttr, Frame::kDouble);
  window.Print(1, 1, 0x4E, "Grüße");
  EXPECT_EQ(CellAt(6, 11), Cell('G', 0x4E));
  EXPECT_EQ(CellAt(6, 13), Cell(0x81, 0x4E)) << "ü";
  EXPECT_EQ(CellAt(6, 14), Cell(0xE1, 0x4E)) << "ß";

  window.Fill(2, 1, 2, 38, 0x17, U'░');
  EXPECT_EQ(CellAt(7, 11), Cell(0xB0, 0x17));
  EXPECT_EQ(CellAt(8, 48), Cell(0xB0, 0x17));
  EXPECT_EQ(CellAt(8, 49), Cell(0xBA, kAttr)) << "the frame's side is left as it was";

  window.FillCode(4, 1, 1, 3, 0x17, 0x00);  // code 0 shows as a blank and stays code 0
  EXPECT_EQ(CellAt(9, 11), Cell(0x00, 0x17));
  EXPECT_EQ(CellAt(9, 13), Cell(0x00, 0x17));
  EXPECT_EQ(CellAt(9, 14), Cell(' ', kAttr));

  // Scribbled over, the frame comes back in its style and attribute.
  textwin::typed::ScreenWrite(5, 10, 0x07, "scribble");
  window.DrawFrame();
  EXPECT_EQ(CellAt(5, 10), Cell(0xC9, kAttr));
  EXPECT_EQ(CellAt(5, 11), Cell(0xCD, kAttr));

  // A frame inside it: rows 3-5, columns 2-12 of the window.
  window.DrawFrame(3, 2, 3, 11, 0x1F, Frame::kSingle);
  EXPECT_EQ(CellAt(8, 12), Cell(0xDA, 0x1F));
  EXPECT_EQ(CellAt(10, 22), Cell(0xD9, 0x1F));
  EXPECT_EQ(CellAt(9, 12), Cell(0xB3, 0x1F));

  window.Clear();
  EXPECT_EQ(CellAt(8, 12), Cell(' ', kAttr));
  EXPECT_EQ(CellAt(6, 11), Cell(' ', kAttr));
  EXPECT_EQ(CellAt(5, 10), Cell(0xC9, kAttr)) << "the frame stays";
}

// What would run outside the window's cells on the page is refused before anything is written.
TEST_F(TypedWindowTest, WritesOutsideItsCellsAreRefused) {
  struct Case {
    const char* what;
    std::function<void(Window&)> write;
  };
  const Case cases[] = {
      {"past the right edge", [](Window& w) { w.Print(1, 35, kAttr, "123456"); }},
      {"left of the window", [](Window& w) { w.Print(1, -1, kAttr, "ab"); }},
      {"below the window", [](Window& w) { w.PrintText(9, 1, "x"); }},
      {"above the window", [](Window& w) { w.PrintText(-1, 1, "x"); }},
      {"a centred line wider than the window",
       [](Window& w) { w.Center(1, std::string(41, 'x')); }},
      {"characters, not bytes: 41 of them",
       [](Window& w) { w.CenterColor(1, 0x70, Repeat("é", 41)); }},
      {"a title too long for the edge",
       [](Window& w) { w.Title(TitlePosition::kTopLeft, std::string(39, 'x')); }},
      {"a title too long for the side",
       [](Window& w) { w.Title(TitlePosition::kRightSide, std::string(10, 'x')); }},
      {"a fill past the bottom", [](Window& w) { w.Fill(5, 1, 5, 10, kAttr, U'░'); }},
      {"a fill of no rows", [](Window& w) { w.Fill(1, 1, 0, 10, kAttr, U'░'); }},
      {"a glyph the code page lacks", [](Window& w) { w.Fill(1, 1, 1, 10, kAttr, U'€'); }},
      {"a fill of codes past the right edge",
       [](Window& w) { w.FillCode(1, 1, 1, 40, kAttr, 0xB0); }},
      {"a frame past the right edge",
       [](Window& w) { w.DrawFrame(1, 30, 3, 11, kAttr, Frame::kSingle); }},
      {"a frame style with no name",
       [](Window& w) { w.DrawFrame(1, 1, 3, 10, kAttr, static_cast<Frame>(40)); }},
      {"an attribute past 255", [](Window& w) { w.DrawFrame(1, 1, 3, 10, 300, Frame::kSingle); }},
      {"an attribute past 255 in a print", [](Window& w) { w.Print(1, 1, 300, "x"); }},
  };
  Window window;
  window.Open(5, 10, 9, 40, kAttr, Frame::kDouble);
  const Outcome before = Now();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(c.write(window), std::invalid_argument);
    EXPECT_EQ(Now(), before);
  }
  try {
    window.Print(1, 35, kAttr, "123456");
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(),
                 "textwin::Window::Print: the text of 6 characters at (1, 35) does not lie within "
                 "the window's 9 x 40 cells on the page (offsets (0, 0) to (8, 39))");
  }
  window.Print(8, 39, kAttr, "x");  // the last cell: on the frame's corner
  EXPECT_EQ(CellAt(13, 49), Cell('x', kAttr));
}

// A window placed partly off the page writes only into its cells on the page.
TEST_F(TypedWindowTest, AWindowPartlyOffThePageWritesOnlyOnIt) {
  Window off;
  off.Open(2, 1, 25, 80, kAttr, Frame::kNone);  // placed at row 0: its first row is off the page
  ASSERT_EQ(off.rect(), (Rect{0, 1, 25, 80}));
  EXPECT_THROW(off.Print(0, 0, kAttr, "x"), std::invalid_argument);
  off.Print(1, 0, kAttr, "on the page");
  EXPECT_EQ(CellAt(1, 1), Cell('o', kAttr));
}

}  // namespace
