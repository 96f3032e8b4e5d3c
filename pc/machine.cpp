/*
 * Emulates the parts of a PC that a text program touches: segmented memory with its video page,
 * the BIOS cursor, two ports, a key queue and teletype output. Block stores and loads copy
 * directly when their range is one unbroken stretch, and otherwise go through smaller steps whose
 * 16-bit offsets wrap. Direct stores then note their range, which feeds both the dirty pieces
 * PowerOn clears and the counts of video bytes stored. Before a wait, a sound or the end, the
 * attached host is told to show the page.
 */
#include "pc/machine.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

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

constinit DetachedHost detached_host;

constexpr uint8_t kRetraceBits = 0x09;  // display enable (0) and vertical retrace (3)
constexpr uint32_t kSegmentBytes = 0x10000;

}  // namespace

namespace detail {
// Constant initialised, so static initialisers elsewhere can use the machine before main, whatever
// order they run in.
constinit Machine the_machine;
}  // namespace detail

Host& Machine::DetachedHost() {
  return detached_host;
}

// Can be called again on a used machine: clears what earlier stores dirtied, resets ports, keys
// and counters, then writes the BIOS data and a blank page. Mode 7 selects the mono segment, any
// other value the colour one.
void Machine::PowerOn(int mode) {
  // Only the pieces written since the last clear can hold anything but zero.
  constexpr std::size_t kPieceBytes = std::size_t{1} << kDirtyShift;
  for (std::size_t piece = 0; piece < dirty_.size(); ++piece) {
    if (dirty_[piece]) {
      std::memset(memory_.data() + piece * kPieceBytes, 0, kPieceBytes);
      dirty_[piece] = false;
    }
  }
  interrupts_masked_ = false;
  retrace_ = true;
  speaker_port_ = 0x30;
  FlushKeyboard();
  video_stores_ = 0;
  unmasked_video_stores_ = 0;
  retrace_starts_ = 0;

  const bool mono = mode == 7;
  // Equipment word: bits 4-5 give the initial video mode (10: 80x25 colour, 11: mono).
  WriteWord(kBiosSegment, kEquipmentWord, mono ? 0x0030 : 0x0020);
  WriteWord(kBiosSegment, kColumnCount, kColumns);
  WriteByte(0, kVideoModeOffset, static_cast<uint8_t>(mode));
  FillWords(mono ? kMonoSegment : kColorSegment, 0, uint16_t{kBlankAttr} << 8 | kBlankChar,
            kPageCells);
  SetCursor(0, 0);
  // Zeroed a second time because blanking the page through FillWords counts as video stores.
  video_stores_ = 0;
  unmasked_video_stores_ = 0;
}

namespace {

// The bytes [first, first + bytes) as one stretch of memory when a block of words from
// segment:offset neither wraps within its segment nor past 1 MiB.
bool IsContiguous(uint16_t offset, uint32_t first, std::size_t bytes, uint32_t memory_bytes) {
  // Both limits are inclusive: two bytes at offset 0xFFFE end exactly at 0x10000 and pass, while
  // four would wrap to offset 0 and fail. The second test catches high segments that run off the
  // end of memory.
  return offset + bytes <= kSegmentBytes && first + bytes <= memory_bytes;
}

// Stores count copies of word from out on, the low byte first whatever the host's byte
// order. Eight words (sixteen bytes) at a time; the last eight end at the run's end and may
// overlap the ones before, storing the same values again.
void FillRun(uint8_t* out, uint16_t word, std::size_t count) {
  const auto low = static_cast<uint8_t>(word);
  const auto high = static_cast<uint8_t>(word >> 8);
  if (count == 1) {  // a frame side or a shadow column
    out[0] = low;
    out[1] = high;
    return;
  }
  if (count < 8) {
    for (std::size_t i = 0; i < count; ++i) {
      out[2 * i] = low;
      out[2 * i + 1] = high;
    }
    return;
  }
  // Eight words as they lie in memory.
  const uint16_t lane =
      std::endian::native == std::endian::little ? word : static_cast<uint16_t>(low << 8 | high);
  // The product repeats the lane in all four 16-bit fields: 0x0720 becomes 0x0720072007200720.
  const uint64_t four = uint64_t{0x0001000100010001} * lane;
  std::array<uint64_t, 2> eight{four, four};
  const std::size_t bytes = 2 * count;
  // The strict comparison leaves the final block to the copy below. Nine words are 18 bytes: one
  // block at 0 and the last at 2, an even offset, so low and high bytes keep their places.
  for (std::size_t i = 0; i + 16 < bytes; i += 16) {
    std::memcpy(out + i, eight.data(), 16);
  }
  std::memcpy(out + bytes - 16, eight.data(), 16);
}

// Copies bytes (even) from in to out, which do not overlap. Row-sized copies go sixteen
// bytes at a time inline (the last sixteen end at the end and may overlap the ones before):
// for a window's rows that is faster than calling the library's copy for each.
void CopyBytes(uint8_t* out, const uint8_t* in, std::size_t bytes) {
  constexpr std::size_t kInlineBytes = 256;
  if (bytes > kInlineBytes) {
    std::memcpy(out, in, bytes);
    return;
  }
  if (bytes < 16) {
    for (std::size_t i = 0; i < bytes; i += 2) {
      std::memcpy(out + i, in + i, 2);
    }
    return;
  }
  // An 80-cell row of 160 bytes takes nine blocks here and a tenth below; under sixteen bytes that
  // closing copy would start before the buffer.
  for (std::size_t i = 0; i + 16 < bytes; i += 16) {
    std::memcpy(out + i, in + i, 16);
  }
  std::memcpy(out + bytes - 16, in + bytes - 16, 16);
}

// Words to memory bytes and back, little endian.
void CopyRunOut(uint8_t* out, std::span<const uint16_t> words) {
  if constexpr (std::endian::native == std::endian::little) {
    CopyBytes(out, reinterpret_cast<const uint8_t*>(words.data()), 2 * words.size());
  } else {
    for (const uint16_t word : words) {
      *out++ = static_cast<uint8_t>(word);
      *out++ = static_cast<uint8_t>(word >> 8);
    }
  }
}

void CopyRunIn(const uint8_t* in, std::span<uint16_t> words) {
  if constexpr (std::endian::native == std::endian::little) {
    CopyBytes(reinterpret_cast<uint8_t*>(words.data()), in, 2 * words.size());
  } else {
    for (uint16_t& word : words) {
      word = static_cast<uint16_t>(in[0] | in[1] << 8);
      in += 2;
    }
  }
}

}  // namespace

// Keeps the books for a run already written at linear address first. Only the part inside video
// memory is counted: 8 bytes starting 4 before kVideoStart add 4.
void Machine::NoteStores(uint32_t first, uint32_t bytes) {
  if (bytes == 0) {
    return;
  }
  const uint32_t last = first + bytes - 1;
  MarkDirty(first, last);
  const uint32_t video_first = std::max(first, kVideoStart);
  const uint32_t video_end = std::min(first + bytes, kVideoEnd);
  // For a run outside video memory the clipped start is not below the clipped end, and the
  // unsigned difference would wrap, so this is tested before subtracting.
  if (video_first < video_end) {
    video_stores_ += video_end - video_first;
    if (!interrupts_masked_) {
      unmasked_video_stores_ += video_end - video_first;
    }
  }
}

void Machine::StoreWords(uint16_t segment, uint16_t offset, std::span<const uint16_t> words) {
  if (words.empty()) {
    return;  // nothing to copy (and no buffer to copy from)
  }
  const uint32_t first = Linear(segment, offset);
  const std::size_t bytes = 2 * words.size();
  if (!IsContiguous(offset, first, bytes, kMemoryBytes)) {
    for (const uint16_t word : words) {
      WriteWord(segment, offset, word);
      // The cast keeps the run inside its segment: offset 0xFFFE is followed by 0x0000 of the same
      // segment.
      offset = static_cast<uint16_t>(offset + 2);
    }
    return;
  }
  CopyRunOut(memory_.data() + first, words);
  NoteStores(first, static_cast<uint32_t>(bytes));
}

void Machine::FillWords(uint16_t segment, uint16_t offset, uint16_t word, std::size_t count) {
  const uint32_t first = Linear(segment, offset);
  const std::size_t bytes = 2 * count;
  if (!IsContiguous(offset, first, bytes, kMemoryBytes)) {
    for (std::size_t i = 0; i < count; ++i) {
      WriteWord(segment, offset, word);
      offset = static_cast<uint16_t>(offset + 2);
    }
    return;
  }
  FillRun(memory_.data() + first, word, count);
  NoteStores(first, static_cast<uint32_t>(bytes));
}

// On true, gives the linear start and the distance to the end of the last row, gaps included:
// three rows of 20 bytes at stride 160 span 2 * 160 + 20 = 340. On false the caller must go row by
// row and not use the two outputs.
bool Machine::RowsContiguous(uint16_t segment, uint16_t offset, uint16_t stride,
                             std::size_t row_bytes, std::size_t rows, uint32_t* first,
                             uint32_t* extent) {
  // Anything longer than a segment wraps anyway (and the sizes below cannot overflow).
  if (rows == 0 || rows > kSegmentBytes || row_bytes > kSegmentBytes) {
    return false;
  }
  // At the largest sizes let through, 65535 * 65535 + 65536 is still below 2^32, so the extent
  // fits its 32 bits.
  const std::size_t bytes = (rows - 1) * std::size_t{stride} + row_bytes;
  *first = Linear(segment, offset);
  *extent = static_cast<uint32_t>(bytes);
  return IsContiguous(offset, *first, bytes, kMemoryBytes);
}

// Inline: it ends every rectangle store, and a window's are wholly in video memory.
inline void Machine::NoteRowStores(uint32_t first, uint32_t extent, uint16_t stride,
                                   std::size_t row_bytes, std::size_t total_bytes) {
  if (extent == 0) {
    return;
  }
  const uint32_t end = first + extent;
  if (end <= kVideoStart || first >= kVideoEnd || (first >= kVideoStart && end <= kVideoEnd)) {
    // Wholly outside or wholly inside video memory: every byte counts alike.
    MarkDirty(first, end - 1);
    // The range marked dirty takes in the gaps between rows, which costs at most a needless clear
    // in PowerOn. The counters must be exact, so they take total_bytes, the bytes really stored.
    if (first >= kVideoStart && end <= kVideoEnd) {
      video_stores_ += total_bytes;
      if (!interrupts_masked_) {
        unmasked_video_stores_ += total_bytes;
      }
    }
    return;
  }
  // A rectangle crossing a border of video memory is noted row by row, so that each row is clipped
  // by itself and no gap is counted. total_bytes runs down to zero, so a short last row adds just
  // its own bytes.
  for (uint32_t row = first; total_bytes > 0; row += stride) {
    const std::size_t bytes = std::min(row_bytes, total_bytes);
    NoteStores(row, static_cast<uint32_t>(bytes));
    total_bytes -= bytes;
  }
}

void Machine::FillWordRows(uint16_t segment, uint16_t offset, uint16_t stride, uint16_t word,
                           std::size_t row_words, std::size_t rows) {
  uint32_t first = 0;
  uint32_t extent = 0;
  if (row_words == 0 ||
      !RowsContiguous(segment, offset, stride, 2 * row_words, rows, &first, &extent)) {
    for (std::size_t row = 0; row < rows && row_words > 0; ++row) {
      FillWords(segment, offset, word, row_words);
      offset = static_cast<uint16_t>(offset + stride);
    }
    return;
  }
  uint8_t* out = memory_.data() + first;
  for (std::size_t row = 0; row < rows; ++row, out += stride) {
    FillRun(out, word, row_words);
  }
  NoteRowStores(first, extent, stride, 2 * row_words, 2 * row_words * rows);
}

void Machine::StoreWordRows(uint16_t segment, uint16_t offset, uint16_t stride,
                            std::span<const uint16_t> words, std::size_t row_words) {
  if (words.empty() || row_words == 0) {
    return;
  }
  // Rounded up to include a short last row: 25 words in rows of 10 make 3 rows, the last of 5.
  const std::size_t rows = (words.size() + row_words - 1) / row_words;
  row_words = std::min(row_words, words.size());
  uint32_t first = 0;
  uint32_t extent = 0;
  if (!RowsContiguous(segment, offset, stride, 2 * row_words, rows, &first, &extent)) {
    for (std::size_t at = 0; at < words.size(); at += row_words) {
      StoreWords(segment, offset, words.subspan(at, std::min(row_words, words.size() - at)));
      offset = static_cast<uint16_t>(offset + stride);
    }
    return;
  }
  uint8_t* out = memory_.data() + first;
  for (std::size_t at = 0; at < words.size(); at += row_words, out += stride) {
    CopyRunOut(out, words.subspan(at, std::min(row_words, words.size() - at)));
  }
  NoteRowStores(first, extent, stride, 2 * row_words, 2 * words.size());
}

// The reverse of StoreWordRows, with the same split into rows. It changes no memory, so dirty
// pieces and counters stay as they are.
void Machine::LoadWordRows(uint16_t segment, uint16_t offset, uint16_t stride,
                           std::span<uint16_t> words, std::size_t row_words) const {
  if (words.empty() || row_words == 0) {
    return;
  }
  const std::size_t rows = (words.size() + row_words - 1) / row_words;
  row_words = std::min(row_words, words.size());
  uint32_t first = 0;
  uint32_t extent = 0;
  if (!RowsContiguous(segment, offset, stride, 2 * row_words, rows, &first, &extent)) {
    for (std::size_t at = 0; at < words.size(); at += row_words) {
      LoadWords(segment, offset, words.subspan(at, std::min(row_words, words.size() - at)));
      offset = static_cast<uint16_t>(offset + stride);
    }
    return;
  }
  const uint8_t* in = memory_.data() + first;
  for (std::size_t at = 0; at < words.size(); at += row_words, in += stride) {
    CopyRunIn(in, words.subspan(at, std::min(row_words, words.size() - at)));
  }
}

void Machine::LoadWords(uint16_t segment, uint16_t offset, std::span<uint16_t> words) const {
  if (words.empty()) {
    return;  // nothing to copy (and no buffer to copy from)
  }
  const uint32_t first = Linear(segment, offset);
  const std::size_t bytes = 2 * words.size();
  if (!IsContiguous(offset, first, bytes, kMemoryBytes)) {
    for (uint16_t& word : words) {
      word = ReadWord(segment, offset);
      offset = static_cast<uint16_t>(offset + 2);
    }
    return;
  }
  CopyRunIn(memory_.data() + first, words);
}

uint8_t Machine::In(uint16_t port) {
  switch (port) {
    case kStatusPort:
      // Each read flips the phase, so a loop polling for either state ends within two reads,
      // without any clock. PowerOn leaves retrace_ true, so the first reads give 0, 0x09, 0; only
      // the change into retrace is counted.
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

std::optional<Key> Machine::PollKey() {
  if (!KeyWaiting()) {
    return std::nullopt;
  }
  const Key key = keyboard_[next_key_++];
  if (next_key_ == keyboard_.size()) {
    FlushKeyboard();
  }
  return key;
}

std::optional<Key> Machine::ReadKey() {
  if (!KeyWaiting()) {
    // The host may block in the wait, so the page is shown first. KeyWaiting is tested again
    // afterwards because a host can report success without having queued a key; that and a failed
    // wait both give nullopt.
    host().Show();
    if (!host().WaitForKey() || !KeyWaiting()) {
      return std::nullopt;
    }
  }
  return PollKey();
}

// The BIOS keeps the cursor zero based, column in the first byte and row in the next; this and
// CursorColumn return one-based values.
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

// The page takes the whole text before the host receives it, so ConsoleOutput finds the finished
// page. A bell within the text reaches the host earlier, with the page as it is then.
void Machine::ConsoleWrite(std::string_view bytes) {
  for (const char byte : bytes) {
    TeletypeByte(static_cast<uint8_t>(byte));
  }
  host().ConsoleOutput(bytes);
}

void Machine::TeletypeByte(uint8_t byte) {
  // The cursor bytes lie in ordinary memory, where a program can store any value, so they are
  // clamped before they index the page.
  int row = std::min(CursorRow() - 1, kRows - 1);
  int col = std::min(CursorColumn() - 1, kColumns - 1);
  switch (byte) {
    case '\a':
      host().Show();
      host().Bell();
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
      // Stores the character alone, so the cell keeps its attribute. Row 24, column 79 is at (24 *
      // 80 + 79) * 2 = 3998; filling it scrolls the page and leaves the cursor at the start of row
      // 24.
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
  // Ascending order matters: cell 0 takes cell 80, and each source is read before it is
  // overwritten. Going backwards would spread the blank last row over the whole page.
  for (int cell = 0; cell < kPageCells; ++cell) {
    const uint16_t value =
        cell < kPageCells - kColumns ? PageCell(cell + kColumns) : uint16_t{0x0720};
    const uint32_t address = Linear(segment, static_cast<uint16_t>(cell * 2));
    Store(address, static_cast<uint8_t>(value), false);
    Store(address + 1, static_cast<uint8_t>(value >> 8), false);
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

// Cells count row by row from the top left: row 1, column 2 (zero based) is index 82, at offset
// 164. The character is the low byte, the attribute the high one.
uint16_t Machine::PageCell(int index) const {
  return ReadWord(ActiveSegment(), static_cast<uint16_t>(index * 2));
}

void Machine::CopyPage(std::span<uint16_t, kPageCells> cells) const {
  LoadWords(ActiveSegment(), 0, cells);
}

}  // namespace pc
