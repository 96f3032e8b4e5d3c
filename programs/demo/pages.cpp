#include "programs/demo/pages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "textwin/pc/machine.h"
#include "textwin/window/window.h"

namespace demo {
namespace {

using textwin::pc::Rect;

constexpr int16_t kDesktopAttr = 0x07;
constexpr int16_t kHeaderAttr = 0x70;
constexpr std::string_view kKeysHint = "Space/Enter: next  Esc: quit ";
// On row 2 of a display narrower than the keys' line, and of one narrower than that.
constexpr std::string_view kShortKeysHint = "Space: next Esc: quit";
constexpr std::string_view kShortestKeysHint = "Spc:next Esc:quit";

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

// The last row and the last column of the part shown.
int LastRow(Rect shown) {
  return shown.bottom() - 1;
}
int LastCol(Rect shown) {
  return shown.right() - 1;
}

// The rows and columns a layout reaches: its last row and last column on the page.
struct Reach {
  int rows;
  int cols;
};

bool Holds(Rect shown, Reach reach) {
  return LastRow(shown) >= reach.rows && LastCol(shown) >= reach.cols;
}

// How many boxes of size cells fit in a line from start, one every step cells, ending at last.
int Fitting(int start, int step, int size, int last) {
  const int room = last - start - size + 1;
  return room < 0 ? 0 : room / step + 1;
}

// Text cut to count characters at most.
std::string Cut(std::string_view text, int count) {
  return std::string(text.substr(0, static_cast<size_t>(std::max(count, 0))));
}

// Row 1: what the page shows, and the keys at the right end of the part shown; where both do not
// fit on one row, the keys go on row 2 (the pages leave it blank).
void Header(Rect shown, std::string_view text) {
  const int width = LastCol(shown);
  const auto hint_size = static_cast<int>(kKeysHint.size());
  if (static_cast<int>(text.size()) + hint_size <= width) {
    std::string line(text);
    line.resize(static_cast<size_t>(width - hint_size), ' ');
    line += kKeysHint;
    textwin::ScreenWrite(1, 1, kHeaderAttr, line, 0);
    return;
  }
  std::string title = Cut(text, width);
  title.resize(static_cast<size_t>(width), ' ');
  textwin::ScreenWrite(1, 1, kHeaderAttr, title, 0);
  std::string_view hint = kKeysHint;
  for (const std::string_view shorter : {kShortKeysHint, kShortestKeysHint}) {
    if (width < static_cast<int>(hint.size())) {
      hint = shorter;
    }
  }
  std::string keys = Cut(hint, width);
  keys.resize(static_cast<size_t>(width), ' ');
  textwin::ScreenWrite(2, 1, kHeaderAttr, keys, 0);
}

// A line of text on the last row shown from column 2, cut to the part shown; only where the
// boxes left that row free (their rows end before it).
void Note(Rect shown, int first_free_row, std::string_view text) {
  if (first_free_row <= LastRow(shown)) {
    textwin::ScreenWrite(static_cast<int16_t>(LastRow(shown)), 2, kDesktopAttr,
                         Cut(text, LastCol(shown) - 1), 0);
  }
}

// Boxes 0 to count - 1, as many a screen as fit: draw(box, place on the screen) opens each; a
// wait after each screen, its windows removed before the next.
template <typename Draw>
Step InScreens(int count, int per_screen, const NextKey& next, const Draw& draw) {
  for (int first = 0; first < count; first += per_screen) {
    for (int box = first; box < std::min(count, first + per_screen); ++box) {
      draw(box, box - first);
    }
    const Step step = next();
    RemoveAll();
    if (step != Step::kNext) {
      return step;
    }
  }
  return Step::kNext;
}

// Every style of the frame-style table, then a custom frame.
constexpr Reach kFramesWhole{24, 80};
constexpr Reach kFramesLeast{7, 13};

void FrameBox(int style, int row, int col) {
  // The last one is a custom frame: 256 plus the character (here 0x04, a diamond).
  const bool custom = style == textwin::kFrameStyles;
  Open(row, col, 5, 12, Attr(15, 1), custom ? 256 + 0x04 : style);
  textwin::WinCenter(2, custom ? "256+4" : "style " + std::to_string(style));
}

Step FramesDrawn(const NextKey& next, Rect shown) {
  const std::string note = "Style " + std::to_string(textwin::kCustomFrameStyle) +
                           " is the custom slot: blank until a style of 256+c puts c in it.";
  if (!Holds(shown, kFramesWhole)) {
    const int per_row = Fitting(2, 13, 12, LastCol(shown));
    const int rows = Fitting(3, 5, 5, LastRow(shown));
    return InScreens(textwin::kFrameStyles + 1, per_row * rows, next, [&](int style, int place) {
      if (place == 0) {
        Note(shown, 3 + rows * 5, note);
      }
      FrameBox(style, 3 + (place / per_row) * 5, 2 + (place % per_row) * 13);
    });
  }
  constexpr int kPerRow = 6;
  for (int style = 0; style <= textwin::kFrameStyles; ++style) {
    FrameBox(style, 3 + (style / kPerRow) * 5, 2 + (style % kPerRow) * 13);
  }
  textwin::ScreenWrite(24, 2, kDesktopAttr, note, 0);
  const Step step = next();
  RemoveAll();
  return step;
}

// The custom frame puts its character in the custom slot: the page gives the slot back as it
// found it (blank), so that drawn again, after a resize, it shows the same.
Step Frames(const NextKey& next, Rect shown) {
  const textwin::FrameCharTable found = textwin::Library().FrameChars;
  const Step step = FramesDrawn(next, shown);
  textwin::Library().FrameChars = found;
  return step;
}

constexpr Reach kShadowsWhole{19, 80};
constexpr Reach kShadowsLeast{11, 16};

void ShadowBox(int shadow, int row, int col) {
  constexpr std::array<std::string_view, 5> kWhere = {"none", "below left", "below right",
                                                      "above left", "above right"};
  Open(row, col, 7, 13, Attr(0, 3), 1, shadow);
  textwin::WinCenter(2, "shadow " + std::to_string(shadow));
  textwin::WinCenter(4, kWhere[static_cast<size_t>(shadow)]);
}

Step Shadows(const NextKey& next, Rect shown) {
  // A shadow is black cells beside the window: on the black desktop it would not show, so the
  // windows stand on a band of shaded blue.
  if (!Holds(shown, kShadowsWhole)) {
    textwin::ScreenFill(3, 1, static_cast<int16_t>(LastRow(shown) - 2),
                        static_cast<int16_t>(LastCol(shown)), Attr(9, 1), 0xB0, 0);
    // Each box with the row and column its shadow may take on either side.
    const int per_row = Fitting(2, 15, 15, LastCol(shown));
    const int rows = Fitting(3, 9, 9, LastRow(shown));
    return InScreens(5, per_row * rows, next, [&](int shadow, int place) {
      ShadowBox(shadow, 4 + (place / per_row) * 9, 3 + (place % per_row) * 15);
    });
  }
  textwin::ScreenFill(5, 1, 15, 80, Attr(9, 1), 0xB0, 0);
  for (int shadow = 0; shadow <= 4; ++shadow) {
    ShadowBox(shadow, 9, 3 + shadow * 15);
  }
  const Step step = next();
  RemoveAll();
  return step;
}

constexpr Reach kExplodeWhole{19, 80};
constexpr Reach kExplodeLeast{9, 16};

void ExplodeBox(int mode, int row, int col) {
  constexpr std::array<std::string_view, 10> kFrom = {
      "at once",   "centre",     "top left",    "top edge",    "top right",
      "left edge", "right edge", "bottom left", "bottom edge", "bottom right"};
  Open(row, col, 7, 15, Attr(14, 4), 2, 0, mode);
  textwin::WinCenter(2, "explode " + std::to_string(mode));
  textwin::WinCenter(4, kFrom[static_cast<size_t>(mode)]);
}

Step Explode(const NextKey& next, Rect shown) {
  if (!Holds(shown, kExplodeWhole)) {
    const int per_row = Fitting(2, 16, 15, LastCol(shown));
    const int rows = Fitting(3, 8, 7, LastRow(shown));
    return InScreens(10, per_row * rows, next, [&](int mode, int place) {
      ExplodeBox(mode, 3 + (place / per_row) * 8, 2 + (place % per_row) * 16);
    });
  }
  for (int mode = 0; mode <= 9; ++mode) {
    ExplodeBox(mode, 4 + (mode / 5) * 9, 2 + (mode % 5) * 16);
  }
  const Step step = next();
  RemoveAll();
  return step;
}

constexpr Reach kTextWhole{23, 75};

Step Text(const NextKey& next, Rect /*shown*/) {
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
  const Step step = next();
  RemoveAll();
  return step;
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

constexpr Reach kClearWhole{20, 75};

Step Clear(const NextKey& next, Rect /*shown*/) {
  Open(5, 6, 12, 32, Attr(0, 7), 1, 2);  // framed
  FillWithText(true);
  Open(5, 42, 12, 32, Attr(15, 5), 0, 2);  // no frame
  FillWithText(false);
  textwin::ScreenWrite(19, 6, kDesktopAttr,
                       "Left: a framed window. Right: a window without a frame.", 0);
  textwin::ScreenWrite(20, 6, kDesktopAttr, "Space: WinClear on each.", 0);
  if (const Step step = next(); step != Step::kNext) {
    RemoveAll();
    return step;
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
  const Step step = next();
  RemoveAll();
  return step;
}

// The status display is on row 25.
constexpr Reach kStatusWhole{25, 80};

Step Status(const NextKey& next, Rect /*shown*/) {
  textwin::Library().ShowStatus = 1;
  for (int i = 0; i < 6; ++i) {
    Open(3 + i * 2, 4 + i * 6, 8, 30, Attr(static_cast<int16_t>(9 + i), 0), 1 + i, 1);
    textwin::WinCenter(3, "window " + std::to_string(i + 1));
  }
  textwin::ScreenWrite(24, 2, kDesktopAttr,
                       "Row 25 from column 70: windows open, save buffer bytes in use.", 0);
  const Step step = next();
  RemoveAll();
  textwin::Library().ShowStatus = 0;
  return step;
}

constexpr Reach kSoundWhole{23, 80};
// Smaller: from row 3, column 2, four columns apart; no row for the note.
constexpr Reach kSoundLeast{20, 51};

Step Sound(const NextKey& next, Rect shown) {
  const bool whole = Holds(shown, kSoundWhole);
  constexpr std::array<std::string_view, 4> kSound = {"silent", "a speaker click", "the bell",
                                                      "a sweep up, down on close"};
  for (int mode = 0; mode <= 3; ++mode) {
    textwin::Library().SoundMode = static_cast<int16_t>(mode);
    if (whole) {
      Open(5 + mode * 4, 8 + mode * 8, 5, 36, Attr(0, 6), 1, 2, 1);
    } else {
      Open(3 + mode * 4, 2 + mode * 4, 5, 36, Attr(0, 6), 1, 2, 1);
    }
    textwin::WinCenter(1, "SoundMode " + std::to_string(mode));
    textwin::WinCenter(2, kSound[static_cast<size_t>(mode)]);
  }
  if (whole) {
    textwin::ScreenWrite(
        23, 2, kDesktopAttr,
        "Tones and clicks play on the PC speaker of a Linux console; elsewhere silent.", 0);
  }
  const Step step = next();
  for (int mode = 3; mode >= 0; --mode) {
    textwin::Library().SoundMode = static_cast<int16_t>(mode);
    textwin::WinRemove();
  }
  return step;
}

constexpr Reach kSnowWhole{18, 65};
// Smaller: at row 3, column 3 (its shadow in column 2).
constexpr Reach kSnowLeast{15, 52};

Step Snow(const NextKey& next, Rect shown) {
  textwin::Library().SnowCheck = 1;
  if (Holds(shown, kSnowWhole)) {
    Open(6, 15, 12, 50, Attr(15, 2), 8, 1, 1);
  } else {
    Open(3, 3, 12, 50, Attr(15, 2), 8, 1, 1);
  }
  textwin::WinCenter(3, "SnowCheck 1");
  textwin::WinCenter(5, "every cell waits for a display retrace");
  textwin::WinCenter(6, "(port 0x3DA), and the opening animation");
  textwin::WinCenter(7, "runs without its pauses between frames");
  const Step step = next();
  RemoveAll();
  textwin::Library().SnowCheck = 0;
  return step;
}

constexpr Reach kStackWhole{24, 80};
// One window of 8 x 24 from row 3, column 3, and the row below it for the note.
constexpr Reach kStackLeast{11, 26};

// Removes the windows one by one, a few frames apart.
void RemoveSlowly() {
  while (textwin::Library().WindowCount > 0) {
    textwin::WinRemove();
    for (int i = 0; i < 5; ++i) {
      textwin::pc::TheMachine().FramePause();
    }
  }
}

void StackWindow(int i, int row) {
  Open(row, 3 + i * 2, 8, 24,
       Attr(static_cast<int16_t>(15 - i % 7), static_cast<int16_t>(1 + i % 7)), 1 + i % 16);
  textwin::WinCenter(1, "window " + std::to_string(i + 1));
}

Step Stack(const NextKey& next, Rect shown) {
  constexpr int kWindows = 28;
  constexpr std::string_view kRemoved = "All removed: the screen is as it was before the first.  ";
  if (!Holds(shown, kStackWhole)) {
    // Fewer windows, each a column further right, down a smaller slope: the last row for the
    // note.
    const int windows = std::min(kWindows, Fitting(3, 2, 24, LastCol(shown)));
    const int slope = Fitting(3, 1, 8, LastRow(shown) - 1);
    for (int i = 0; i < windows; ++i) {
      StackWindow(i, 3 + (i % slope));
    }
    Note(shown, LastRow(shown),
         std::to_string(windows) + " windows open. Space removes them one by one.");
    if (const Step step = next(); step != Step::kNext) {
      RemoveAll();
      return step;
    }
    RemoveSlowly();
    textwin::ScreenFill(static_cast<int16_t>(LastRow(shown)), 1, 1,
                        static_cast<int16_t>(LastCol(shown)), kDesktopAttr, ' ', 0);
    Note(shown, LastRow(shown), kRemoved);
    return next();
  }
  for (int i = 0; i < kWindows; ++i) {
    StackWindow(i, 3 + (i % 14));
  }
  textwin::ScreenWrite(24, 2, kDesktopAttr, "28 windows open. Space removes them one by one.", 0);
  if (const Step step = next(); step != Step::kNext) {
    RemoveAll();
    return step;
  }
  RemoveSlowly();
  textwin::ScreenWrite(24, 2, kDesktopAttr, kRemoved, 0);
  return next();
}

// A page, what its layout for the whole page reaches, and the least part it can be laid out in
// (the whole's reach for a page drawn at fixed places only).
struct PageEntry {
  Page page;
  Reach whole;
  Reach least;
};

// The title of the frames page names the styles of the table.
static_assert(textwin::kFrameStyles == 18, "the frames page's title says styles 0-17");
constexpr std::array<PageEntry, 9> kEntries = {{
    {{"frames", "Frame styles 0-17 and a custom character", Frames}, kFramesWhole, kFramesLeast},
    {{"shadows", "Shadow positions 0-4", Shadows}, kShadowsWhole, kShadowsLeast},
    {{"explode", "Explode modes 0-9: where windows grow from", Explode},
     kExplodeWhole,
     kExplodeLeast},
    {{"text", "Text operations and the eight title positions", Text}, kTextWhole, kTextWhole},
    {{"clear", "WinClear", Clear}, kClearWhole, kClearWhole},
    {{"status", "The status display", Status}, kStatusWhole, kStatusWhole},
    {{"sound", "Sound modes 0-3", Sound}, kSoundWhole, kSoundLeast},
    {{"snow", "The snow check", Snow}, kSnowWhole, kSnowLeast},
    {{"stack", "A stack of 28 windows", Stack}, kStackWhole, kStackLeast},
}};

constexpr std::array<Page, kEntries.size()> PagesOf(const std::array<PageEntry, 9>& entries) {
  std::array<Page, kEntries.size()> pages{};
  for (size_t i = 0; i < entries.size(); ++i) {
    pages[i] = entries[i].page;
  }
  return pages;
}
constexpr std::array<Page, kEntries.size()> kPages = PagesOf(kEntries);

// Text wrapped at spaces into lines of width at most, from row 3 down to the last row shown.
void Paragraph(Rect shown, std::string_view text) {
  const auto width = static_cast<size_t>(std::max(LastCol(shown) - 2, 1));
  int row = 3;
  while (!text.empty() && row <= LastRow(shown)) {
    size_t take = std::min(width, text.size());
    if (take < text.size()) {
      const size_t space = text.rfind(' ', take);
      if (space != std::string_view::npos && space > 0) {
        take = space;
      }
    }
    textwin::ScreenWrite(static_cast<int16_t>(row), 2, kDesktopAttr,
                         std::string(text.substr(0, take)), 0);
    text.remove_prefix(take);
    while (!text.empty() && text.front() == ' ') {
      text.remove_prefix(1);
    }
    ++row;
  }
}

std::string Size(Reach reach) {
  return std::to_string(reach.cols) + " x " + std::to_string(reach.rows);
}

}  // namespace

Rect WholePage() {
  return Rect{1, 1, 25, 80};
}

std::span<const Page> Pages() {
  return kPages;
}

bool ShowPage(size_t index, const NextKey& next, const ShownPart& shown_part) {
  const auto pages = Pages();
  const std::string heading = std::to_string(index + 1) + "/" + std::to_string(pages.size()) + " " +
                              std::string(pages[index].title);
  for (;;) {
    const Rect shown = shown_part();
    textwin::ScreenFill(1, 1, 25, 80, kDesktopAttr, ' ', 0);
    Step step = Step::kNext;
    if (const PageEntry& entry = kEntries[index]; Holds(shown, entry.least)) {
      Header(shown, heading);
      step = pages[index].show(next, shown);
    } else {
      // Drawn at fixed places (or too small even for one box): said so, and the next page.
      const Reach display{LastRow(shown), LastCol(shown)};
      Header(shown, heading.substr(0, heading.find(' ')) + " (needs " + Size(entry.least) + ") " +
                        std::string(pages[index].title));
      Paragraph(shown, "This page needs a display of " + Size(entry.least) +
                           " or more; this one shows " + Size(display) +
                           ". Space or Enter: the next page.");
      step = next();
    }
    if (step != Step::kRedraw) {
      return step == Step::kNext;
    }
  }
}

void Tour(const NextKey& next, const ShownPart& shown) {
  for (size_t i = 0; i < Pages().size(); ++i) {
    if (!ShowPage(i, next, shown)) {
      return;
    }
  }
}

}  // namespace demo
