// The host the program runs on: mirrors the modelled screen onto a real terminal, feeds the
// terminal's keys into the modelled keyboard, rings its bell, keeps the pace of animations
// and tones, and gives the terminal back as it was found on every way out. Without a
// terminal (or with TERM=dumb) each screen that waits for a key is written to standard
// output as plain text and keys come from standard input.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/key_decoder.h"
#include "host/renderer.h"
#include "host/tty.h"
#include "pc/machine.h"

namespace host {

// The pause of one animation frame.
inline constexpr int kFramePauseMs = 10;

struct TerminalSettings {
  TerminalChannel channel;
  ColorMode color_mode = ColorMode::kAnsi16;
  int escape_delay_ms = kDefaultEscapeDelayMs;
  bool handle_signals = true;  // install the restoring signal handlers (with a terminal)
  int text_fd = 1;             // where screens go as text without a terminal
  int message_fd = 2;          // where console output goes while the terminal is untouched
};

// The terminal and the settings from the environment: TERM, COLORTERM, NO_COLOR, ESCDELAY.
TerminalSettings SettingsFromEnvironment();

// A page as plain UTF-8 text: 25 lines of the cells' glyphs, trailing blanks trimmed, each
// ending in a line feed.
std::string PageText(const Page& page);

class TerminalHost final : public pc::Host {
 public:
  // Attaches itself to machine; detaches on destruction (the terminal is restored then).
  TerminalHost(pc::Machine& machine, TerminalSettings settings);
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Nothing reaches the terminal until the page first differs from the power-on page (and
  // from what console output left while the terminal was untouched); then the terminal is
  // taken (settings saved, raw mode, cleared) and every show sends what changed.
  void Show() override;
  void Bell() override;
  void Tone(int frequency_hz, int duration_us) override;
  void SpeakerPort(uint8_t value) override;
  void FramePause() override;
  bool WaitForKey() override;
  // Before the terminal is taken: plain text on standard error. Afterwards: shown on screen.
  void ConsoleOutput(std::string_view bytes) override;
  // Shows the screen, puts the cursor at the start of the line after the last row in use,
  // restores the terminal and ends the process.
  [[noreturn]] void Exit(int status) override;

  // The hand-over to another program: the screen shown, the cursor at the modelled console
  // cursor (no line feed, no scroll), the terminal restored, signal handlers and mask as
  // found.
  void BeforeStart();
  // The other program did not start: the terminal is taken back and repainted at the next show.
  void AfterFailedStart();
  // Drops keys the terminal holds that the machine has not taken (and any half-read sequence).
  void FlushInput();

  bool taken() const { return taken_; }

 private:
  // What a show sends now (the take sequence first); empty when nothing is to be sent.
  std::string ShowBytes();
  void ShowAndRestore(std::string bytes);
  void Take(const Page& page);
  void IgnoreBrokenPipes();
  void RestoreBrokenPipes();
  void CaptureSettings();
  void EnterRawMode();
  void LeaveRawMode();
  void HandleSignalEvents();
  void UpdateEndRestore(const Page& page, bool force);
  void GiveBack();
  void DumpPage();
  void ReadKeys(std::vector<pc::Key>& keys);
  void FeedBytes(const uint8_t* bytes, size_t count, std::vector<pc::Key>& keys);
  int TerminalRows() const;

  pc::Machine& machine_;
  TerminalSettings settings_;
  Renderer renderer_;
  KeyDecoder decoder_;
  Page baseline_{};   // the page that does not take the terminal
  Page last_dump_{};  // the last page written as text
  bool dumped_ = false;
  bool taken_ = false;
  bool own_screen_ = false;  // without a terminal: the program has drawn a screen of its own
  bool raw_ = false;
  bool settings_saved_ = false;
  bool signals_installed_ = false;
  bool speaker_ = false;
  bool end_of_input_ = false;
  termios as_found_{};
  TerminalSize size_{};
  std::string pending_;  // sent before the next page (the take sequence)
  int restore_last_row_ = -1;
  int restore_rows_ = -1;
  bool have_last_byte_ = false;
  timespec last_byte_{};
  timespec frame_deadline_{};
  uint8_t speaker_port_ = 0;
  bool pipe_ignored_ = false;
  struct sigaction pipe_found_ {};
};

}  // namespace host
