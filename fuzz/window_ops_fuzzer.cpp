// Random sequences of window operations with arbitrary arguments: WinOpen, WinRemove,
// WinPrint, WinTitle, WinCenter, WinClear, ScreenWrite, ScreenWriteDown and ColorAttr, and the
// typed text calls with text beyond the code page (wide characters, combining marks), under
// random settings, on a page of varied cells and characters beyond the code page. Checks:
//   - no memory of the machine outside the video segment changes (no fatal stop is hit but
//     the save area's, whose line is checked; the firmware data is then allowed to move the
//     cursor);
//   - opening a window changes only cells of its saved area, removing one only cells of its
//     saved area;
//   - once every window is removed, page 0 is exactly as it was before the first, its
//     character plane too, as long as no operation changed a cell of page 0 (or its plane
//     entry) outside the saved areas of the open windows;
//   - after every operation the plane holds whole wide characters: each first half followed
//     on its row by its second, each second half after its first.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "fuzz/window_ops_checks.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"  // textwin::pc::ProgramExit
#include "textwin/screen/screen.h"
#include "textwin/window/typed.h"
#include "textwin/window/window.h"

namespace {

using window_ops_checks::Fail;
using window_ops_checks::Page;

constexpr std::size_t kMostOperations = 64;

Page ReadPage() {
  Page page{};
  textwin::pc::TheMachine().CopyPage(page);
  return page;
}

using Plane = std::array<textwin::pc::PlaneCell, textwin::pc::kPageCells>;

Plane ReadPlane() {
  Plane plane{};
  for (int i = 0; i < textwin::pc::kPageCells; ++i) {
    plane[static_cast<std::size_t>(i)] = textwin::pc::TheMachine().Plane(i);
  }
  return plane;
}

// Each wide character of the plane is whole, on one row.
void CheckWholeWideCharacters(const Plane& plane) {
  using textwin::pc::PlaneKind;
  for (int i = 0; i < textwin::pc::kPageCells; ++i) {
    const auto& cell = plane[static_cast<std::size_t>(i)];
    const bool lead_ok = cell.kind != PlaneKind::kWideLead ||
                         (i % textwin::pc::kColumns != textwin::pc::kColumns - 1 &&
                          plane[static_cast<std::size_t>(i + 1)].kind == PlaneKind::kWideTail &&
                          plane[static_cast<std::size_t>(i + 1)].ch == cell.ch);
    const bool tail_ok = cell.kind != PlaneKind::kWideTail ||
                         (i % textwin::pc::kColumns != 0 &&
                          plane[static_cast<std::size_t>(i - 1)].kind == PlaneKind::kWideLead);
    if (!lead_ok || !tail_ok) {
      Fail("half a wide character in the plane", i);
    }
  }
}

// UTF-8 text from the input: pieces of an alphabet beyond the code page (wide characters,
// combining marks, emoji), code page characters and raw bytes.
std::string TextBeyondTheCodePage(FuzzedDataProvider& input) {
  static constexpr const char* kPieces[] = {"中",       "文",           "😀",  "€", "Ł", "✓",
                                            "\xcc\x81", "\xe2\x83\x9d", "a",  " ", "é", "╔",
                                            "\xff",     "\xe4\xb8",     "ア", "Щ"};
  std::string text;
  const int pieces = input.ConsumeIntegralInRange<int>(0, 40);
  for (int i = 0; i < pieces && input.remaining_bytes() > 0; ++i) {
    text += kPieces[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kPieces) - 1)];
  }
  return text;
}

// The saved areas of open windows, top window last.
class Areas {
 public:
  void Add(int index) {
    const textwin::WindowRecord& w =
        textwin::Library().WindowTable[static_cast<std::size_t>(index)];
    rects_[count_++] = textwin::SavedRect(w.Row, w.Col, w.Height, w.Width, w.Shadow);
  }
  std::span<const textwin::Rect> rects() const { return std::span(rects_).first(count_); }

 private:
  std::array<textwin::Rect, textwin::kWindowTableEntries> rects_{};
  std::size_t count_ = 0;
};

// The saved area of window entry `index` alone.
Areas SavedArea(int index) {
  Areas areas;
  areas.Add(index);
  return areas;
}

Areas OpenWindowsArea() {
  Areas areas;
  for (int i = 1; i <= textwin::Library().WindowCount; ++i) {
    areas.Add(i);
  }
  return areas;
}

int16_t AnyNumber(FuzzedDataProvider& input) {
  // Mostly numbers near the page, sometimes anything at all.
  if (input.ConsumeIntegralInRange<int>(0, 7) == 0) {
    return input.ConsumeIntegral<int16_t>();
  }
  return input.ConsumeIntegralInRange<int16_t>(-3, 90);
}

class Interpreter {
 public:
  explicit Interpreter(FuzzedDataProvider& input) : input_(input) {}

  // Runs the operations; false when a fatal stop ended the program.
  bool Run() {
    for (std::size_t n = 0; n < kMostOperations && input_.remaining_bytes() > 0; ++n) {
      const int op = input_.ConsumeIntegralInRange<int>(0, 12);
      if (!Step(op)) {
        return false;
      }
    }
    while (textwin::Library().WindowCount > 0) {
      if (!Step(1)) {
        return false;
      }
    }
    return true;
  }
  bool page_check_holds() const { return page_check_holds_; }

 private:
  bool Step(int op) {
    const Page before = ReadPage();
    const Plane plane_before = ReadPlane();
    const int count = textwin::Library().WindowCount;
    try {
      switch (op) {
        case 0:
          if (count + 1 >= textwin::kMaxOpenWindows) {
            return true;  // "Too many windows." is not the point here
          }
          Open(before);
          return true;
        case 1:
          if (count > 0) {
            Remove(before);
          }
          return true;
        case 10:
        case 11:
        case 12:
          TypedText(op);
          break;
        default:
          Text(op);
          break;
      }
    } catch (const textwin::pc::ProgramExit& exit) {
      if (exit.status != 0 && exit.status != 1) {
        Fail("a fatal stop with an odd status", exit.status);
      }
      return false;
    }
    // Text that lands outside every window is not restored: the final page check no longer
    // holds (and once it does not, there is nothing more to look at).
    const Plane plane_after = ReadPlane();
    CheckWholeWideCharacters(plane_after);
    if (page_check_holds_ &&
        (window_ops_checks::ChangedOutside(before, ReadPage(), OpenWindowsArea().rects()) >= 0 ||
         PlaneChangedOutside(plane_before, plane_after))) {
      page_check_holds_ = false;
    }
    return true;
  }

  // Whether a plane entry outside the saved areas of the open windows changed.
  static bool PlaneChangedOutside(const Plane& before, const Plane& after) {
    const Areas areas = OpenWindowsArea();
    for (int i = 0; i < textwin::pc::kPageCells; ++i) {
      if (before[static_cast<std::size_t>(i)] == after[static_cast<std::size_t>(i)]) {
        continue;
      }
      const int row = i / textwin::pc::kColumns + 1;
      const int col = i % textwin::pc::kColumns + 1;
      bool inside = false;
      for (const textwin::Rect& rect : areas.rects()) {
        inside = inside || rect.contains(row, col);
      }
      if (!inside) {
        return true;
      }
    }
    return false;
  }

  // The typed calls with text beyond the code page; what they refuse changes nothing.
  void TypedText(int op) {
    const int row = AnyNumber(input_);
    const int col = AnyNumber(input_);
    const auto attr = input_.ConsumeIntegralInRange<int16_t>(0, 255);
    const std::string text = TextBeyondTheCodePage(input_);
    const Page before = ReadPage();
    const Plane plane_before = ReadPlane();
    try {
      switch (op) {
        case 10:
          textwin::typed::ScreenWrite(row, col, attr, text);
          break;
        case 11:
          textwin::typed::WinPrint(row, col, attr, text);
          break;
        default:
          textwin::typed::WinTitle(
              static_cast<textwin::TitlePosition>(input_.ConsumeIntegralInRange<int16_t>(1, 8)),
              text);
          break;
      }
    } catch (const std::logic_error&) {  // std::invalid_argument too
      if (ReadPage() != before || ReadPlane() != plane_before) {
        Fail("a refused typed call changed the page", 0);
      }
    }
  }

  void Open(const Page& before) {
    const int16_t row = AnyNumber(input_);
    const int16_t col = AnyNumber(input_);
    const int16_t height = AnyNumber(input_);
    const int16_t width = AnyNumber(input_);
    const auto attr = input_.ConsumeIntegral<int16_t>();
    auto frame = input_.ConsumeIntegralInRange<int16_t>(-2, 300);
    const auto shadow = input_.ConsumeIntegralInRange<int16_t>(-1, 5);
    // Mostly no animation: each frame of one redraws the growing window. Windows far
    // larger than the page are not animated (a frame per row would take long).
    const bool page_sized = std::abs(height) <= 100 && std::abs(width) <= 100;
    const auto explode = input_.ConsumeIntegralInRange<int>(0, 3) == 0 && page_sized
                             ? input_.ConsumeIntegralInRange<int16_t>(-1, 10)
                             : int16_t{0};
    textwin::WinOpen(row, col, height, width, attr, frame, shadow, explode);
    CheckOnlyInside(before, SavedArea(textwin::Library().WindowCount),
                    "WinOpen changed a cell outside its saved area");
  }

  void Remove(const Page& before) {
    const Areas area = SavedArea(textwin::Library().WindowCount);
    textwin::WinRemove();
    CheckOnlyInside(before, area, "WinRemove changed a cell outside the saved area");
  }

  void CheckOnlyInside(const Page& before, const Areas& area, const char* what) {
    if (textwin::Library().ShowStatus != 0) {
      page_check_holds_ = false;  // the status line is written outside the windows
      return;
    }
    const int cell = window_ops_checks::ChangedOutside(before, ReadPage(), area.rects());
    if (cell >= 0) {
      Fail(what, cell);
    }
  }

  void Text(int op) {
    int16_t fg = input_.ConsumeIntegral<int16_t>();
    int16_t bg = input_.ConsumeIntegral<int16_t>();
    const bool colours = fg >= 0 && bg >= 0;
    const int16_t attr = textwin::ColorAttr(fg, bg);
    // Colours of 0 or more give an attribute byte; negative ones stay negative when reduced.
    if (colours ? attr < 0 || attr > 255 || fg > 31 || bg > 7
                : fg < -31 || fg > 31 || bg < -7 || bg > 7) {
      Fail("ColorAttr out of range", attr);
    }
    const int16_t row = AnyNumber(input_);
    const int16_t col = AnyNumber(input_);
    const std::string text = input_.ConsumeRandomLengthString(100);
    const int16_t snow = textwin::Library().SnowCheck;
    switch (op) {
      case 2:
        textwin::WinPrint(row, col, attr, text);
        break;
      case 3:
        textwin::WinPrintText(row, col, text);
        break;
      case 4:
        textwin::WinTitle(input_.ConsumeIntegralInRange<int16_t>(0, 9), text);
        break;
      case 5:
        textwin::WinCenter(row, text);
        break;
      case 6:
        textwin::WinCenterColor(row, attr, text);
        break;
      case 7:
        textwin::WinClear();
        break;
      case 8:
        textwin::ScreenWrite(row, col, attr, text, snow);
        break;
      default:
        textwin::ScreenWriteDown(row, col, attr, text, snow);
        break;
    }
  }

  FuzzedDataProvider& input_;
  bool page_check_holds_ = true;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  window_ops_checks::QuietHost host;
  textwin::pc::TheMachine().PowerOn(input.ConsumeBool() ? 7 : 3);
  textwin::ResetLibrary();
  textwin::LibraryState& lib = textwin::Library();
  lib.SnowCheck = input.ConsumeIntegralInRange<int>(0, 7) == 0 ? 1 : 0;
  lib.SoundMode = input.ConsumeIntegralInRange<int16_t>(-1, 2);
  lib.ShowStatus = input.ConsumeIntegralInRange<int>(0, 7) == 0 ? 1 : 0;

  // A page of varied cells, so a restore that gives back the wrong cells shows.
  Page varied{};
  window_ops_checks::FillVariedPage(input.ConsumeIntegral<uint32_t>(), varied);
  textwin::pc::TheMachine().StoreWords(textwin::pc::TheMachine().ActiveSegment(), 0, varied);
  // Characters beyond the code page over it, so a removal that loses them shows.
  for (int row = 1; row <= textwin::pc::kRows; row += 3) {
    textwin::typed::ScreenWrite(row, 1 + row % 7, 0x1E, "中文€Ł😀é\xcc\x81 ア✓");
  }
  const Page start = ReadPage();
  const Plane start_plane = ReadPlane();
  // Kept from run to run (it holds a copy of every piece of memory that is not zero).
  static window_ops_checks::MemoryOutsideVideo memory;
  memory.Take();

  Interpreter interpreter(input);
  const bool ended_normally = interpreter.Run();
  if (!ended_normally) {
    if (host.console_text().find("Not enough room to save the screen.") == std::string::npos) {
      Fail("a fatal stop other than the full save area", 0);
    }
    memory.CheckUnchanged(true);
    return 0;
  }
  memory.CheckUnchanged(false);
  if (interpreter.page_check_holds() && (ReadPage() != start || ReadPlane() != start_plane)) {
    Fail("page 0 is not as it was after every window was removed", 0);
  }
  return 0;
}
