/*
 * Keeps a modelled PC's memory together with the records derived from it: dirty pieces, video
 * store counts and the character plane. Single bytes go through Store, which updates all three;
 * StoreWords and FillWords write a whole stretch, then call NoteStores and ClearPlane to the same
 * effect. Reads of keys and events empty the machine's own buffer first, and only then show the
 * screen and wait on the host. Console bytes change video memory and the cursor before the host
 * receives them. PowerOn clears the old state first and zeroes the counters last.
 */
#include "textwin/pc/machine.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "textwin/pc/cp437.h"

namespace textwin::pc {
namespace {

// The host of a machine nobody attached to: keyless, silent but for console text, which goes
// to standard error as plain text, and an Exit that ends the process with its status. So a
// program that runs the library without a session still says why it stopped.
class DetachedHost final : public Host {
 public:
  void Show() override {}
  void Bell() override {}
  void Tone(int, int) override {}
  void SpeakerPort(uint8_t) override {}
  void FramePause() override {}
  // Reports the end of input at once, so ReadKey on a machine without a host returns nullopt
  // instead of blocking.
  KeyWait WaitForKey(int) override { return kInputEnded; }
  // With nothing to mirror the screen onto, console text is a line on standard error, as it is
  // on a display not yet taken: a fatal stop's message is not lost.
  void ConsoleOutput(std::string_view bytes) override {
    const std::string text = PlainConsoleText(bytes);
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
  [[noreturn]] void Exit(int status) override { std::exit(status); }
};

// Constant initialisation makes this usable even from another file's static initialisers, whatever
// order they run in.
constinit DetachedHost detached_host;

constexpr uint8_t kRetraceBits = 0x09;  // display enable (0) and vertical retrace (3)
constexpr uint32_t kSegmentBytes = 0x10000;
// StoreWords and LoadWords may copy words as raw bytes only where the native order is low byte
// first, as in WriteWord; elsewhere they go word by word.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

}  // namespace

#if defined(__cpp_lib_constexpr_vector)
constinit Machine Machine::the_machine_;
#else
Machine Machine::the_machine_;  // see the constructor
#endif

Host& Machine::DetachedHost() {
  return detached_host;
}

void Machine::PowerOn(int mode) {
  // Only the pieces written since the last clear can hold anything but zero.
  constexpr std::size_t kPieceBytes = std::size_t{1} << kDirtyShift;
  for (std::size_t piece = 0; piece < dirty_.size(); ++piece) {
    if (dirty_[piece]) {
      std::memset(memory_.data() + piece * kPieceBytes, 0, kPieceBytes);
      dirty_[piece] = false;
    }
  }
  // Emptied before the stores below, so that none of them has to look for plane entries to clear.
  if (plane_cells_ != 0) {
    plane_.fill(PlaneCell{});
    plane_cells_ = 0;
  }
  interrupts_masked_ = false;
  // The first status read after this flips to 0 and the second to the retrace bits, so a full
  // retrace start is seen from the beginning.
  retrace_ = true;
  speaker_port_ = 0x30;
  FlushKeyboard();
  mouse_ = MouseDriver{};

  // Any mode but 7 gets the colour segment, though the mode byte keeps the number given.
  const bool mono = mode == 7;
  // Equipment word: bits 4-5 give the initial video mode (10: 80x25 colour, 11: mono).
  WriteWord(kBiosSegment, kEquipmentWord, mono ? 0x0030 : 0x0020);
  WriteWord(kBiosSegment, kColumnCount, kColumns);
  WriteByte(0, kVideoModeOffset, static_cast<uint8_t>(mode));
  FillWords(mono ? kMonoSegment : kColorSegment, 0, uint16_t{kBlankAttr} << 8 | kBlankChar,
            kPageCells);
  SetCursor(0, 0);
  // Zeroed after the page fill, which alone has just counted 4,000 bytes of video stores.
  video_stores_ = 0;
  unmasked_video_stores_ = 0;
  retrace_starts_ = 0;
}

// Word 0xFFFE of a segment still fits (0xFFFE + 2 = 0x10000), but a word at 0xFFFF wraps and gives
// nullopt. So does a run from FFFF:0000, linear 0xFFFF0, longer than 8 words, as it would pass 1
// MiB. Callers then fall back to single words, whose addresses wrap one by one.
std::optional<uint32_t> Machine::Stretch(uint16_t segment, uint16_t offset, std::size_t count) {
  const uint32_t first = Linear(segment, offset);
  const std::size_t bytes = 2 * count;
  if (offset + bytes > kSegmentBytes || first + bytes > kMemoryBytes) {
    return std::nullopt;
  }
  return first;
}

void Machine::NoteStores(uint32_t first, std::size_t bytes) {
  // With no bytes, the last piece would be computed from first - 1, which for address 0 is far
  // outside dirty_.
  if (bytes == 0) {
    return;
  }
  // Usually one piece, or two: both ends are set directly, so that costs no loop (nor the
  // library call a loop over them compiles to).
  const std::size_t first_piece = first >> kDirtyShift;
  const std::size_t last_piece = (first + bytes - 1) >> kDirtyShift;
  dirty_[first_piece] = true;
  dirty_[last_piece] = true;
  for (std::size_t piece = first_piece + 1; piece < last_piece; ++piece) {
    dirty_[piece] = true;
  }
  // Counts only the part inside video memory: 16 bytes from 0x9FFF8 add 8.
  const std::size_t video_first = std::max<std::size_t>(first, kVideoStart);
  const std::size_t video_end = std::min<std::size_t>(first + bytes, kVideoEnd);
  if (video_first < video_end) {
    video_stores_ += video_end - video_first;
    if (!interrupts_masked_) {
      unmasked_video_stores_ += video_end - video_first;
    }
  }
}

void Machine::StoreWords(uint16_t segment, uint16_t offset, std::span<const uint16_t> words) {
  const std::optional<uint32_t> first = Stretch(segment, offset, words.size());
  // WriteWord does its own bookkeeping, so this path must return before NoteStores or the stores
  // would count twice.
  if (!first || !kLittleEndian) {
    for (const uint16_t word : words) {
      WriteWord(segment, offset, word);
      offset = static_cast<uint16_t>(offset + 2);
    }
    return;
  }
  if (!words.empty()) {  // an empty span may have no data to copy from
    std::memcpy(memory_.data() + *first, words.data(), words.size_bytes());
  }
  NoteStores(*first, words.size_bytes());
  if (plane_cells_ != 0) {
    ClearPlane(*first, words.size_bytes());
  }
}

// Splits the word into bytes itself, so unlike StoreWords it needs no check of the native byte
// order.
void Machine::FillWords(uint16_t segment, uint16_t offset, uint16_t word, std::size_t count) {
  const std::optional<uint32_t> first = Stretch(segment, offset, count);
  if (!first) {
    for (std::size_t i = 0; i < count; ++i) {
      WriteWord(segment, offset, word);
      offset = static_cast<uint16_t>(offset + 2);
    }
    return;
  }
  uint8_t* out = memory_.data() + *first;
  for (std::size_t i = 0; i < count; ++i) {
    out[2 * i] = static_cast<uint8_t>(word);
    out[2 * i + 1] = static_cast<uint8_t>(word >> 8);
  }
  NoteStores(*first, 2 * count);
  if (plane_cells_ != 0) {
    ClearPlane(*first, 2 * count);
  }
}

void Machine::LoadWords(uint16_t segment, uint16_t offset, std::span<uint16_t> words) const {
  const std::optional<uint32_t> first = Stretch(segment, offset, words.size());
  if (!first || !kLittleEndian) {
    for (uint16_t& word : words) {
      word = ReadWord(segment, offset);
      offset = static_cast<uint16_t>(offset + 2);
    }
    return;
  }
  if (!words.empty()) {
    std::memcpy(words.data(), memory_.data() + *first, words.size_bytes());
  }
}

uint8_t Machine::In(uint16_t port) {
  switch (port) {
    case kStatusPort:
      // Flipping on each read ends a loop that waits for either state within two reads. Only the
      // change to retrace counts as a start.
      retrace_ = !retrace_;
      if (retrace_) {
        ++retrace_starts_;
      }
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
    host().SpeakerPort(value);
  }
}

std::optional<Key> Machine::TakeBufferedKey() {
  if (!KeyWaiting()) {
    return std::nullopt;
  }
  // Taking a key advances an index rather than shifting the vector. The key is copied out first,
  // because FlushKeyboard empties the vector once the last one is taken.
  const Key key = keyboard_[next_key_++];
  if (next_key_ == keyboard_.size()) {
    FlushKeyboard();
  }
  return key;
}

void Machine::SetKeyboardFlags(unsigned modifiers) {
  Store(Linear(kBiosSegment, kKeyboardFlags), KeyboardFlagsOf(modifiers), false);
}

KeyWait Machine::ReadKey(int timeout_ms) {
  if (const std::optional<Key> key = TakeBufferedKey()) {
    // A buffered key brings no modifiers, so flags left by an earlier host key must not linger.
    SetKeyboardFlags(0);
    return KeyTyped(*key);
  }
  host().Show();
  // Folds all negative timeouts into kWaitForever, so the host has one value to test for no limit.
  const KeyWait wait = host().WaitForKey(timeout_ms < 0 ? kWaitForever : timeout_ms);
  SetKeyboardFlags(wait.has_key() ? wait.modifiers : 0);
  return wait;
}

Event Machine::ReadEvent(int timeout_ms) {
  if (const std::optional<Key> key = TakeBufferedKey()) {
    SetKeyboardFlags(0);
    return KeyEvent(*key);
  }
  host().Show();
  Event event = host().WaitForEvent(timeout_ms < 0 ? kWaitForever : timeout_ms);
  SetKeyboardFlags(event.kind == Event::Kind::kKey ? event.modifiers : 0);
  if (event.kind == Event::Kind::kMouse) {
    // Noted before the return, so the driver's position and counts already agree with the event
    // the caller gets.
    mouse_.Note(event.mouse);
  }
  return event;
}

std::optional<Key> Machine::ReadKey() {
  const KeyWait wait = ReadKey(kWaitForever);
  return wait.has_key() ? std::optional<Key>(wait.key) : std::nullopt;
}

std::optional<Key> Machine::PollKey() {
  const KeyWait wait = ReadKey(0);
  return wait.has_key() ? std::optional<Key>(wait.key) : std::nullopt;
}

int Machine::CursorRow() const {
  return ReadByte(kBiosSegment, kCursorPage0 + 1) + 1;
}
int Machine::CursorColumn() const {
  return ReadByte(kBiosSegment, kCursorPage0) + 1;
}

void Machine::SetCursor(int row0, int col0) {
  Store(Linear(kBiosSegment, kCursorPage0), static_cast<uint8_t>(col0), false);
  Store(Linear(kBiosSegment, kCursorPage0 + 1), static_cast<uint8_t>(row0), false);
}

void Machine::ConsoleWrite(std::string_view bytes) {
  for (const char byte : bytes) {
    TeletypeByte(static_cast<uint8_t>(byte));
  }
  host().ConsoleOutput(bytes);
}

void Machine::TeletypeByte(uint8_t byte) {
  // The cursor bytes are ordinary memory that a program may overwrite, so they are limited to the
  // page: a row byte of 200 is taken as row 24.
  int row = std::min(CursorRow() - 1, kRows - 1);
  int col = std::min(CursorColumn() - 1, kColumns - 1);
  switch (byte) {
    case '\a':
      host().Show();
      host().Bell();
      // Returns without SetCursor: a bell leaves the cursor bytes exactly as they were.
      return;
    case '\b':
      if (col > 0) {
        --col;
      }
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
      // Writes the even byte alone, which keeps the attribute. Row 24, column 79 is offset (24 *
      // 80 + 79) * 2 = 3998; the column then wraps to 0 and the page scrolls at once. Passing
      // false keeps the store out of the unmasked count.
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
  // The stores below clear the plane; it is put back a row higher after them.
  std::vector<PlaneCell> moved;  // on the heap, and only where there is a plane to move
  if (HasPlane()) {
    moved.assign(plane_.begin(), plane_.end());
  }
  // Must run upwards: each cell is read from the row below before that row is itself overwritten.
  // Cells 1920 to 1999 become blanks.
  for (int cell = 0; cell < kPageCells; ++cell) {
    const uint16_t value = cell < kPageCells - kColumns ? PageCell(cell + kColumns)
                                                        : uint16_t{kBlankAttr << 8 | kBlankChar};
    const uint32_t address = Linear(segment, static_cast<uint16_t>(cell * 2));
    Store(address, static_cast<uint8_t>(value), false);
    Store(address + 1, static_cast<uint8_t>(value >> 8), false);
  }
  if (!moved.empty()) {
    // Whole rows move, so the halves of a wide character stay side by side. The top row's entries
    // are lost, hence the recount.
    std::copy(moved.begin() + kColumns, moved.end(), plane_.begin());
    std::fill(plane_.end() - kColumns, plane_.end(), PlaneCell{});
    plane_cells_ =
        static_cast<int>(std::count_if(plane_.begin(), plane_.end(), [](const PlaneCell& c) {
          return c.kind != PlaneKind::kNone;
        }));
  }
}

void Machine::PlayTone(int frequency_hz, int duration_us) {
  host().Show();
  host().Tone(frequency_hz, duration_us);
}

void Machine::FramePause() {
  host().Show();
  host().FramePause();
}

void Machine::Exit(int status) {
  host().Show();
  host().Exit(status);
  std::abort();  // a host's Exit never returns
}

uint16_t Machine::PageCell(int index) const {
  return ReadWord(ActiveSegment(), static_cast<uint16_t>(index * 2));
}

const PlaneCell& Machine::Plane(int index) const {
  static constexpr PlaneCell kNoEntry{};
  // Callers get a reference, either to a shared empty entry or to the live plane, where a later
  // store can change what it shows.
  if (index < 0 || index >= kPageCells || !HasPlane()) {
    return kNoEntry;
  }
  return plane_[static_cast<std::size_t>(index)];
}

void Machine::SetPlane(int index, const PlaneCell& cell) {
  if (index < 0 || index >= kPageCells) {
    return;
  }
  const uint32_t base = Linear(ActiveSegment(), 0);
  if (plane_cells_ != 0 && plane_base_ != base) {
    plane_.fill(PlaneCell{});  // another page's plane: that page is not shown
    plane_cells_ = 0;
  }
  plane_base_ = base;
  // A wide character the cell was half of goes whole: no half is ever left alone.
  if (const PlaneKind kind = plane_[static_cast<std::size_t>(index)].kind;
      kind == PlaneKind::kWideLead || kind == PlaneKind::kWideTail) {
    ClearPlaneCell(index);
  }
  PlaneCell& entry = plane_[static_cast<std::size_t>(index)];
  // Adds 1 when an empty cell gains an entry, takes 1 when one is emptied, and 0 when one replaces
  // another.
  plane_cells_ += (cell.kind != PlaneKind::kNone) - (entry.kind != PlaneKind::kNone);
  entry = cell;
}

void Machine::StoreText(int index, std::span<const uint16_t> words,
                        std::span<const PlaneCell> plane) {
  if (index < 0 || index >= kPageCells) {
    return;
  }
  const std::size_t count = std::min<std::size_t>(words.size(), kPageCells - index);
  // Words go first, since storing character bytes clears the entries beneath them; plane entries
  // set earlier would be wiped.
  StoreWords(ActiveSegment(), static_cast<uint16_t>(2 * index), words.first(count));
  for (std::size_t i = 0; i < count && i < plane.size(); ++i) {
    if (plane[i].kind != PlaneKind::kNone) {
      SetPlane(index + static_cast<int>(i), plane[i]);
    }
  }
}

void Machine::ClearPlaneCell(int index) {
  PlaneCell& entry = plane_[static_cast<std::size_t>(index)];
  if (entry.kind == PlaneKind::kNone) {
    return;
  }
  const PlaneKind kind = entry.kind;
  entry = PlaneCell{};
  --plane_cells_;
  const int partner = kind == PlaneKind::kWideLead   ? index + 1
                      : kind == PlaneKind::kWideTail ? index - 1
                                                     : -1;
  // A lead in cell 1999 would name cell 2000, past the array.
  if (partner >= 0 && partner < kPageCells) {
    PlaneCell& other = plane_[static_cast<std::size_t>(partner)];
    if (other.kind != PlaneKind::kNone) {
      other = PlaneCell{};
      --plane_cells_;
    }
  }
}

void Machine::ClearPlane(uint32_t first, std::size_t bytes) {
  constexpr uint32_t kPageBytes = 2 * kPageCells;
  const uint32_t page_end = plane_base_ + kPageBytes;
  const uint32_t end = first + static_cast<uint32_t>(bytes);
  // Needed before the subtractions below, which are unsigned and would wrap for a stretch outside
  // the page.
  if (end <= plane_base_ || first >= page_end) {
    return;
  }
  // The character bytes (even offsets from the page's start) within the stretch.
  const uint32_t from = std::max(first, plane_base_) - plane_base_;
  const uint32_t to = std::min(end, page_end) - plane_base_;
  // Rounds up to an even offset: a store to attribute byte 1 gives from 1 and to 2, so the loop
  // starts at 2, does nothing, and the entry stays.
  for (uint32_t offset = (from + 1) & ~uint32_t{1}; offset < to && plane_cells_ != 0; offset += 2) {
    ClearPlaneCell(static_cast<int>(offset / 2));
  }
}

void Machine::CopyPage(std::span<uint16_t, kPageCells> cells) const {
  LoadWords(ActiveSegment(), 0, cells);
}

}  // namespace textwin::pc
