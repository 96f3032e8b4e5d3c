// The renderer for any page and last-sent pair, colour mode, adapter, terminal size and
// erase capabilities (bce, ech): the last-sent page is painted, then the page; both outputs
// are fed to a terminal emulator (erasing in the terminal's own colours where there is no
// bce), which must then show the page cell by cell (glyph, colours, bold, underline, blink,
// reverse) inside the terminal's size and nothing beyond it. Without ech no CSI n X is sent.
// A second encoding of the same page sends nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/renderer_checks.h"
#include "textwin/host/vt/renderer.h"
#include "textwin/host/vt/terminal_capabilities.h"

namespace {

using renderer_checks::Fail;
using textwin::host::ColorMode;
using textwin::host::Page;

// A page from the input: a background cell, then rectangles and single cells.
void PaintFromInput(FuzzedDataProvider& input, Page& page) {
  const int shapes = input.ConsumeIntegralInRange<int>(0, 12);
  for (int n = 0; n < shapes && input.remaining_bytes() > 0; ++n) {
    const auto cell = input.ConsumeIntegral<uint16_t>();
    if (input.ConsumeBool()) {
      page[input.ConsumeIntegralInRange<std::size_t>(0, page.size() - 1)] = cell;
      continue;
    }
    const int top = input.ConsumeIntegralInRange<int>(0, textwin::pc::kRows - 1);
    const int left = input.ConsumeIntegralInRange<int>(0, textwin::pc::kColumns - 1);
    const int bottom = input.ConsumeIntegralInRange<int>(top, textwin::pc::kRows - 1);
    const int right = input.ConsumeIntegralInRange<int>(left, textwin::pc::kColumns - 1);
    const bool varied = input.ConsumeBool();  // the characters run on from the cell's
    renderer_checks::FillRect(page, top, left, bottom, right, cell, varied);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto mode = static_cast<ColorMode>(input.ConsumeIntegralInRange<int>(0, 3));
  textwin::host::TerminalCapabilities caps;
  caps.bce = input.ConsumeBool();
  caps.ech = input.ConsumeBool();
  const bool mono_first = input.ConsumeBool();
  const bool mono_adapter = input.ConsumeBool();
  const int rows = input.ConsumeIntegralInRange<int>(1, 30);
  const int cols = input.ConsumeIntegralInRange<int>(1, 100);
  const int emulator_rows = std::max(rows, input.ConsumeIntegralInRange<int>(1, 30));
  const int emulator_cols = std::max(cols, input.ConsumeIntegralInRange<int>(1, 100));

  Page last_sent{};
  last_sent.fill(input.ConsumeIntegral<uint16_t>());
  PaintFromInput(input, last_sent);
  Page page = last_sent;
  if (input.ConsumeBool()) {
    page.fill(input.ConsumeIntegral<uint16_t>());
  }
  PaintFromInput(input, page);

  textwin::host::Renderer renderer(mode, caps);
  renderer.SetTerminalSize(rows, cols);
  static renderer_checks::Terminal terminal;
  terminal.Start(emulator_rows, emulator_cols, caps.bce, caps.ech);
  terminal.Feed(renderer.TakeSequence());
  terminal.Feed(renderer.Encode(last_sent, mono_first));
  terminal.CheckShows(last_sent, mode, mono_first, rows, cols);
  terminal.Feed(renderer.Encode(page, mono_adapter));
  terminal.CheckShows(page, mode, mono_adapter, rows, cols);
  if (!renderer.Encode(page, mono_adapter).empty()) {
    Fail("an unchanged page sends bytes", 0, 0);
  }
  return 0;
}
