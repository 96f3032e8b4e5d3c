// Screen primitives: colour attributes, cell addressing in text video memory, direct string
// writes along a row or down a column, and the memory access family.
#pragma once

#include <cstdint>
#include <string_view>

#include "textwin/pc/machine.h"

namespace textwin {

// Reduces fg modulo 32 and bg modulo 8 in place and returns the attribute byte they make
// (16-31 blink); dark grey on black (8) comes back as light grey on black (7).
int16_t ColorAttr(int16_t& fg, int16_t& bg);

// Writes text left to right from (row, col) with the low byte of attr. Cells are addressed
// linearly: past the last column the text goes on at column 1 of the next row. A nonzero
// snow flag waits for a display retrace before every character.
void ScreenWrite(int16_t row, int16_t col, int16_t attr, std::string_view text, int16_t snow);
// The same, top to bottom: each further character 80 cells after the one before.
void ScreenWriteDown(int16_t row, int16_t col, int16_t attr, std::string_view text, int16_t snow);

int16_t MemReadByte(int16_t segment, int16_t offset);
int16_t MemReadWord(int16_t segment, int16_t offset);
int32_t MemReadDword(int16_t segment, int16_t offset);
void MemWriteByte(int16_t segment, int16_t offset, int16_t value);
void MemWriteWord(int16_t segment, int16_t offset, int16_t value);
void MemWriteDword(int16_t segment, int16_t offset, int32_t value);

// Cell addressing shared by every routine that touches video memory.
// The text segment of the adapter in use: 0xB000 when bits 4-5 of the equipment word are
// both set, else 0xB800.
inline uint16_t VideoSegment() {
  return pc::TheMachine().ActiveSegment();
}
// Byte offset of (row, col): 2 x ((row - 1) x columns + (col - 1)), modulo 65,536, with
// the column count read from the firmware data.
inline uint16_t CellOffset(int row, int col) {
  // Unsigned arithmetic wraps like the 16-bit offset it computes, whatever the column count.
  const uint32_t columns = pc::TheMachine().ReadWord(pc::kBiosSegment, pc::kColumnCount);
  const auto r = static_cast<uint32_t>(row - 1);
  const auto c = static_cast<uint32_t>(col - 1);
  return static_cast<uint16_t>(2 * (r * columns + c));
}
// Waits while the retrace bit of port 0x3DA reads 1, then while it reads 0.
void WaitForRetrace();
// Stores one cell (character low, attribute high) at offset in the video segment.
inline void StoreCell(uint16_t segment, uint16_t offset, uint16_t cell) {
  pc::TheMachine().WriteWord(segment, offset, cell);
}
inline uint16_t LoadCell(uint16_t segment, uint16_t offset) {
  return pc::TheMachine().ReadWord(segment, offset);
}

// Masks interrupts for the lifetime of the guard and enables them when it ends.
class InterruptsMasked {
 public:
  InterruptsMasked() { pc::TheMachine().DisableInterrupts(); }
  ~InterruptsMasked() { pc::TheMachine().EnableInterrupts(); }
  InterruptsMasked(const InterruptsMasked&) = delete;
  InterruptsMasked& operator=(const InterruptsMasked&) = delete;
};

}  // namespace textwin
