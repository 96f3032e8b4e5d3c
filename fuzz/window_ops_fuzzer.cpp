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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/recording_host.h"
#include "screen/screen.h"
#include "window/window.h"

namespace {

[[noreturn]] void Fail(const char* what, int detail) {
  std::fprintf(stderr, "window_ops_fuzzer: %s (%d)\n", what, detail);
  std::abort();
}

constexpr uint32_t kMemoryBytes = 0x100000;
constexpr uint32_t kFirmwareFirst = 0x400;  // the firmware data area, segment 0x40
constexpr uint32_t kFirmwareEnd = 0x500;
constexpr std::size_t kMostOperations = 64;

using Page = std::array<uint16_t, pc::kPageCells>;
using Mask = std::array<bool, pc::kPageCells>;

Page ReadPage() {
  Page page{};
  pc::TheMachine().CopyPage(page);
  return page;
}

// Index of the cell at 0-based (row, col) of a page.
std::size_t CellIndex(int row, int col) {
  return static_cast<std::size_t>(row) * pc::kColumns + static_cast<std::size_t>(col);
}

std::vector<uint8_t> ReadMemory() {
  const auto memory = pc::TheMachine().Memory();
  return {memory.begin(), memory.end()};
}

// The bytes of [first, end) are as they were.
void CheckUnchanged(const std::vector<uint8_t>& before, uint32_t first, uint32_t end) {
  const auto memory = pc::TheMachine().Memory();
  if (first < end && std::memcmp(memory.data() + first, before.data() + first, end - first) != 0) {
    uint32_t address = first;
    while (memory[address] == before[address]) {
      ++address;
    }
    Fail("memory outside the video segment changed at", static_cast<int>(address));
  }
}

// The bytes outside the video segment (and outside the firmware data, where allowed) are
// as they were.
void CheckOutsideVideo(const std::vector<uint8_t>& before, bool firmware_may_change) {
  const uint32_t video = uint32_t{pc::TheMachine().ActiveSegment()} << 4;
  if (firmware_may_change) {
    CheckUnchanged(before, 0, kFirmwareFirst);
    CheckUnchanged(before, kFirmwareEnd, video);
  } else {
    CheckUnchanged(before, 0, video);
  }
  CheckUnchanged(before, video + 0x10000, kMemoryBytes);
}

// Cells of page 0 inside the saved area of window entry `index`.
void AddSavedArea(int index, Mask& mask) {
  const textwin::WindowRecord& w = textwin::Library().WindowTable[static_cast<std::size_t>(index)];
  const textwin::Rect rect = textwin::SavedRect(w.Row, w.Col, w.Height, w.Width, w.Shadow);
  for (int row = 1; row <= pc::kRows; ++row) {
    for (int col = 1; col <= pc::kColumns; ++col) {
      if (rect.contains(row, col)) {
        mask[CellIndex(row - 1, col - 1)] = true;
      }
    }
  }
}

Mask OpenWindowsArea() {
  Mask mask{};
  for (int i = 1; i <= textwin::Library().WindowCount; ++i) {
    AddSavedArea(i, mask);
  }
  return mask;
}

// The first changed cell outside mask, or -1.
int ChangedOutside(const Page& before, const Page& after, const Mask& mask) {
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] != after[i] && !mask[i]) {
      return static_cast<int>(i);
    }
  }
  return -1;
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
    } catch (const pc::ProgramExit& exit) {
      if (exit.status != 0 && exit.status != 1) {
        Fail("a fatal stop with an odd status", exit.status);
      }
      return false;
    }
    if (ChangedOutside(before, ReadPage(), OpenWindowsArea()) >= 0) {
      page_check_holds_ = false;  // text landed outside every window: nothing restores it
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
    Mask mask{};
    AddSavedArea(textwin::Library().WindowCount, mask);
    CheckOnlyInside(before, mask, "WinOpen changed a cell outside its saved area");
  }

  void Remove(const Page& before) {
    Mask mask{};
    AddSavedArea(textwin::Library().WindowCount, mask);
    textwin::WinRemove();
    CheckOnlyInside(before, mask, "WinRemove changed a cell outside the saved area");
  }

  void CheckOnlyInside(const Page& before, const Mask& mask, const char* what) {
    if (textwin::Library().ShowStatus != 0) {
      page_check_holds_ = false;  // the status line is written outside the windows
      return;
    }
    const int cell = ChangedOutside(before, ReadPage(), mask);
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
  pc::RecordingHost host;
  pc::TheMachine().PowerOn(input.ConsumeBool() ? 7 : 3);
  textwin::ResetLibrary();
  textwin::LibraryState& lib = textwin::Library();
  lib.SnowCheck = input.ConsumeIntegralInRange<int>(0, 7) == 0 ? 1 : 0;
  lib.SoundMode = input.ConsumeIntegralInRange<int16_t>(-1, 2);
  lib.ShowStatus = input.ConsumeIntegralInRange<int>(0, 7) == 0 ? 1 : 0;

  // A page of varied cells, so a restore that gives back the wrong cells shows.
  const auto seed = input.ConsumeIntegral<uint32_t>();
  const uint16_t segment = pc::TheMachine().ActiveSegment();
  for (uint32_t i = 0; i < pc::kPageCells; ++i) {
    const uint32_t mixed = (i * 2654435761U) ^ seed;
    const bool blank = (mixed >> 7) % 3 != 0;  // runs of blanks among other cells
    const auto cell = static_cast<uint16_t>(blank ? 0x0720 : mixed >> 11);
    pc::TheMachine().WriteWord(segment, static_cast<uint16_t>(2 * i), cell);
  }
  const Page start = ReadPage();
  const std::vector<uint8_t> memory = ReadMemory();

  Interpreter interpreter(input);
  const bool ended_normally = interpreter.Run();
  if (!ended_normally) {
    if (host.ConsoleText().find("Not enough room to save the screen.") == std::string::npos) {
      Fail("a fatal stop other than the full save area", 0);
    }
    CheckOutsideVideo(memory, true);
    return 0;
  }
  CheckOutsideVideo(memory, false);
  if (interpreter.page_check_holds() && ReadPage() != start) {
    Fail("page 0 is not as it was after every window was removed", 0);
  }
  return 0;
}
