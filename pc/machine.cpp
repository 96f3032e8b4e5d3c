#include "pc/machine.h"

#include <algorithm>
#include <cstdlib>

namespace pc {
namespace {

// The host of a machine nobody attached to: silent, keyless, and its Exit ends the process.
class DetachedHost final : public Host {
 public:
  void Show() override {}
  void Bell() override {}
  void Tone(int, int) override {}
  void SpeakerPort(uint8_t) override {}
  void FramePause() override {}
  bool WaitForKey() override { return false; }
  void ConsoleOutput(std::string_view) override {}
  [[noreturn]] void Exit(int status) override { std::_Exit(status); }
};

DetachedHost detached_host;

constexpr uint32_t kVideoStart = 0xA0000;
constexpr uint32_t kVideoEnd = 0xC0000;
constexpr uint8_t kRetraceBits = 0x09;  // display enable (0) and vertical retrace (3)

}  // namespace

Machine::Machine() : host_(&detached_host) {
  PowerOn(3);
}

void Machine::Attach(Host* host) {
  host_ = host != nullptr ? host : &detached_host;
}

void Machine::PowerOn(int mode) {
  memory_.fill(0);
  interrupts_enabled_ = true;
  retrace_ = true;
  speaker_port_ = 0x30;
  keyboard_.clear();
  video_stores_ = 0;
  unmasked_video_stores_ = 0;
  retrace_starts_ = 0;

  const bool mono = mode == 7;
  // Equipment word: bits 4-5 give the initial video mode (10: 80x25 colour, 11: mono).
  WriteWord(kBiosSegment, kEquipmentWord, mono ? 0x0030 : 0x0020);
  WriteWord(kBiosSegment, kColumnCount, kColumns);
  memory_[kVideoModeOffset] = static_cast<uint8_t>(mode);
  const uint16_t segment = mono ? kMonoSegment : kColorSegment;
  for (int cell = 0; cell < kPageCells; ++cell) {
    const uint32_t address = Linear(segment, static_cast<uint16_t>(cell * 2));
    memory_[address] = kBlankChar;
    memory_[address + 1] = kBlankAttr;
  }
  SetCursor(0, 0);
  video_stores_ = 0;
}

uint8_t Machine::ReadByte(uint16_t segment, uint16_t offset) const {
  return memory_[Linear(segment, offset)];
}

uint16_t Machine::ReadWord(uint16_t segment, uint16_t offset) const {
  return static_cast<uint16_t>(ReadByte(segment, offset) |
                               ReadByte(segment, static_cast<uint16_t>(offset + 1)) << 8);
}

void Machine::WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
  Store(Linear(segment, offset), value, true);
}

void Machine::WriteWord(uint16_t segment, uint16_t offset, uint16_t value) {
  Store(Linear(segment, offset), static_cast<uint8_t>(value), true);
  Store(Linear(segment, static_cast<uint16_t>(offset + 1)), static_cast<uint8_t>(value >> 8), true);
}

void Machine::Store(uint32_t address, uint8_t value, bool by_program) {
  memory_[address] = value;
  if (address >= kVideoStart && address < kVideoEnd) {
    ++video_stores_;
    if (by_program && interrupts_enabled_) ++unmasked_video_stores_;
  }
}

uint8_t Machine::In(uint16_t port) {
  switch (port) {
    case kStatusPort:
      retrace_ = !retrace_;
      if (retrace_) ++retrace_starts_;
      return retrace_ ? kRetraceBits : 0;
    case kSpeakerPort:
      return speaker_port_;
    default:
      return 0xFF;
  }
}

void Machine::Out(uint16_t port, uint8_t value) {
  if (port == kSpeakerPort) {
    speaker_port_ = value;
    host_->SpeakerPort(value);
  }
}

std::optional<Key> Machine::PollKey() {
  if (keyboard_.empty()) return std::nullopt;
  const Key key = keyboard_.front();
  keyboard_.pop_front();
  return key;
}

std::optional<Key> Machine::ReadKey() {
  if (keyboard_.empty()) {
    host_->Show();
    if (!host_->WaitForKey() || keyboard_.empty()) return std::nullopt;
  }
  return PollKey();
}

int Machine::CursorRow() const {
  return ReadByte(kBiosSegment, kCursorPage0 + 1) + 1;
}
int Machine::CursorColumn() const {
  return ReadByte(kBiosSegment, kCursorPage0) + 1;
}

void Machine::SetCursor(int row0, int col0) {
  memory_[Linear(kBiosSegment, kCursorPage0)] = static_cast<uint8_t>(col0);
  memory_[Linear(kBiosSegment, kCursorPage0 + 1)] = static_cast<uint8_t>(row0);
}

void Machine::ConsoleWrite(std::string_view bytes) {
  for (const char byte : bytes) TeletypeByte(static_cast<uint8_t>(byte));
  host_->ConsoleOutput(bytes);
}

void Machine::TeletypeByte(uint8_t byte) {
  int row = std::min(CursorRow() - 1, kRows - 1);
  int col = std::min(CursorColumn() - 1, kColumns - 1);
  switch (byte) {
    case '\a':
      host_->Show();
      host_->Bell();
      return;
    case '\b':
      if (col > 0) --col;
      break;
    case '\r':
      col = 0;
      break;
    case '\n':
      if (row == kRows - 1) {
        ScrollUp();
      } else {
        ++row;
      }
      break;
    default:
      Store(Linear(ActiveSegment(), static_cast<uint16_t>((row * kColumns + col) * 2)), byte,
            false);
      if (++col == kColumns) {
        col = 0;
        if (row == kRows - 1) {
          ScrollUp();
        } else {
          ++row;
        }
      }
      break;
  }
  SetCursor(row, col);
}

void Machine::ScrollUp() {
  const uint16_t segment = ActiveSegment();
  for (int cell = 0; cell < kPageCells; ++cell) {
    const uint16_t value =
        cell < kPageCells - kColumns ? PageCell(cell + kColumns) : uint16_t{0x0720};
    const uint32_t address = Linear(segment, static_cast<uint16_t>(cell * 2));
    Store(address, static_cast<uint8_t>(value), false);
    Store(address + 1, static_cast<uint8_t>(value >> 8), false);
  }
}

void Machine::PlayTone(int frequency_hz, int duration_us) {
  host_->Tone(frequency_hz, duration_us);
}

void Machine::FramePause() {
  host_->Show();
  host_->FramePause();
}

void Machine::Exit(int status) {
  host_->Show();
  host_->Exit(status);
  std::abort();  // a host's Exit never returns
}

uint16_t Machine::ActiveSegment() const {
  return (ReadWord(kBiosSegment, kEquipmentWord) & 0x30) == 0x30 ? kMonoSegment : kColorSegment;
}

uint16_t Machine::PageCell(int index) const {
  return ReadWord(ActiveSegment(), static_cast<uint16_t>(index * 2));
}

void Machine::CopyPage(std::span<uint16_t, kPageCells> cells) const {
  const uint32_t base = Linear(ActiveSegment(), 0);
  for (int i = 0; i < kPageCells; ++i) {
    cells[i] = static_cast<uint16_t>(memory_[base + 2 * i] | memory_[base + 2 * i + 1] << 8);
  }
}

Machine& TheMachine() {
  static Machine machine;
  return machine;
}

}  // namespace pc
