// The window library on the modelled PC: opening and removing the catalogue's windows, packing
// and unpacking a full page, filling the page and writing one line, each against a plain
// memcpy/memset of the same number of bytes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "bench/quiet_host.h"
#include "bench/ratio.h"
#include "textwin/pc/machine.h"
#include "textwin/window/window.h"

namespace bench {

namespace {
QuietHost quiet_host;
}  // namespace

void FreshMachine() {
  textwin::pc::TheMachine().Attach(&quiet_host);
  textwin::pc::TheMachine().PowerOn(3);
  textwin::ResetLibrary();
}

namespace {

using Page = std::array<textwin::Cell, textwin::pc::kPageCells>;

constexpr textwin::Cell MakeCell(uint8_t character, uint8_t attr) {
  return static_cast<textwin::Cell>(character | (attr << 8));
}

struct Geometry {
  const char* name;
  int16_t row, col, height, width, attr;
  int16_t frame;
};

// The catalogue's windows: frame 2 (the notice: 1), shadow 1 below left.
constexpr std::array<Geometry, 8> kCatalogue = {{
    {"OtherError", 20, 21, 3, 39, 0x4C, 2},
    {"ConfigMissing", 4, 20, 18, 41, 0x4C, 2},
    {"Timeout", 4, 20, 13, 41, 0x4C, 2},
    {"DiskError", 5, 20, 13, 41, 0x4C, 2},
    {"DiskFull", 8, 23, 11, 38, 0x75, 2},
    {"Modem", 8, 23, 12, 38, 0x1C, 2},
    {"Printer", 8, 23, 11, 38, 0x1C, 2},
    {"RestartNotice", 12, 30, 3, 20, 0x1B, 1},
}};
constexpr int16_t kShadow = 1;

// Bytes of the rectangle saved under a window with a shadow: one row and column more.
int SavedBytes(const Geometry& g) {
  return (g.height + 1) * (g.width + 1) * 2;
}

void OpenAndRemove(benchmark::State& state, const Geometry& g, int16_t explode) {
  FreshMachine();
  for (auto _ : state) {
    int16_t frame = g.frame;
    textwin::WinOpen(g.row, g.col, g.height, g.width, g.attr, frame, kShadow, explode);
    textwin::WinRemove();
  }
  if (textwin::Library().WindowCount != 0) {
    state.SkipWithError("window left open");
  }
}

// A screen of prose in light grey on black under a reverse status line: what a window of the
// application typically opens over.
Page TextScreen() {
  constexpr std::string_view kProse =
      "The ZIPfile included the file 'SETUP.EXE'. Records are kept in alphabetical order, "
      "and each sort rewrites the index; a full disk leaves the old order in place. ";
  Page page{};
  for (int row = 0; row < textwin::pc::kRows; ++row) {
    const bool status = row == textwin::pc::kRows - 1;
    for (int col = 0; col < textwin::pc::kColumns; ++col) {
      const int i = row * textwin::pc::kColumns + col;
      const char ch = kProse[static_cast<size_t>(i * 7 + row * 13) % kProse.size()];
      page[static_cast<size_t>(i)] = MakeCell(static_cast<uint8_t>(ch), status ? 0x70 : 0x07);
    }
  }
  return page;
}

Page BlankPage() {
  Page page;
  page.fill(MakeCell(textwin::pc::kBlankChar, textwin::pc::kBlankAttr));
  return page;
}

// The largest block the packer can make: every other byte is the stream's marker, so each
// single marker becomes a 4-byte run item and no run is ever long enough to pack.
Page WorstCasePage() {
  Page page{};
  for (size_t i = 0; i < page.size(); ++i) {
    page[i] = (i % 2 == 0) ? MakeCell(0x1A, 0x08) : MakeCell('A', 0x07);
  }
  return page;
}

struct PageCase {
  const char* name;
  Page (*make)();
};
constexpr std::array<PageCase, 3> kPages = {{
    {"blank", BlankPage},
    {"text", TextScreen},
    {"worst", WorstCasePage},
}};

void Pack(benchmark::State& state, const PageCase& pc) {
  FreshMachine();
  const Page page = pc.make();
  textwin::PackResult sizes;
  for (auto _ : state) {
    sizes = textwin::PackBlock(page, textwin::pc::kPageCells, 0);
    benchmark::DoNotOptimize(sizes);
    benchmark::ClobberMemory();
  }
  state.counters["block_bytes"] = sizes.attr_bytes + sizes.char_bytes;
}

void Unpack(benchmark::State& state, const PageCase& pc) {
  FreshMachine();
  const Page page = pc.make();
  const textwin::PackResult sizes = textwin::PackBlock(page, textwin::pc::kPageCells, 0);
  textwin::RegionBuffer cells{};
  for (auto _ : state) {
    textwin::UnpackBlock(0, cells, sizes.attr_bytes, sizes.char_bytes);
    benchmark::DoNotOptimize(cells.data());
    benchmark::ClobberMemory();
  }
  // A figure for a block that does not give the page back would be worthless.
  for (size_t i = 0; i < page.size(); ++i) {
    if (cells[i] != page[i]) {
      state.SkipWithError("unpacked page differs from the packed one");
      break;
    }
  }
  state.counters["block_bytes"] = sizes.attr_bytes + sizes.char_bytes;
}

void FillPage(benchmark::State& state) {
  FreshMachine();
  int16_t character = 0xB0;
  for (auto _ : state) {
    textwin::ScreenFill(1, 1, textwin::pc::kRows, textwin::pc::kColumns, 0x1E, character, 0);
    character = static_cast<int16_t>(character ^ 1);  // a fresh value each time
  }
}

void WriteLine(benchmark::State& state) {
  FreshMachine();
  const std::string line =
      "  Either you have not configured the communications handler, or the file is gone";
  for (auto _ : state) {
    textwin::ScreenWrite(12, 1, 0x4F, line, 0);
  }
}

[[maybe_unused]] const bool registered = [] {
  for (const Geometry& g : kCatalogue) {
    for (int16_t explode : {int16_t{0}, int16_t{1}}) {
      Comparison c;
      c.name = std::string("WinOpen+WinRemove/") + g.name + "/mode" + std::to_string(explode);
      c.bytes = SavedBytes(g);
      c.copies = 2;  // the saved rectangle goes out and comes back
      Compare(c, [g, explode](benchmark::State& state) { OpenAndRemove(state, g, explode); });
    }
  }
  for (const PageCase& p : kPages) {
    Compare({std::string("PackBlock/") + p.name, Baseline::kMemcpy, textwin::pc::kPageCells * 2},
            [p](benchmark::State& state) { Pack(state, p); });
    Compare({std::string("UnpackBlock/") + p.name, Baseline::kMemcpy, textwin::pc::kPageCells * 2},
            [p](benchmark::State& state) { Unpack(state, p); });
  }
  Compare({"ScreenFill/page", Baseline::kMemset, textwin::pc::kPageCells * 2}, FillPage);
  Compare({"ScreenWrite/80", Baseline::kMemcpy, textwin::pc::kColumns * 2}, WriteLine);
  return true;
}();

}  // namespace
}  // namespace bench
