// The host the program runs on under Windows: mirrors the modelled screen onto the console,
// cell for cell, through the console's own cell interface (WriteConsoleOutputW), and gives the
// console back as it was found on every way out. Like the terminal host it leaves the console
// untouched until the screen first changes, then shows the page at the top-left corner of the
// console's window and, at every show, writes the rectangle that holds what changed, in one
// call. Keys come from the console's input events (host/windows_keys.h); without a console the
// screens go to standard output as text and the keys come from standard input, in the text
// mode both hosts share (host/text_mode.h).
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "host/console_cells.h"
#include "host/key_decoder.h"
#include "host/page.h"
#include "host/terminal_hooks.h"
#include "host/text_mode.h"
#include "host/windows_console.h"
#include "host/windows_keys.h"
#include "host/windows_pacing.h"
#include "pc/machine.h"

namespace host {

struct ConsoleSettings {
  BlinkBit blink = BlinkBit::kBrightBackground;
  // For keys that a console in virtual-terminal input mode, or standard input without a
  // console, sends as escape sequences.
  int escape_delay_ms = kDefaultEscapeDelayMs;
  bool handle_control_events = true;  // install the restoring control handler (with a console)
  // Without a console each screen is written with its attributes too (PageAttributeText in
  // host/text_mode.h), as the terminal host's text mode does.
  bool text_attributes = false;
};

// The settings from the environment: ESCDELAY, TEXTWIN_TEXT_ATTRIBUTES (set, not empty and not
// "0": text_attributes). The terminal host's function of the same name gives its own settings,
// so that host/session.h reads the same on both systems.
ConsoleSettings SettingsFromEnvironment();

class ConsoleHost final : public pc::Host, public TerminalHooks {
 public:
  // Attaches itself to the machine; detaches on destruction (the console is given back then).
  explicit ConsoleHost(ConsoleSettings settings);
  ~ConsoleHost() override;
  ConsoleHost(const ConsoleHost&) = delete;
  ConsoleHost& operator=(const ConsoleHost&) = delete;

  // Nothing reaches the console until the page first differs from the power-on page (and
  // from what console output left while the console was untouched); then the console is
  // taken (settings saved, key mode, cursor hidden, its window cleared) and every show writes
  // what changed.
  void Show() override;
  // The console's bell (nothing without a console).
  void Bell() override;
  // Tones keep their time in silence; the speaker port's clicks are silent.
  void Tone(int frequency_hz, int duration_us) override;
  void SpeakerPort(uint8_t value) override;
  void FramePause() override;
  // The next key read and not yet handed over, or else the first of those the input holds,
  // waiting at most timeout_ms for them.
  pc::KeyWait WaitForKey(int timeout_ms) override;
  // Before the console is taken: plain text on standard error. Afterwards: shown on screen.
  void ConsoleOutput(std::string_view bytes) override;
  // Shows what the last show left, puts the cursor at the start of the line after the last
  // row in use, gives the console back and ends the process.
  [[noreturn]] void Exit(int status) override;

  // The hand-over to another program: the screen shown, the cursor at the modelled console
  // cursor, the console as found; Ctrl-C and Ctrl-Break are left to the program.
  void BeforeStart() override;
  // The other program did not start: the console is taken back and repainted at the next show.
  void AfterFailedStart() override;
  // Drops keys the console holds that the machine has not taken.
  void FlushInput() override;

  // Gives the console back now, as the destructor does: the cursor at the start of the line
  // after the last row in use, the cursor's look, the modes and the size as found. A later show
  // takes it again.
  void GiveBack();

  bool has_console() const { return channel_.has_console(); }
  // Keyboard and screen are the console (standard input and output not redirected): the
  // condition for the key wait of a fatal stop.
  bool interactive() const { return channel_.interactive; }
  bool taken() const { return console_.taken(); }

 private:
  void Paint(const Page& page);
  // Reads what keys the input holds, waiting at most timeout_ms for at least one.
  void ReadKeys(int timeout_ms);
  bool InputEnded() const;

  ConsoleSettings settings_;
  ConsoleChannel channel_;
  ConsoleState console_;
  ConsoleKeyReader console_keys_;
  StreamKeyReader stream_keys_;
  ConsolePacing pacing_;
  TextMode text_;
  std::deque<pc::Key> keys_;  // read, not yet handed to the machine
  Page baseline_;             // the page that does not take the console
  Page sent_{};               // what the console shows
  bool sent_valid_ = false;
  bool handler_installed_ = false;
  bool take_back_after_failed_start_ = false;
};

}  // namespace host
