// The page and memory work of window_ops_fuzzer: the varied page, the comparison of pages
// against the windows' saved areas and the check of the machine's memory outside the video
// segment. Built without coverage instrumentation (fuzz/CMakeLists.txt), so that the fuzzer
// is steered by the library alone and a check over every cell or byte costs no tracing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "textwin/pc/machine.h"
#include "textwin/pc/rect.h"

namespace window_ops_checks {

using Page = std::array<uint16_t, textwin::pc::kPageCells>;

[[noreturn]] void Fail(const char* what, int detail);

// The host the runs need: it keeps the console's text and ends the program by throwing
// textwin::pc::ProgramExit, as textwin::pc::RecordingHost does, and ignores the rest (shows,
// sounds, pauses) instead of recording each. Attached while it lives.
class QuietHost : public textwin::pc::Host {
 public:
  QuietHost();
  ~QuietHost() override;
  QuietHost(const QuietHost&) = delete;
  QuietHost& operator=(const QuietHost&) = delete;

  const std::string& console_text() const { return console_text_; }

  void Show() override {}
  void Bell() override {}
  void Tone(int /*frequency_hz*/, int /*duration_us*/) override {}
  void SpeakerPort(uint8_t /*value*/) override {}
  void FramePause() override {}
  textwin::pc::KeyWait WaitForKey(int /*timeout_ms*/) override { return textwin::pc::kInputEnded; }
  void ConsoleOutput(std::string_view bytes) override { console_text_ += bytes; }
  [[noreturn]] void Exit(int status) override;

 private:
  std::string console_text_;
};

// A page of varied cells, so a restore that gives back the wrong cells shows: runs of
// blanks among other cells, as the seed mixes them.
void FillVariedPage(uint32_t seed, Page& page);

// The first cell of the page that differs between before and after and lies in none of
// areas (1-based rectangles of the page), or -1.
int ChangedOutside(const Page& before, const Page& after, std::span<const textwin::pc::Rect> areas);

// The machine's memory as it was when taken, for the check that nothing outside the video
// segment changed since. The machine records which pieces of memory were stored into since
// PowerOn (the others hold zero bytes): taking copies those, and checking compares those
// alone, against the copy or against zero bytes. Too big for the stack (room for a copy of
// every piece): keep one in static storage.
class MemoryOutsideVideo {
 public:
  void Take();
  // Fails at the first byte outside the video segment (and outside the firmware data,
  // where that may change) that is not as taken.
  void CheckUnchanged(bool firmware_may_change) const;

 private:
  static constexpr uint32_t kPieceBytes = textwin::pc::Machine::kStorePieceBytes;
  static constexpr uint32_t kPieces = 0x100000 / kPieceBytes;
  // The bytes [first, end), none of them in the video segment, are as taken.
  void CheckRange(uint32_t first, uint32_t end) const;

  std::array<bool, kPieces> kept_{};  // stored into when taken, and copied
  std::array<std::array<uint8_t, kPieceBytes>, kPieces> pieces_{};
};

}  // namespace window_ops_checks
