/*
 * Gives signed 16-bit callers access to the machine's memory by segment and offset. Addresses pass
 * through U, which keeps their bits, and the dword routines are built from two word accesses, low
 * word first.
 */
#include "textwin/pc/machine.h"
#include "textwin/screen/screen.h"

namespace textwin {
namespace {

// Segments such as 0xB800 arrive as negative numbers (-18432); the cast restores the unsigned
// value.
uint16_t U(int16_t value) {
  return static_cast<uint16_t>(value);
}

}  // namespace

int16_t MemReadByte(int16_t segment, int16_t offset) {
  return pc::TheMachine().ReadByte(U(segment), U(offset));
}

int16_t MemReadWord(int16_t segment, int16_t offset) {
  return static_cast<int16_t>(pc::TheMachine().ReadWord(U(segment), U(offset)));
}

int32_t MemReadDword(int16_t segment, int16_t offset) {
  const pc::Machine& machine = pc::TheMachine();
  const uint32_t low = machine.ReadWord(U(segment), U(offset));
  // The cast wraps the offset within the segment: after 0xFFFE the high word comes from offset 0.
  const uint32_t high = machine.ReadWord(U(segment), static_cast<uint16_t>(U(offset) + 2));
  return static_cast<int32_t>(high << 16 | low);
}

void MemWriteByte(int16_t segment, int16_t offset, int16_t value) {
  pc::TheMachine().WriteByte(U(segment), U(offset), static_cast<uint8_t>(value));
}

void MemWriteWord(int16_t segment, int16_t offset, int16_t value) {
  pc::TheMachine().WriteWord(U(segment), U(offset), U(value));
}

void MemWriteDword(int16_t segment, int16_t offset, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  pc::Machine& machine = pc::TheMachine();
  // 0x12345678 puts 0x5678 at offset and 0x1234 two bytes on, the order MemReadDword expects.
  machine.WriteWord(U(segment), U(offset), static_cast<uint16_t>(bits));
  machine.WriteWord(U(segment), static_cast<uint16_t>(U(offset) + 2),
                    static_cast<uint16_t>(bits >> 16));
}

}  // namespace textwin
