#include "programs/demo/pages.h"

#include <array>
#include <cstdint>
#include <string>

#include "textwin/pc/machine.h"
#include "textwin/window/window.h"

namespace demo {
namespace {

constexpr int16_t kDesktopAttr = 0x07;
constexpr int16_t kHeaderAttr = 0x70;
constexpr std::string_view kKeysHint = "Space/Enter: next  Esc: quit ";

int16_t Attr(int16_t fg, int16_t bg) {
  return textwin::ColorAttr(fg, bg);
}

// Opens a window and returns nothing; frame is taken by value so callers can pass literals.
void Open(int row, int col, int height, int width, int16_t attr, int frame, int shadow = 0,
          int explode = 0) {
  auto f = static_cast<int16_t>(frame);
  textwin::WinOpen(static_cast<int16_t>(row), static_cast<int16_t>(col),
                   static_cast<int16_t>(height), static_cast<int16_t>(width), attr, f,
                   static_cast<int16_t>(shadow), static_cast<int16_t>(explode));
}

void RemoveAll() {
  while (textwin::Library().WindowCount > 0) {
    textwin::WinRemove();
  }
}

// Row 1: what the page shows, and the keys.
void Header(std::string_view text) {
  std::string line(text);
  line.resize(80 - kKeysHint.size(), ' ');
  line += kKeysHint;
  textwin::ScreenWrite(1, 1, kHeaderAttr, line, 0);
}

// Every style of the frame-style table, then a custom frame.
bool Frames(const NextKey& next) {
  constexpr int kPerRow = 6;
  for (int style = 0; style <= textwin::kFrameStyles; ++style) {
    const int row = 3 + (style / kPerRow) * 5;
    const int col = 2 + (style % kPerRow) * 13;
    // The last one is a custom frame: 256 plus the character (here 0x04, a diamond).
    const bool custom = style == textwin::kFrameStyles;
    Open(row, col, 5, 12, Attr(15, 1), custom ? 256 + 0x04 : style);
    textwin::WinCenter(2, custom ? "256+4" : "style " + std::to_string(style));
  }
  textwin::ScreenWrite(24, 2, kDesktopAttr,
                       "Style " + std::to_string(textwin::kCustomFrameStyle) +
                           " is the custom slot: blank until a style of 256+c puts c in it.",
                       0);
  const bool go_on = next();
  RemoveAll();
  return go_on;
}

bool Shadows(const NextKey& next) {
  constexpr std::array<std::string_view, 5> kWhere = {"none", "below left", "below right",
                                                      "above left", "above right"};
  // A shadow is black cells beside the window: on the black desktop it would not show, so the
  // windows stand on a band of shaded blue.
  textwin::ScreenFill(5, 1, 15, 80, Attr(9, 1), 0xB0, 0);
  for (int shadow = 0; shadow <= 4; ++shadow) {
    Open(9, 3 + shadow * 15, 7, 13, Attr(0, 3), 1, shadow);
    textwin::WinCenter(2, "shadow " + std::to_string(shadow));
    textwin::WinCenter(4, kWhere[static_cast<size_t>(shadow)]);
  }
  const bool go_on = next();
  RemoveAll();
  return go_on;
}

bool Explode(const NextKey& next) {
  constexpr std::array<std::string_view, 10> kFrom = {
      "at once",   "centre",     "top left",    "top edge",    "top right",
      "left edge", "right edge", "bottom left", "bottom edge", "bottom right"};
  for (int mode = 0; mode <= 9; ++mode) {
    Open(4 + (mode / 5) * 9, 2 + (mode % 5) * 16, 7, 15, Attr(14, 4), 2, 0, mode);
    textwin::WinCenter(2, "explode " + std::to_string(mode));
    textwin::WinCenter(4, kFrom[static_cast<size_t>(mode)]);
  }
  const bool go_on = next();
  RemoveAll();
  return go_on;
}

bool Text(const NextKey& next) {
  Open(3, 5, 20, 70, Attr(15, 1), 2, 1, 1);
  textwin::WinTitle(1, " 1 ");
  textwin::WinTitle(2, " 2 top centre ");
  textwin::WinTitle(3, " 3 ");
  textwin::WinTitle(4, " 4 ");
  textwin::WinTitle(5, " 5 bottom centre ");
  textwin::WinTitle(6, " 6 ");
  textwin::WinTitle(7, " 7 ");
  textwin::WinTitle(8, " 8 ");
  textwin::WinPrint(3, 4, Attr(14, 1), "WinPrint (3, 4): at a window position, in its own colours");
  textwin::WinPrintText(5, 4, "WinPrintText (5, 4): in the window's colours");
  textwin::WinCenter(8, "WinCenter: centred on the window's width");
  textwin::WinCenterColor(10, Attr(0, 7), " WinCenterColor: centred, in its own colours ");
  textwin::WinPrintText(13, 4, "WinTitle 1-8: top left, centre, right; bottom left,");
  textwin::WinPrintText(14, 4, "centre, right; down the left side and the right side.");
  textwin::WinPrintText(
      16, 4, "Texts are code page 437: \x01 \x03 \x0E \xB1 \xDB \xE0\xE1\xE3 all show as glyphs.");
  const bool go_on = next();
  RemoveAll();
  return go_on;
}

// Text in every cell a window's text may use: inside the frame, or all of a frameless one.
void FillWithText(bool framed) {
  const int inset = framed ? 1 : 0;
  const std::string line(static_cast<size_t>(32 - 2 * inset), 'x');
  for (int row = inset; row < 12 - inset; ++row) {
    textwin::WinPrintText(static_cast<int16_t>(row), static_cast<int16_t>(inset), line);
  }
  textwin::WinTitle(2, " a title ");
}

bool Clear(const NextKey& next) {
  Open(5, 6, 12, 32, Attr(0, 7), 1, 2);  // framed
  FillWithText(true);
  Open(5, 42, 12, 32, Attr(15, 5), 0, 2);  // no frame
  FillWithText(false);
  textwin::ScreenWrite(19, 6, kDesktopAttr,
                       "Left: a framed window. Right: a window without a frame.", 0);
  textwin::ScreenWrite(20, 6, kDesktopAttr, "Space: WinClear on each.", 0);
  if (!next()) {
    RemoveAll();
    return false;
  }
  // WinClear acts on the top window: the frameless one (all of it, the title too), then,
  // with that one removed, the framed one (inside the frame; frame and title stay).
  const auto& lib = textwin::Library();
  const textwin::WindowRecord right = lib.WindowTable[static_cast<size_t>(lib.WindowCount)];
  textwin::WinClear();
  textwin::WinRemove();
  textwin::WinClear();
  Open(right.Row, right.Col, right.Height, right.Width, right.Attr, right.Frame, right.Shadow);
  textwin::ScreenWrite(20, 6, kDesktopAttr, "After WinClear.         ", 0);
  const bool go_on = next();
  RemoveAll();
  return go_on;
}

bool Status(const NextKey& next) {
  textwin::Library().ShowStatus = 1;
  for (int i = 0; i < 6; ++i) {
    Open(3 + i * 2, 4 + i * 6, 8, 30, Attr(static_cast<int16_t>(9 + i), 0), 1 + i, 1);
    textwin::WinCenter(3, "window " + std::to_string(i + 1));
  }
  textwin::ScreenWrite(24, 2, kDesktopAttr,
                       "Row 25 from column 70: windows open, save buffer bytes in use.", 0);
  const bool go_on = next();
  RemoveAll();
  textwin::Library().ShowStatus = 0;
  return go_on;
}

bool Sound(const NextKey& next) {
  constexpr std::array<std::string_view, 4> kSound = {"silent", "a speaker click", "the bell",
                                                      "a sweep up, down on close"};
  for (int mode = 0; mode <= 3; ++mode) {
    textwin::Library().SoundMode = static_cast<int16_t>(mode);
    Open(5 + mode * 4, 8 + mode * 8, 5, 36, Attr(0, 6), 1, 2, 1);
    textwin::WinCenter(1, "SoundMode " + std::to_string(mode));
    textwin::WinCenter(2, kSound[static_cast<size_t>(mode)]);
  }
  textwin::ScreenWrite(
      23, 2, kDesktopAttr,
      "Tones and clicks play on the PC speaker of a Linux console; elsewhere silent.", 0);
  const bool go_on = next();
  for (int mode = 3; mode >= 0; --mode) {
    textwin::Library().SoundMode = static_cast<int16_t>(mode);
    textwin::WinRemove();
  }
  return go_on;
}

bool Snow(const NextKey& next) {
  textwin::Library().SnowCheck = 1;
  Open(6, 15, 12, 50, Attr(15, 2), 8, 1, 1);
  textwin::WinCenter(3, "SnowCheck 1");
  textwin::WinCenter(5, "every cell waits for a display retrace");
  textwin::WinCenter(6, "(port 0x3DA), and the opening animation");
  textwin::WinCenter(7, "runs without its pauses between frames");
  const bool go_on = next();
  RemoveAll();
  textwin::Library().SnowCheck = 0;
  return go_on;
}

bool Stack(const NextKey& next) {
  constexpr int kWindows = 28;
  for (int i = 0; i < kWindows; ++i) {
    Open(3 + (i % 14), 3 + i * 2, 8, 24,
         Attr(static_cast<int16_t>(15 - i % 7), static_cast<int16_t>(1 + i % 7)), 1 + i % 16);
    textwin::WinCenter(1, "window " + std::to_string(i + 1));
  }
  textwin::ScreenWrite(24, 2, kDesktopAttr, "28 windows open. Space removes them one by one.", 0);
  if (!next()) {
    RemoveAll();
    return false;
  }
  while (textwin::Library().WindowCount > 0) {
    textwin::WinRemove();
    for (int i = 0; i < 5; ++i) {
      textwin::pc::TheMachine().FramePause();
    }
  }
  textwin::ScreenWrite(24, 2, kDesktopAttr,
                       "All removed: the screen is as it was before the first.  ", 0);
  return next();
}

// The title of the frames page names the styles of the table.
static_assert(textwin::kFrameStyles == 18, "the frames page's title says styles 0-17");
constexpr std::array<Page, 9> kPages = {{
    {"frames", "Frame styles 0-17 and a custom character", Frames},
    {"shadows", "Shadow positions 0-4", Shadows},
    {"explode", "Explode modes 0-9: where windows grow from", Explode},
    {"text", "Text operations and the eight title positions", Text},
    {"clear", "WinClear", Clear},
    {"status", "The status display", Status},
    {"sound", "Sound modes 0-3", Sound},
    {"snow", "The snow check", Snow},
    {"stack", "A stack of 28 windows", Stack},
}};

}  // namespace

std::span<const Page> Pages() {
  return kPages;
}

bool ShowPage(size_t index, const NextKey& next) {
  const auto pages = Pages();
  textwin::ScreenFill(1, 1, 25, 80, kDesktopAttr, ' ', 0);
  Header(std::to_string(index + 1) + "/" + std::to_string(pages.size()) + " " +
         std::string(pages[index].title));
  return pages[index].show(next);
}

void Tour(const NextKey& next) {
  for (size_t i = 0; i < Pages().size(); ++i) {
    if (!ShowPage(i, next)) {
      return;
    }
  }
}

}  // namespace demo
