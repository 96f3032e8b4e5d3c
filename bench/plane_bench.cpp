// What a page of Chinese text (every cell a half of a wide character in the plane) costs to
// show on the terminal, beside a page of code page text: one show is the machine's plane taken
// (CurrentPlane) and the whole page painted (the renderer's terminal unknown: cleared, then
// every cell that is not blank sent); bytes_out is the bytes of one show.
#include <cstdint>
#include <string>

#include "bench/quiet_host.h"
#include "bench/ratio.h"
#include "textwin/host/page.h"
#include "textwin/host/vt/renderer.h"
#include "textwin/pc/machine.h"
#include "textwin/window/typed.h"

namespace bench {
namespace {

constexpr int kPageBytes = textwin::pc::kPageCells * 2;

// Fills the page, row by row, with text repeated to 80 cells.
void FillPage(const std::string& row_text) {
  FreshMachine();
  for (int row = 1; row <= textwin::pc::kRows; ++row) {
    textwin::typed::ScreenWrite(row, 1, 0x1E, row_text);
  }
}

void ShowWholePage(benchmark::State& state) {
  const textwin::host::Page text = textwin::host::CurrentPage();
  textwin::host::Renderer renderer(textwin::host::ColorMode::kAnsi16);
  size_t bytes = 0;
  size_t shows = 0;
  for (auto _ : state) {
    renderer.Invalidate();
    const textwin::host::PagePlane plane = textwin::host::CurrentPlane();
    const std::string out = renderer.Encode(text, false, plane);
    benchmark::DoNotOptimize(out.data());
    bytes += out.size();
    ++shows;
  }
  if (shows > 0) {
    state.counters["bytes_out"] = static_cast<double>(bytes) / static_cast<double>(shows);
  }
}

std::string Repeated(const std::string& unit, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += unit;
  }
  return out;
}

[[maybe_unused]] const bool registered = [] {
  // 80 cells: 10 times 8 code page characters; 10 times 4 Chinese characters of two cells.
  Compare({"Show/page-of-code-page-text", Baseline::kMemcpy, kPageBytes},
          [](benchmark::State& state) {
            FillPage(Repeated("Grüße, ", 10) + "ab" + Repeated("x", 8));
            ShowWholePage(state);
          });
  Compare({"Show/page-of-chinese-text", Baseline::kMemcpy, kPageBytes},
          [](benchmark::State& state) {
            FillPage(Repeated("中文字幕", 10));
            ShowWholePage(state);
          });
  return true;
}();

}  // namespace
}  // namespace bench
