// The renderer for any page and last-sent pair, colour mode, adapter, terminal size and
// erase capabilities (bce, ech): the last-sent page is painted, then the page; both outputs
// are fed to a terminal emulator (erasing in the terminal's own colours where there is no
// bce), which must then show the page cell by cell (glyph, colours, bold, underline, blink,
// reverse) inside the terminal's size and nothing beyond it. Without ech no CSI n X is sent.
// A second encoding of the same page sends nothing. Each page may have a character plane
// (characters beyond the code page, wide ones at every edge), sent in the UTF-8 glyph set.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// A plane from the input over page: narrow characters and wide ones (on one row: a first half
// in the last column is left out), each cell's byte made '?' as the typed calls make it.
std::vector<textwin::pc::PlaneCell> PlaneFromInput(FuzzedDataProvider& input, Page& page) {
  using textwin::pc::PlaneCell;
  using textwin::pc::PlaneKind;
  std::vector<PlaneCell> plane;
  const int entries = input.ConsumeIntegralInRange<int>(0, 40);
  if (entries == 0) {
    return plane;
  }
  plane.resize(textwin::pc::kPageCells);
  // Characters libvterm gives the widths the library does.
  static constexpr char32_t kNarrow[] = {U'Ł', U'€', U'✓', U'Щ', U'β'};
  static constexpr char32_t kWide[] = {U'中', U'文', U'ア', U'가'};
  for (int n = 0; n < entries && input.remaining_bytes() > 0; ++n) {
    const auto at = input.ConsumeIntegralInRange<std::size_t>(0, plane.size() - 1);
    const auto clear = [&](std::size_t i) {  // the whole character at i goes
      if (plane[i].kind == PlaneKind::kWideLead) {
        plane[i + 1] = {};
      } else if (plane[i].kind == PlaneKind::kWideTail) {
        plane[i - 1] = {};
      }
      plane[i] = {};
    };
    const bool wide = input.ConsumeBool();
    if (wide && at % textwin::pc::kColumns != textwin::pc::kColumns - 1) {
      clear(at);
      clear(at + 1);
      const char32_t ch = kWide[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kWide) - 1)];
      plane[at] = PlaneCell{.ch = ch, .kind = PlaneKind::kWideLead};
      plane[at + 1] = PlaneCell{.ch = ch, .kind = PlaneKind::kWideTail};
    } else {
      clear(at);
      plane[at] = PlaneCell{
          .ch = kNarrow[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kNarrow) - 1)],
          .kind = PlaneKind::kNarrow};
    }
  }
  for (std::size_t i = 0; i < plane.size(); ++i) {
    if (plane[i].kind != PlaneKind::kNone) {
      page[i] = static_cast<uint16_t>((page[i] & 0xFF00) | '?');
    }
  }
  return plane;
}

textwin::host::PagePlane EntriesOf(const std::vector<textwin::pc::PlaneCell>& plane) {
  textwin::host::PagePlane entries;
  for (std::size_t i = 0; i < plane.size(); ++i) {
    if (plane[i].kind != textwin::pc::PlaneKind::kNone) {
      entries.push_back({static_cast<int>(i), plane[i]});
    }
  }
  return entries;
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
  const std::vector<textwin::pc::PlaneCell> last_plane = PlaneFromInput(input, last_sent);
  const std::vector<textwin::pc::PlaneCell> plane = PlaneFromInput(input, page);

  textwin::host::Renderer renderer(mode, caps);
  renderer.SetTerminalSize(rows, cols);
  static renderer_checks::Terminal terminal;
  terminal.Start(emulator_rows, emulator_cols, caps.bce, caps.ech);
  terminal.Feed(renderer.TakeSequence());
  terminal.Feed(renderer.Encode(last_sent, mono_first, EntriesOf(last_plane)));
  terminal.CheckShows(last_sent, mode, mono_first, rows, cols, last_plane);
  const textwin::host::PagePlane entries = EntriesOf(plane);
  terminal.Feed(renderer.Encode(page, mono_adapter, entries));
  terminal.CheckShows(page, mode, mono_adapter, rows, cols, plane);
  if (!renderer.Encode(page, mono_adapter, entries).empty()) {
    Fail("an unchanged page sends bytes", 0, 0);
  }
  return 0;
}
