// The host the program runs on: mirrors the modelled screen onto a real terminal and gives
// the terminal back as it was found on every way out. It takes the terminal when the screen
// first changes, shows what changed at every show, and follows resizes and stops. The other
// parts it hands work to: the key reader (keys), pacing (tones, clicks and frames), the
// signal handlers (host/signals.h) and, without a terminal (or with TERM=dumb), the text
// mode, which writes each screen that waits for a key to standard output as plain text.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "host/key_reader.h"
#include "host/pacing.h"
#include "host/renderer.h"
#include "host/terminal_hooks.h"
#include "host/terminal_state.h"
#include "host/terminfo.h"
#include "host/text_mode.h"
#include "host/tty.h"
#include "pc/machine.h"

namespace host {

struct TerminalSettings {
  TerminalChannel channel;
  ColorMode color_mode = ColorMode::kAnsi16;
  TerminalCapabilities capabilities;  // what the renderer may rely on (TERM's terminfo entry)
  int escape_delay_ms = kDefaultEscapeDelayMs;
  bool handle_signals = true;  // install the restoring signal handlers (with a terminal)
  int text_fd = 1;             // where screens go as text without a terminal
  int message_fd = 2;          // where console output goes while the terminal is untouched
  // Keys come from standard input even where there is a terminal (the screen still goes to
  // the terminal): for programs driven by a script or a pipe.
  bool keys_from_standard_input = false;
  // Without a terminal each screen is written with its attributes too (PageAttributeText in
  // host/text_mode.h): a legend and a grid of one symbol per cell after the 25 glyph lines.
  bool text_attributes = false;
};

// The terminal and the settings from the environment: TERM (and, with a terminal, its terminfo
// entry: bce, ech, colors), COLORTERM, NO_COLOR, ESCDELAY, TEXTWIN_TEXT_ATTRIBUTES (set, not
// empty and not "0": text_attributes).
TerminalSettings SettingsFromEnvironment();

class TerminalHost final : public pc::Host, public TerminalHooks {
 public:
  // Attaches itself to the machine; detaches on destruction (the terminal is restored then).
  explicit TerminalHost(TerminalSettings settings);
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
  // The keys read from the terminal wait in a queue, in typed order, and go to the machine
  // one a call; only an empty queue reads the terminal. Without a terminal the screen is
  // written as text first, at every wait that may wait (timeout_ms not 0).
  pc::KeyWait WaitForKey(int timeout_ms) override;
  // Before the terminal is taken: plain text on the message descriptor. Afterwards: shown
  // on screen.
  void ConsoleOutput(std::string_view bytes) override;
  // Sends what the last show left (with the restore string, in one write), puts the cursor
  // at the start of the line after the last row in use, restores the terminal and ends the
  // process.
  [[noreturn]] void Exit(int status) override;

  // The hand-over to another program: the screen shown, the cursor at the modelled console
  // cursor (no line feed, no scroll), the terminal restored, signal handlers and mask as
  // found.
  void BeforeStart() override;
  // The other program did not start: the terminal is taken back and repainted at the next show.
  void AfterFailedStart() override;
  // Drops keys the terminal holds that the machine has not taken (and any half-read sequence).
  void FlushInput() override;

  // Gives the terminal back now, as the destructor does: the cursor at the start of the line
  // after the last row in use, colours, auto-wrap and cursor back, the settings as found. A
  // later show takes it again.
  void GiveBack();

  bool taken() const { return terminal_.taken(); }

 private:
  bool has_terminal() const { return settings_.channel.has_terminal(); }
  // Keys come from the display's terminal (not from standard input instead).
  bool keys_from_terminal() const { return has_terminal() && !settings_.keys_from_standard_input; }
  // Reads the keyboard into the queue, waiting at most timeout_ms (negative: no limit).
  void ReadTypedKeys(int timeout_ms);
  // What the terminal lacks of the page now (the take sequence first); empty when nothing
  // is to be sent.
  std::string Changes();
  void Take(const Page& page);
  void HandleSignalEvents();
  void FollowTerminalSize();
  void UpdateEndRestore(const Page& page, bool force);
  void SendWithRestore(std::string bytes);
  int TerminalRows() const;

  TerminalSettings settings_;
  TerminalState terminal_;
  Renderer renderer_;
  KeyReader keys_;
  Pacing pacing_;
  TextMode text_;
  std::deque<pc::Key> typed_;  // read from the keyboard, not yet taken by the machine
  Page baseline_;              // the page that does not take the terminal
  bool signals_installed_ = false;
  bool take_back_after_failed_start_ = false;
  TerminalSize size_{};
  std::string pending_;  // sent before the next page (the take sequence)
  int restore_last_row_ = -1;
  int restore_rows_ = -1;
};

}  // namespace host
