#include "host/terminal_host.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "host/output.h"
#include "host/signals.h"

namespace host {

TerminalSettings SettingsFromEnvironment() {
  TerminalSettings settings;
  const char* const term = std::getenv("TERM");
  settings.channel = ChooseTerminal(term);
  if (settings.channel.has_terminal()) {
    settings.capabilities = CapabilitiesOf(term);
  }
  settings.color_mode = ColorModeFromEnvironment(std::getenv("COLORTERM"), std::getenv("NO_COLOR"),
                                                 settings.capabilities.colors);
  settings.escape_delay_ms = EscapeDelayFromEnvironment(std::getenv("ESCDELAY"));
  settings.text_attributes = TextAttributesFromEnvironment();
  return settings;
}

TerminalHost::TerminalHost(TerminalSettings settings)
    : settings_(settings),
      terminal_(settings.channel.display_fd),
      renderer_(settings.color_mode, settings.capabilities),
      keys_(settings.keys_from_standard_input ? STDIN_FILENO : settings.channel.key_fd,
            settings.escape_delay_ms),
      pacing_(terminal_,
              settings.channel.has_terminal() && SpeakerAvailable(settings.channel.display_fd)),
      text_(settings.text_fd, settings.message_fd, settings.text_attributes),
      baseline_(PowerOnPage()) {
  if (has_terminal() && settings_.handle_signals) {
    GuardTerminal(&terminal_);
    InstallSignalHandlers();
    signals_installed_ = true;
  }
  IgnoreBrokenPipes();
  pc::TheMachine().Attach(this);
}

TerminalHost::~TerminalHost() {
  pc::TheMachine().Attach(nullptr);
  GiveBack();
  if (signals_installed_) {
    ResetSignalHandlers();
    GuardTerminal(nullptr);
  }
  RestoreBrokenPipes();
  if (settings_.channel.owns_display) {
    close(settings_.channel.display_fd);
  }
}

int TerminalHost::TerminalRows() const {
  return size_.rows > 0 ? size_.rows : pc::kRows;
}

// The renderer keeps to the terminal's size where the kernel knows it (rows and columns).
void TerminalHost::FollowTerminalSize() {
  size_ = QuerySize(settings_.channel.display_fd);
  if (size_.rows > 0 && size_.cols > 0) {
    renderer_.SetTerminalSize(size_.rows, size_.cols);
  }
}

void TerminalHost::Take(const Page& page) {
  FollowTerminalSize();
  UpdateEndRestore(page, true);
  terminal_.SetTaken(true);
  terminal_.EnterRawMode();
  pending_ = renderer_.TakeSequence();
}

// The restore string a signal handler or the end sends: cursor to the start of the line after
// the last row in use, scrolling once when that row is the terminal's last.
void TerminalHost::UpdateEndRestore(const Page& page, bool force) {
  const int rows = TerminalRows();
  const int last = std::min(LastRowInUse(page), rows);
  if (!force && last == restore_last_row_ && rows == restore_rows_) {
    return;
  }
  restore_last_row_ = last;
  restore_rows_ = rows;
  const std::string restore = last < rows ? renderer_.ReleaseSequence(last + 1, 1)
                                          : renderer_.ReleaseSequence(rows, 1) + "\r\n";
  terminal_.SetRestoreString(restore);
}

void TerminalHost::HandleSignalEvents() {
  if (!signals_installed_) {
    return;
  }
  const SignalEvents events = TakeSignalEvents();
  if (!events.continued && !events.resized) {
    return;
  }
  if (terminal_.taken() || terminal_.raw()) {
    FollowTerminalSize();
    renderer_.Invalidate();
    restore_rows_ = -1;  // recomputed at the next show
  }
  if (events.continued) {
    // The stop gave the terminal back; whatever ran meanwhile may have changed its settings
    // and screen.
    terminal_.ReapplyRawMode();
    if (terminal_.taken()) {
      pending_ = renderer_.TakeSequence();
    }
  }
}

std::string TerminalHost::Changes() {
  HandleSignalEvents();
  const Page page = CurrentPage();
  if (!terminal_.taken()) {
    if (page == baseline_) {
      return {};
    }
    Take(page);
  }
  std::string bytes = renderer_.Encode(page, pc::TheMachine().VideoMode() == 7);
  if (!pending_.empty()) {
    bytes.insert(0, pending_);
    pending_.clear();
  }
  UpdateEndRestore(page, false);
  return bytes;
}

void TerminalHost::Show() {
  if (!has_terminal()) {
    text_.Show(CurrentPage());
    return;
  }
  const std::string bytes = Changes();
  if (!bytes.empty()) {
    WriteAll(settings_.channel.display_fd, bytes);
  }
}

// The bytes and the restore string go out in one write; then the rest of the restore.
void TerminalHost::SendWithRestore(std::string bytes) {
  const bool restore_string_sent = terminal_.AppendRestoreString(bytes);
  if (!bytes.empty()) {
    WriteAll(settings_.channel.display_fd, bytes);
  }
  terminal_.Restore(restore_string_sent);
}

void TerminalHost::Bell() {
  if (has_terminal()) {
    WriteAll(settings_.channel.display_fd, "\a");
  }
}

void TerminalHost::Tone(int frequency_hz, int duration_us) {
  pacing_.Tone(frequency_hz, duration_us);
}

void TerminalHost::SpeakerPort(uint8_t value) {
  pacing_.SpeakerPort(value);
}

void TerminalHost::FramePause() {
  pacing_.FramePause();
}

pc::KeyWait TerminalHost::WaitForKey(int timeout_ms) {
  if (!has_terminal() && timeout_ms != 0) {
    text_.BeforeKeyWait(CurrentPage());
  }
  if (typed_.empty()) {
    ReadTypedKeys(timeout_ms);
  }
  if (typed_.empty()) {
    return keys_.ended() ? pc::kInputEnded : pc::kNoKeyInTime;
  }
  const pc::Key key = typed_.front();
  typed_.pop_front();
  return pc::KeyTyped(key);
}

void TerminalHost::ReadTypedKeys(int timeout_ms) {
  if (keys_.ended()) {
    return;
  }
  // Keys are read raw even while the screen is untouched; the terminal's settings come
  // back after the wait in that case.
  const bool raw_for_wait = keys_from_terminal() && !terminal_.raw();
  if (raw_for_wait) {
    terminal_.EnterRawMode();
  }
  std::optional<timespec> deadline;
  if (timeout_ms >= 0) {
    deadline = AddNanoseconds(MonotonicNow(), timeout_ms * 1'000'000LL);
  }
  std::vector<pc::Key> keys;
  while (keys_.Read(keys, deadline) == KeyReader::Wake::kSignal) {
    Show();  // a resize or a continue during the wait repaints at once
  }
  if (raw_for_wait) {
    terminal_.LeaveRawMode();
  }
  typed_.insert(typed_.end(), keys.begin(), keys.end());
}

void TerminalHost::ConsoleOutput(std::string_view bytes) {
  const Page page = CurrentPage();
  if (!has_terminal()) {
    text_.ConsoleOutput(bytes, page);
    return;
  }
  // Console text on a screen something else drew on takes the terminal with the text on it.
  if (terminal_.taken() || !OnlyCharactersChanged(page, baseline_)) {
    Show();
    return;
  }
  // Until then the console's text is an ordinary line on the message descriptor, and what
  // it put on the modelled screen does not take the terminal.
  WriteAll(settings_.message_fd, PlainConsoleText(bytes));
  baseline_ = page;
}

void TerminalHost::GiveBack() {
  if (terminal_.taken()) {
    UpdateEndRestore(CurrentPage(), true);
  }
  terminal_.Restore();
}

void TerminalHost::Exit(int status) {
  // The machine has shown the screen; a signal event since may still ask for a repaint.
  std::string bytes = has_terminal() ? Changes() : std::string();
  if (terminal_.taken()) {
    UpdateEndRestore(CurrentPage(), true);
  }
  SendWithRestore(std::move(bytes));
  if (signals_installed_) {
    ResetSignalHandlers();
  }
  std::fflush(nullptr);
  _exit(status);
}

void TerminalHost::BeforeStart() {
  std::string bytes = has_terminal() ? Changes() : std::string();
  take_back_after_failed_start_ = terminal_.taken();
  if (terminal_.taken()) {
    const int row = std::clamp(pc::TheMachine().CursorRow(), 1, TerminalRows());
    const int cols = size_.cols > 0 ? size_.cols : pc::kColumns;
    const int col = std::clamp(pc::TheMachine().CursorColumn(), 1, cols);
    terminal_.SetRestoreString(renderer_.ReleaseSequence(row, col));
  }
  SendWithRestore(std::move(bytes));
  if (signals_installed_) {
    ResetSignalHandlers();
  }
  RestoreBrokenPipes();
}

void TerminalHost::AfterFailedStart() {
  if (signals_installed_) {
    InstallSignalHandlers();
  }
  IgnoreBrokenPipes();
  if (!take_back_after_failed_start_) {
    return;
  }
  terminal_.SetTaken(true);
  terminal_.EnterRawMode();
  renderer_.Invalidate();
  pending_ = renderer_.TakeSequence();
  UpdateEndRestore(CurrentPage(), true);
}

void TerminalHost::FlushInput() {
  if (keys_from_terminal()) {
    DiscardInput(settings_.channel.key_fd);
  }
  keys_.Reset();
  typed_.clear();
}

}  // namespace host
