// Random sequences of window operations with arbitrary arguments: WinOpen, WinRemove,
// WinPrint, WinTitle, WinCenter, WinClear, ScreenWrite, ScreenWriteDown and ColorAttr, under
// random settings, on a page of varied cells. Checks:
//   - no memory of the machine outside the video segment changes (no fatal stop is hit but
//     the save area's, whose line is checked; the firmware data is then allowed to move the
//     cursor);
//   - opening a window changes only cells of its saved area, removing one only cells of its
//     saved area;
//   - once every window is removed, page 0 is exactly as it was before the first, as long as
//     no operation changed a cell of page 0 outside the saved areas of the open windows.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/window_ops_checks.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"  // textwin::pc::ProgramExit
#include "textwin/screen/screen.h"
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
      const int op = input_.ConsumeIntegralInRange<int>(0, 9);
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
    if (page_check_holds_ &&
        window_ops_checks::ChangedOutside(before, ReadPage(), OpenWindowsArea().rects()) >= 0) {
      page_check_holds_ = false;
    }
    return true;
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
  const Page start = ReadPage();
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
  if (interpreter.page_check_holds() && ReadPage() != start) {
    Fail("page 0 is not as it was after every window was removed", 0);
  }
  return 0;
}
