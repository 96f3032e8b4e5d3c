#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "textwin/pc/machine.h"
#include "textwin/screen/screen.h"

namespace textwin {

void WaitForRetrace() {
  pc::Machine& machine = pc::TheMachine();
  while ((machine.In(pc::kStatusPort) & 1) != 0) {
  }
  while ((machine.In(pc::kStatusPort) & 1) == 0) {
  }
}

namespace {

// Stores text from (row, col), each further character step bytes after the one before.
void WriteCells(int16_t row, int16_t col, int16_t attr, std::string_view text, int16_t snow,
                int step) {
  InterruptsMasked masked;  // enabled again on return, also after an empty text
  uint16_t offset = CellOffset(row, col);
  const uint16_t segment = VideoSegment();
  const auto attr_byte = static_cast<uint16_t>(static_cast<uint16_t>(attr) & 0xFF);
  if (snow == 0 && step == 2) {
    // Along a row at full speed: the cells go in as blocks of consecutive words, made up
    // kChunk at a time in a buffer.
    constexpr std::size_t kChunk = 128;
    std::array<uint16_t, kChunk> cells{};
    while (!text.empty()) {
      const std::size_t n = std::min(text.size(), kChunk);
      for (std::size_t i = 0; i < n; ++i) {
        cells[i] = static_cast<uint16_t>(attr_byte << 8 | static_cast<uint8_t>(text[i]));
      }
      pc::TheMachine().StoreWords(segment, offset, std::span(cells).first(n));
      offset = static_cast<uint16_t>(offset + 2 * n);
      text.remove_prefix(n);
    }
    return;
  }
  for (const char ch : text) {
    if (snow != 0) {
      WaitForRetrace();
    }
    StoreCell(segment, offset, static_cast<uint16_t>(attr_byte << 8 | static_cast<uint8_t>(ch)));
    offset = static_cast<uint16_t>(offset + step);
  }
}

}  // namespace

void ScreenWrite(int16_t row, int16_t col, int16_t attr, std::string_view text, int16_t snow) {
  WriteCells(row, col, attr, text, snow, 2);
}

void ScreenWriteDown(int16_t row, int16_t col, int16_t attr, std::string_view text, int16_t snow) {
  WriteCells(row, col, attr, text, snow, pc::kRowBytes);
}

}  // namespace textwin
