// <textwin/textwin.h> alone gives a program every name it uses, in namespace textwin: a
// program's drawing, keys and errors written with those names only, run on the recording host;
// and the names are the layers' own, so the spellings before the header keep working.
#include <gtest/gtest.h>
#include <textwin/textwin.h>

#include <chrono>
#include <string>
#include <type_traits>

namespace {

// A program's screen, in textwin names only: a desktop, a window with a title and text, a
// status line.
void DrawDesktop() {
  using namespace textwin;
  typed::ScreenFill(1, 1, 24, 80, typed::ColorAttr(Color::kLightGray, Color::kBlue), U'░');
  typed::WinOpenCentered(7, 40, typed::ColorAttr(Color::kYellow, Color::kBlue),
                         typed::CustomFrame(U'▒'), Shadow::kBelowRight, Explode::kFromCenter);
  typed::WinTitle(TitlePosition::kTopCenter, " Hello ");
  typed::WinCenter(3, "Grüße");
  typed::ScreenWrite(kRows, 1, typed::ColorAttr(Color::kBlack, Color::kLightGray), " F1 Help ");
}

// What a program's key loop makes of the keys, by name.
std::string Answer(const textwin::Event& event) {
  namespace key = textwin::key;
  if (event.kind != textwin::Event::Kind::kKey) {
    return "not a key";
  }
  if (event.key == key::kEscape) {
    return "cancel";
  }
  return key::KeyName(event.key, event.modifiers);
}

class TextwinHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    textwin::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
  }
  textwin::RecordingHost host_;
};

TEST_F(TextwinHeaderTest, AProgramDrawsWithTextwinNamesAlone) {
  DrawDesktop();
  using textwin::ScreenCell;
  EXPECT_EQ(textwin::typed::ScreenRead(1, 1), (ScreenCell{U'░', 0xB0, 0x17}));
  EXPECT_EQ(textwin::typed::ScreenRead(10, 21), (ScreenCell{U'▒', 0xB1, 0x1E}));  // the frame
  EXPECT_EQ(textwin::typed::ScreenRead(25, 2), (ScreenCell{U'F', 'F', 0x70}));
  EXPECT_EQ(textwin::Library().WindowCount, 1);
  textwin::typed::WinRemove();
  EXPECT_EQ(textwin::typed::ScreenRead(10, 21), (ScreenCell{U'░', 0xB0, 0x17}));
}

// The window object comes with the header: a window that says where it lies and writes into
// itself, removed at the end of its scope.
TEST_F(TextwinHeaderTest, AWindowObjectByTextwinNames) {
  using namespace textwin;
  {
    Window box;
    box.OpenCentered(7, 40, typed::ColorAttr(Color::kYellow, Color::kBlue), Frame::kDouble);
    box.Center(3, "Grüße");
    EXPECT_EQ(box.rect(), (Rect{10, 21, 7, 40}));
    EXPECT_EQ(typed::ScreenRead(13, 38), (ScreenCell{U'G', 'G', 0x1E}));
  }
  EXPECT_EQ(typed::ScreenRead(13, 38), (ScreenCell{U' ', 0x20, 0x07})) << "removed";
}

TEST_F(TextwinHeaderTest, KeysAndEventsByTextwinNames) {
  host_.Type(textwin::key::kCtrlLeft);
  host_.Type(textwin::key::kEscape);
  textwin::MouseReport click;
  click.action = textwin::MouseReport::Action::kPress;
  click.cell = textwin::Position{15, 31};
  textwin::Event clicked;
  clicked.kind = textwin::Event::Kind::kMouse;
  clicked.mouse = click;
  host_.Send(clicked);
  textwin::Machine& machine = textwin::TheMachine();
  EXPECT_EQ(Answer(machine.ReadEvent(-1)), "Ctrl+Left");
  EXPECT_EQ(Answer(machine.ReadEvent(-1)), "cancel");
  const textwin::Event mouse = machine.ReadEvent(-1);
  EXPECT_EQ(Answer(mouse), "not a key");
  EXPECT_EQ(mouse.mouse.cell, (textwin::Position{15, 31}));
  EXPECT_EQ(textwin::key::Ctrl('a'), textwin::CharKey(1));
}

TEST_F(TextwinHeaderTest, WhatTheExactRoutinesStopForIsAnExceptionToCatch) {
  std::string caught;
  try {
    textwin::typed::WinRemove();
  } catch (const textwin::LibraryError& e) {
    caught = e.what();
  }
  EXPECT_EQ(caught, "No window to remove.");
  EXPECT_TRUE(host_.records().empty());
  EXPECT_THROW(textwin::typed::ScreenFill(1, 1, 1, 1, 0x07, U'€'), std::invalid_argument);
  EXPECT_FALSE(textwin::typed::ConvertsExactly("€"));
  EXPECT_EQ(textwin::Utf8ToCp437("€"), std::string(1, textwin::kCp437Replacement));
}

// The settings a program chooses, by textwin names.
TEST_F(TextwinHeaderTest, SettingsByTextwinNames) {
  textwin::Settings settings = textwin::SettingsFromEnvironment();
  settings.mouse = true;
  settings.paste = true;
  settings.placement = textwin::Placement::kCentered;
  settings.alternate_screen = true;
  settings.color_mode = textwin::ColorMode::kTrueColor;
  settings.blink = textwin::BlinkBit::kDropped;
  settings.glyphs = textwin::GlyphSet::kLineDrawing;
  EXPECT_GE(settings.escape_delay_ms, 0);
  EXPECT_TRUE(textwin::DisplaySize{}.page_fits());
  EXPECT_FALSE((textwin::DisplaySize{24, 80}.page_fits()));
}

// Each textwin name is the layer's own entity: a program may mix the spellings.
static_assert(std::is_same_v<textwin::Session, textwin::host::Session>);
static_assert(std::is_same_v<textwin::Settings, textwin::host::Settings>);
static_assert(std::is_same_v<textwin::Placement, textwin::host::Placement>);
static_assert(std::is_same_v<textwin::GlyphSet, textwin::host::GlyphSet>);
static_assert(std::is_same_v<textwin::Event, textwin::pc::Event>);
static_assert(std::is_same_v<textwin::Key, textwin::pc::Key>);
static_assert(std::is_same_v<textwin::KeyWait, textwin::pc::KeyWait>);
static_assert(std::is_same_v<textwin::MouseReport, textwin::pc::MouseReport>);
static_assert(std::is_same_v<textwin::DisplaySize, textwin::pc::DisplaySize>);
static_assert(textwin::key::kEnter == textwin::pc::key::kEnter &&
              textwin::key::kShift == textwin::pc::key::kShift);
static_assert(std::is_same_v<
              decltype(std::declval<textwin::Session&>().WaitEvent(std::chrono::milliseconds(0))),
              textwin::Event>);

}  // namespace
