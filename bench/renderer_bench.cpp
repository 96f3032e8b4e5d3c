// The renderer's encoder: bytes for a full-page change, for one message window appearing and
// for one changed cell, each against a memcpy of the page it has to compare.
#include <array>
#include <cstdint>
#include <string>

#include "bench/quiet_host.h"
#include "bench/ratio.h"
#include "reporter/reporter.h"
#include "textwin/host/vt/renderer.h"
#include "textwin/pc/machine.h"

namespace bench {
namespace {

constexpr int kPageBytes = textwin::pc::kPageCells * 2;

textwin::host::Page Uniform(uint16_t cell) {
  textwin::host::Page page;
  page.fill(cell);
  return page;
}

// Every cell different from the cell at the same place in the other page (character and
// attribute both).
textwin::host::Page Patterned(int seed) {
  textwin::host::Page page{};
  for (int i = 0; i < textwin::pc::kPageCells; ++i) {
    const auto ch = static_cast<uint16_t>('!' + (i * 7 + seed) % 90);
    const auto attr = static_cast<uint16_t>(seed == 0 ? 0x07 : 0x1E);
    page[static_cast<size_t>(i)] = static_cast<uint16_t>(ch | attr << 8);
  }
  return page;
}

// A blank screen with the missing-configuration message on it, drawn by the catalogue.
textwin::host::Page WithMessageWindow() {
  FreshMachine();
  reporter::MessageCatalogue catalogue;
  catalogue.ShowMessage(reporter::MessageKind::ConfigMissingMessage, 53);
  textwin::host::Page page{};
  textwin::pc::TheMachine().CopyPage(page);
  return page;
}

// Encodes the two pages in turn, one Encode per iteration, after a first full paint.
void EncodeAlternating(benchmark::State& state, const textwin::host::Page& a,
                       const textwin::host::Page& b) {
  textwin::host::Renderer renderer(textwin::host::ColorMode::kAnsi16);
  renderer.Encode(a, false);
  bool to_b = true;
  size_t bytes = 0;
  size_t encodes = 0;
  for (auto _ : state) {
    const std::string out = renderer.Encode(to_b ? b : a, false);
    benchmark::DoNotOptimize(out.data());
    bytes += out.size();
    ++encodes;
    to_b = !to_b;
  }
  if (encodes > 0) {
    state.counters["bytes_out"] = static_cast<double>(bytes) / static_cast<double>(encodes);
  }
}

[[maybe_unused]] const bool registered = [] {
  Compare({"Encode/full-page-change", Baseline::kMemcpy, kPageBytes},
          [](benchmark::State& state) { EncodeAlternating(state, Patterned(0), Patterned(1)); });
  Compare({"Encode/message-window-appears", Baseline::kMemcpy, kPageBytes},
          [](benchmark::State& state) {
            const textwin::host::Page window = WithMessageWindow();
            EncodeAlternating(state, Uniform(0x0720), window);
          });
  Compare({"Encode/one-cell", Baseline::kMemcpy, kPageBytes}, [](benchmark::State& state) {
    textwin::host::Page changed = Uniform(0x0720);
    changed[12 * textwin::pc::kColumns + 40] = 0x4E41;
    EncodeAlternating(state, Uniform(0x0720), changed);
  });
  return true;
}();

}  // namespace
}  // namespace bench
