// The modelled PC: 1 MiB of real-mode memory (firmware data and text video memory are
// ordinary locations in it), the display status port 0x3DA, the speaker port 0x61, the
// interrupt flag, the keyboard buffer, the console and the speaker. Whoever runs the
// machine attaches a Host; the machine reaches the outside world only through it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "textwin/pc/events.h"
#include "textwin/pc/mouse.h"
#include "textwin/pc/rect.h"

namespace textwin::pc {

inline constexpr uint16_t kColorSegment = 0xB800;
inline constexpr uint16_t kMonoSegment = 0xB000;
inline constexpr uint16_t kStatusPort = 0x3DA;
inline constexpr uint16_t kSpeakerPort = 0x61;
inline constexpr int kPageCells = kRows * kColumns;
inline constexpr int kRowBytes = 2 * kColumns;  // one row of the page in video memory
inline constexpr uint8_t kBlankChar = 0x20;
inline constexpr uint8_t kBlankAttr = 0x07;

// Firmware data locations (segment 0x40 unless noted).
inline constexpr uint16_t kBiosSegment = 0x40;
inline constexpr uint16_t kEquipmentWord = 0x10;     // bits 4-5: initial video mode
inline constexpr uint16_t kColumnCount = 0x4A;       // text columns per row
inline constexpr uint16_t kCursorPage0 = 0x50;       // column byte, then row byte (0-based)
inline constexpr uint16_t kVideoModeOffset = 0x449;  // at segment 0

// What the character plane holds for one cell of the active page, beside the code page byte in
// video memory: nothing (kNone: the byte says the character), a character of one cell, the lead
// of a character two cells wide (the next cell, on the same row, is its tail) or that tail; with
// up to kPlaneMarks combining marks joined to the character (more are dropped).
enum class PlaneKind : uint8_t { kNone, kNarrow, kWideLead, kWideTail };
inline constexpr int kPlaneMarks = 3;
struct PlaneCell {
  char32_t ch = 0;
  std::array<char32_t, kPlaneMarks> marks{};  // 0 past the last mark
  PlaneKind kind = PlaneKind::kNone;
  friend bool operator==(const PlaneCell&, const PlaneCell&) = default;
};

// The outside world as the machine sees it. Every call comes from the machine's thread.
// The machine is the one layer that shows the screen before the program waits or makes a
// sound: it calls Show before every frame pause, key wait, bell, tone and the exit, so a
// host's other calls need not show it themselves.
class Host {
 public:
  virtual ~Host() = default;
  // Mirror the modelled screen now.
  virtual void Show() = 0;
  // The console wrote the bell character.
  virtual void Bell() = 0;
  // The speaker plays frequency_hz (0: silence) for duration_us microseconds.
  virtual void Tone(int frequency_hz, int duration_us) = 0;
  // The program wrote value to port 0x61 (bits 0-1 drive the speaker).
  virtual void SpeakerPort(uint8_t value) = 0;
  // One frame of an opening animation has been drawn; wait before the next.
  virtual void FramePause() = 0;
  // The next key the user typed, waiting at most timeout_ms for it (kWaitForever: until a
  // key comes or the input ends; 0: not at all; the wait sleeps, it never spins). One key a
  // call: keys typed after it stay with the host, in typed order, for the calls after, so the
  // machine shows the screen before each key it takes. Other events that come meanwhile are
  // dropped (a mouse report is noted by the machine's mouse driver first: NoteMouse).
  virtual KeyWait WaitForKey(int timeout_ms) = 0;
  // The next event of any kind, waiting at most timeout_ms for it, one a call as with keys. A
  // host without events of its own gives its keys.
  virtual Event WaitForEvent(int timeout_ms) { return EventOf(WaitForKey(timeout_ms)); }
  // Whether the host reports the mouse (it is on, and the display has one).
  virtual bool MousePresent() const { return false; }
  // The console wrote these bytes (already stored on the screen where it has one).
  virtual void ConsoleOutput(std::string_view bytes) = 0;
  // The program ends with this exit status.
  [[noreturn]] virtual void Exit(int status) = 0;
};

// The PC the program runs on. There is exactly one, TheMachine(): it is never passed
// around, and everything reaches it through that call. It lives in static storage,
// constant-initialised to all zero bytes (so it lies in untouched zero pages): until the
// first PowerOn its memory is all zero, the interrupts are enabled and no host is attached.
class Machine {
 public:
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Resets the whole machine for video mode 3 (colour) or 7 (monochrome): memory zeroed,
  // firmware data set, page 0 of the mode's video segment filled with blank cells, cursor
  // home, interrupts enabled, keyboard empty. The attached host stays attached.
  void PowerOn(int mode);
  // nullptr detaches. With no host attached the machine has a host without keys that writes
  // console text to standard error and whose Exit ends the process with the status.
  void Attach(Host* host) { host_ = host; }
  Host& host() { return host_ != nullptr ? *host_ : DetachedHost(); }
  bool HasHost() const { return host_ != nullptr; }

  // Memory: segment:offset, little endian; a word's second byte wraps within the segment.
  uint8_t ReadByte(uint16_t segment, uint16_t offset) const {
    return memory_[Linear(segment, offset)];
  }
  uint16_t ReadWord(uint16_t segment, uint16_t offset) const {
    return static_cast<uint16_t>(ReadByte(segment, offset) |
                                 ReadByte(segment, static_cast<uint16_t>(offset + 1)) << 8);
  }
  void WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
    Store(Linear(segment, offset), value, true);
  }
  void WriteWord(uint16_t segment, uint16_t offset, uint16_t value) {
    Store(Linear(segment, offset), static_cast<uint8_t>(value), true);
    Store(Linear(segment, static_cast<uint16_t>(offset + 1)), static_cast<uint8_t>(value >> 8),
          true);
  }
  // Consecutive words at segment:offset, offset + 2, ... (each address wrapping within the
  // segment as WriteWord's does): stored, filled and loaded exactly as that many
  // WriteWord/ReadWord calls would, and counted alike.
  void StoreWords(uint16_t segment, uint16_t offset, std::span<const uint16_t> words);
  void FillWords(uint16_t segment, uint16_t offset, uint16_t word, std::size_t count);
  void LoadWords(uint16_t segment, uint16_t offset, std::span<uint16_t> words) const;
  // The whole memory by linear address, read only (for checks that nothing else changed).
  std::span<const uint8_t, 0x100000> Memory() const { return memory_; }
  // Whether anything was stored into the piece of kStorePieceBytes holding linear address
  // `address` since PowerOn cleared the memory (its own firmware data and page included). A
  // piece nothing was stored into still holds zero bytes, so such a check need compare only
  // the pieces stored into.
  static constexpr uint32_t kStorePieceBytes = 0x1000;
  bool StoredInto(uint32_t address) const {
    return dirty_[(address & (kMemoryBytes - 1)) >> kDirtyShift];
  }

  // I/O ports. Port 0x3DA's retrace bits (0 and 3) change on every read, so every retrace
  // wait sees the signal change. Port 0x61 keeps what was last written and reports it to
  // the host. Other ports read 0xFF and ignore writes.
  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);

  // The interrupt flag.
  void DisableInterrupts() { interrupts_masked_ = true; }
  void EnableInterrupts() { interrupts_masked_ = false; }
  bool InterruptsEnabled() const { return !interrupts_masked_; }

  // The keyboard buffer: keys pushed into the machine (by a program or a test), oldest first.
  // The reads below take them before they ask the host for keys typed.
  void PushKey(Key key) { keyboard_.push_back(key); }
  bool KeyWaiting() const { return next_key_ < keyboard_.size(); }
  // The next key without waiting: the buffer's oldest, else one the host already has (the
  // screen is shown before the host is asked). nullopt: none now, or none can ever come.
  std::optional<Key> PollKey();
  // The next key: the buffer's oldest, else the screen is shown and the host waits for one.
  // nullopt: no key can ever come.
  std::optional<Key> ReadKey();
  // The same, waiting at most timeout_ms (kWaitForever or any negative value: no limit; 0:
  // as PollKey, but telling a timeout from the end of the input).
  KeyWait ReadKey(int timeout_ms);
  void FlushKeyboard() {
    keyboard_.clear();
    next_key_ = 0;
  }
  // The next event of any kind: a key of the buffer, else the screen is shown and the host
  // waits at most timeout_ms for one (kWaitForever: no limit). A mouse report is noted by the
  // mouse driver before it is returned.
  Event ReadEvent(int timeout_ms);
  // Each wait (for a key or an event) sets the keyboard flags at 0040:0017 to the modifiers of
  // the key it returns, and to 0 when it returns none.
  uint8_t KeyboardFlags() const { return ReadByte(kBiosSegment, kKeyboardFlags); }

  // The mouse driver (textwin/pc/mouse.h). Reset asks the host whether a mouse is there.
  MouseDriver& mouse() { return mouse_; }
  MouseDriver::ResetResult ResetMouse() { return mouse_.Reset(host().MousePresent()); }
  // A mouse report the host came by without handing it over (a key wait drops it).
  void NoteMouse(const MouseReport& report) { mouse_.Note(report); }

  // The firmware's teletype output on page 0 at the cursor: CR, LF (scrolling at the
  // bottom), BS and BEL act; every other byte is stored as a glyph, keeping the cell's
  // attribute. The bytes are also handed to the host.
  void ConsoleWrite(std::string_view bytes);
  int CursorRow() const;     // 1-based
  int CursorColumn() const;  // 1-based

  // Speaker and pacing.
  void PlayTone(int frequency_hz, int duration_us);
  void FramePause();
  [[noreturn]] void Exit(int status);

  // What the host mirrors: page 0 of the active video segment as 2,000 cells (character in
  // the low byte, attribute in the high byte), the video mode and the active segment.
  uint16_t ActiveSegment() const {
    return (ReadWord(kBiosSegment, kEquipmentWord) & 0x30) == 0x30 ? kMonoSegment : kColorSegment;
  }
  int VideoMode() const { return memory_[kVideoModeOffset]; }
  uint16_t PageCell(int index) const;
  void CopyPage(std::span<uint16_t, kPageCells> cells) const;

  // The character plane of the active page (see PlaneCell). Every store to a cell's character
  // byte, by whatever segment:offset reaches its linear address, clears the cell's entry and
  // both halves of a wide character; attribute stores keep it; the teletype's scroll moves it
  // with the rows; PowerOn clears it. It belongs to the page that was active when it was set:
  // another active segment shows none.
  // Whether any cell of the active page has an entry (false costs the devices nothing more).
  bool HasPlane() const { return plane_cells_ != 0 && plane_base_ == Linear(ActiveSegment(), 0); }
  // The entry of cell `index` (0 to kPageCells - 1) of the active page.
  const PlaneCell& Plane(int index) const;
  // Sets the entry of cell `index` of the active page, leaving its byte alone (a kNone entry
  // clears it). A wide character the cell was half of is cleared whole first; a caller that
  // sets a first half sets its second next.
  void SetPlane(int index, const PlaneCell& cell);
  // Stores the cells (character low byte, attribute high byte) from cell `index` of the active
  // page on, as StoreWords does, then their plane entries (plane[i] for words[i]; kNone: none).
  // Cells past the page's last are not stored.
  void StoreText(int index, std::span<const uint16_t> words, std::span<const PlaneCell> plane);

  // Counters for tests: stores into video memory (0xA0000-0xBFFFF), those made by the
  // program while interrupts were enabled, and retraces seen on port 0x3DA.
  uint64_t video_stores() const { return video_stores_; }
  uint64_t unmasked_video_stores() const { return unmasked_video_stores_; }
  uint64_t retrace_starts() const { return retrace_starts_; }

 private:
  friend Machine& TheMachine();
  // Constant-initialised where the standard library's vector allows it (emscripten's libc++
  // does not have a constexpr vector yet).
#if defined(__cpp_lib_constexpr_vector)
  constexpr Machine() = default;
#else
  Machine() = default;
#endif
  static Machine the_machine_;

  static constexpr uint32_t kMemoryBytes = 0x100000;
  static constexpr uint32_t kVideoStart = 0xA0000;
  static constexpr uint32_t kVideoEnd = 0xC0000;
  static constexpr int kDirtyShift = 12;  // PowerOn clears memory in 4 KiB pieces
  static_assert(kStorePieceBytes == uint32_t{1} << kDirtyShift);
  static constexpr uint32_t kDirtyPieces = kMemoryBytes >> kDirtyShift;

  static uint32_t Linear(uint16_t segment, uint16_t offset) {
    return ((uint32_t{segment} << 4) + offset) & (kMemoryBytes - 1);
  }
  static Host& DetachedHost();
  void Store(uint32_t address, uint8_t value, bool by_program) {
    memory_[address] = value;
    dirty_[address >> kDirtyShift] = true;
    if (plane_cells_ != 0) {
      ClearPlane(address, 1);
    }
    if (address >= kVideoStart && address < kVideoEnd) {
      ++video_stores_;
      if (by_program && !interrupts_masked_) {
        ++unmasked_video_stores_;
      }
    }
  }
  // Where count words from segment:offset lie in one stretch of memory (wrapping neither
  // within the segment nor past 1 MiB): the linear address of the first. nullopt otherwise.
  static std::optional<uint32_t> Stretch(uint16_t segment, uint16_t offset, std::size_t count);
  // Bookkeeping of a program store of the bytes [first, first + bytes) of one stretch.
  void NoteStores(uint32_t first, std::size_t bytes);
  std::optional<Key> TakeBufferedKey();
  void SetKeyboardFlags(unsigned modifiers);
  // Clears the plane entries of the cells whose character byte lies in [first, first + bytes),
  // with the other half of each wide character among them.
  void ClearPlane(uint32_t first, std::size_t bytes);
  void ClearPlaneCell(int index);
  void TeletypeByte(uint8_t byte);
  void ScrollUp();
  void SetCursor(int row0, int col0);

  // Every member starts as zero bytes, so the instance needs no initialised data.
  std::array<uint8_t, kMemoryBytes> memory_{};
  // Pieces of memory written since the last clear.
  std::array<bool, kDirtyPieces> dirty_{};
  bool interrupts_masked_ = false;
  bool retrace_ = false;
  uint8_t speaker_port_ = 0;
  std::vector<Key> keyboard_;
  std::size_t next_key_ = 0;
  MouseDriver mouse_;
  Host* host_ = nullptr;
  uint64_t video_stores_ = 0;
  uint64_t unmasked_video_stores_ = 0;
  uint64_t retrace_starts_ = 0;
  // The character plane: an entry for each cell of the page at linear address plane_base_
  // (the active page when it was set), plane_cells_ of them not kNone.
  std::array<PlaneCell, kPageCells> plane_{};
  int plane_cells_ = 0;
  uint32_t plane_base_ = 0;
};

// The one machine the program runs on.
inline Machine& TheMachine() {
  return Machine::the_machine_;
}

}  // namespace textwin::pc
