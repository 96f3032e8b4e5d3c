#include "textwin/host/terminal/terminal_device.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "textwin/host/devices.h"
#include "textwin/host/output.h"
#include "textwin/host/terminal/signals.h"
#include "textwin/host/terminal/terminfo.h"
#include "textwin/host/vt/attribute_look.h"
#include "textwin/host/vt/glyphs.h"

namespace textwin::host {

TerminalOptions TerminalOptionsFor(const Settings& settings) {
  TerminalOptions options;
  const char* const term = std::getenv("TERM");
  options.channel = ChooseTerminal(term);
  if (options.channel.has_terminal()) {
    options.capabilities = CapabilitiesOf(term);
  }
  options.color_mode = settings.color_mode.value_or(ColorModeFromEnvironment(
      std::getenv("COLORTERM"), std::getenv("NO_COLOR"), options.capabilities.colors));
  options.glyphs = settings.glyphs.value_or(
      GlyphSetFromEnvironment(std::getenv("TEXTWIN_GLYPHS"), std::getenv("LC_ALL"),
                              std::getenv("LC_CTYPE"), std::getenv("LANG")));
  options.keys_from_standard_input = settings.keys_from_standard_input;
  TakeSettings(settings, options);
  return options;
}

std::unique_ptr<Device> OpenTerminalDevice(const Settings& settings) {
  return std::make_unique<TerminalDevice>(TerminalOptionsFor(settings));
}

TerminalDevice::TerminalDevice(TerminalOptions options)
    : options_(std::move(options)),
      terminal_(
          options_.channel.keyboard_only ? options_.channel.key_fd : options_.channel.display_fd,
          options_.channel.keyboard_only),
      screen_(options_, options_.capabilities),
      keys_(options_.keys_from_standard_input ? STDIN_FILENO : options_.channel.key_fd,
            options_.escape_delay_ms),
      speaker_(options_.channel.has_terminal() && SpeakerAvailable(options_.channel.display_fd)) {
  if ((present() || options_.channel.keyboard_only) && options_.handle_signals) {
    GuardTerminal(&terminal_);
    InstallSignalHandlers();
    signals_installed_ = true;
  }
  IgnoreBrokenPipes();
  if (present()) {
    FollowTerminalSize();  // the size is known before the first show, for a first layout
  }
}

TerminalDevice::~TerminalDevice() {
  terminal_.Restore();
  if (signals_installed_) {
    ResetSignalHandlers();
    GuardTerminal(nullptr);
  }
  RestoreBrokenPipes();
  if (options_.channel.owns_display) {
    close(options_.channel.display_fd);
  }
}

// The screen holds the terminal's size as the kernel knows it (what it does not know, the
// page's), and the page's place on it.
void TerminalDevice::FollowTerminalSize() {
  const TerminalSize size = QuerySize(options_.channel.display_fd);
  screen_.FollowSize(size.rows, size.cols);
}

void TerminalDevice::Take(const Page& page) {
  FollowTerminalSize();
  UpdateEndRestore(page, true);
  terminal_.SetTaken(true);
  terminal_.EnterRawMode();
  screen_.renderer().TerminalTaken();
  screen_.Take();
}

// The restore string a signal handler or the end sends: cursor to the start of the line after
// the last row in use, scrolling once when that row is the terminal's last.
void TerminalDevice::UpdateEndRestore(const Page& page, bool force) {
  const int rows = screen_.renderer().rows();
  const int last = std::min(screen_.origin().row0 + LastRowInUse(page), rows);
  if (!force && last == restore_last_row_ && rows == restore_rows_) {
    return;
  }
  restore_last_row_ = last;
  restore_rows_ = rows;
  terminal_.SetRestoreString(screen_.Release(page, std::nullopt));
}

// A stop gives the terminal back (the handler, while the program is the foreground job) and
// the continue that follows takes it back here. Continued in the background (bg), the program
// must leave the terminal to the foreground job: it stays away, writing, setting and reading
// nothing (the shows paint nothing), until it finds itself the foreground job again, which it
// looks for at every show and every key wait. A key wait in the background stops the program
// at once by SIGTTIN, as its read of the terminal would: so the shell knows the job stopped
// well before the fg that brings it back, and fg continues it (a shell sends no SIGCONT to a
// job it thinks running), after which the wait finds itself in the foreground. The read
// itself would not do: restarted after the continue, it would wait for a key before the
// terminal is taken back. Where SIGTTIN is not the library's (found ignored, or the program's
// own), a key wait in the background waits for a signal or its deadline, reading nothing.
// Keys from standard input instead are read as ever.
void TerminalDevice::FollowChanges() {
  if (!signals_installed_) {
    return;
  }
  const SignalEvents events = TakeSignalEvents();
  if (events.continued && (terminal_.taken() || terminal_.raw())) {
    away_ = true;
  }
  if (away_ && !terminal_.InForeground()) {
    return;
  }
  if (!events.resized && !away_) {
    return;
  }
  if (terminal_.taken() || terminal_.raw()) {
    FollowTerminalSize();
    screen_.renderer().Invalidate();
    restore_rows_ = -1;  // recomputed at the next show
  }
  if (away_) {
    // Whatever ran meanwhile may have changed the terminal's settings and screen.
    away_ = false;
    terminal_.ReapplyRawMode();
    if (terminal_.taken()) {
      screen_.Take();
    }
  }
}

std::string TerminalDevice::Changes(const Page& page) {
  std::string bytes = screen_.Changes(page);
  UpdateEndRestore(page, false);
  return bytes;
}

void TerminalDevice::Paint(const Page& page) {
  if (away_) {
    return;  // the terminal is another job's: the page is painted whole once taken back
  }
  const std::string bytes = Changes(page);
  if (!bytes.empty()) {
    WriteAll(options_.channel.display_fd, bytes);
  }
}

// The bytes and the restore string go out in one write; then the rest of the restore.
void TerminalDevice::SendWithRestore(std::string bytes) {
  const bool restore_string_sent = terminal_.AppendRestoreString(bytes);
  if (!bytes.empty()) {
    WriteAll(options_.channel.display_fd, bytes);
  }
  terminal_.Restore(restore_string_sent);
}

void TerminalDevice::GiveBack(const Page& page, bool paint, std::optional<pc::Position> cursor) {
  if (away_) {
    // The stop gave the terminal back already, and it is another job's now.
    away_ = false;
    terminal_.MarkGivenBack();
    return;
  }
  std::string bytes = paint ? Changes(page) : std::string();
  if (terminal_.taken()) {
    if (cursor) {
      terminal_.SetRestoreString(screen_.Release(page, cursor));
    } else {
      UpdateEndRestore(page, true);
    }
  }
  SendWithRestore(std::move(bytes));
}

void TerminalDevice::BeginKeyWait() {
  raw_for_wait_ = (keys_from_terminal() || options_.channel.keyboard_only) && !terminal_.raw();
  if (raw_for_wait_) {
    terminal_.EnterRawMode();
  }
}

void TerminalDevice::EndKeyWait() {
  if (raw_for_wait_) {
    if (away_) {
      away_ = false;  // given back by the stop: only the wait had it
      terminal_.MarkGivenBack();
    } else {
      terminal_.LeaveRawMode();
    }
    raw_for_wait_ = false;
  }
}

Wake TerminalDevice::ReadEvents(std::vector<pc::Event>& events, Deadline deadline) {
  if (away_ && (keys_from_terminal() || options_.channel.keyboard_only)) {
    if (terminal_.InForeground()) {
      return Wake::kChanged;  // the show that follows takes the terminal back
    }
    if (StopForTerminalInput()) {
      return Wake::kChanged;  // continued: it looks again
    }
    return KeyReader::WaitForSignal(deadline);
  }
  const std::size_t from = events.size();
  Wake wake = keys_.Read(events, deadline);
  MouseReportsToPageCells(events, from, screen_.origin().row0, screen_.origin().col0);
  // A wait that read nothing but reports outside the page goes on, until its deadline.
  while (wake == Wake::kKeys && events.size() == from) {
    wake = keys_.Read(events, deadline);
    MouseReportsToPageCells(events, from, screen_.origin().row0, screen_.origin().col0);
  }
  return wake;
}

void TerminalDevice::FlushInput() {
  if (keys_from_terminal() || options_.channel.keyboard_only) {
    DiscardInput(options_.channel.key_fd);
  }
  keys_.Reset();
}

void TerminalDevice::Bell() {
  if (present()) {
    WriteAll(options_.channel.display_fd, "\a");
  }
}

void TerminalDevice::SleepUntil(Clock::time_point until) {
  host::SleepUntil(until);
}

void TerminalDevice::SetSpeaker(int frequency_hz) {
  // Noted while it sounds, so that every way out silences it.
  if (frequency_hz > 0) {
    terminal_.SetSpeakerSounding(true);
  }
  host::SetSpeaker(options_.channel.display_fd, frequency_hz);
  if (frequency_hz <= 0) {
    terminal_.SetSpeakerSounding(false);
  }
}

void TerminalDevice::HandOver() {
  if (signals_installed_) {
    HandOverSignals();
  }
  RestoreBrokenPipes();
}

void TerminalDevice::ResumeAfterHandOver() {
  if (signals_installed_) {
    ResumeSignals();
  }
  IgnoreBrokenPipes();
}

// The handlers stay to the end: with the terminal given back they end or stop the program as
// the dispositions found would have (those kept are in force), and nothing outlives _exit.
void TerminalDevice::EndProcess(int status) {
  std::fflush(nullptr);
  _exit(status);
}

}  // namespace textwin::host
