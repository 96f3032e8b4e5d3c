#include "host/terminal_host.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "host/cp437.h"
#include "host/signals.h"

namespace host {
namespace {

constexpr uint16_t kBlankCell = 0x0720;  // what power-on leaves in every cell
constexpr long long kNanosPerMs = 1'000'000;
constexpr int kClickHz = 2000;  // what the speaker sounds while port 0x61 holds it on

Page BlankPage() {
  Page page;
  page.fill(kBlankCell);
  return page;
}

Page CurrentPage(const pc::Machine& machine) {
  Page page;
  machine.CopyPage(page);
  return page;
}

// The last row (1-based) holding anything but power-on blanks; 0 when there is none.
int LastRowInUse(const Page& page) {
  for (int row = pc::kRows; row >= 1; --row) {
    const auto begin = page.begin() + static_cast<ptrdiff_t>(row - 1) * pc::kColumns;
    if (std::any_of(begin, begin + pc::kColumns,
                    [](uint16_t cell) { return cell != kBlankCell; })) {
      return row;
    }
  }
  return 0;
}

bool IsBlankGlyph(uint8_t code) {
  return code == 0x20 || code == 0x00 || code == 0xFF;
}

// Console bytes as a plain text line: CR dropped (LF ends the line), the bell left to Bell().
std::string PlainConsoleText(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == '\r' || byte == '\a') {
      continue;
    }
    if (byte == '\n' || byte == '\b' || byte == '\t' || (byte >= 0x20 && byte < 0x7F)) {
      text += c;
    } else {
      text += Cp437ToUtf8(byte);
    }
  }
  return text;
}

int MillisecondsSince(timespec then, timespec now) {
  const long long ms = NanosecondsBetween(then, now) / kNanosPerMs;
  return static_cast<int>(std::clamp<long long>(ms, 0, INT_MAX));
}

}  // namespace

TerminalSettings SettingsFromEnvironment() {
  TerminalSettings settings;
  settings.channel = ChooseTerminal(std::getenv("TERM"));
  settings.color_mode = ColorModeFromEnvironment(std::getenv("COLORTERM"), std::getenv("NO_COLOR"));
  settings.escape_delay_ms = EscapeDelayFromEnvironment(std::getenv("ESCDELAY"));
  return settings;
}

std::string PageText(const Page& page) {
  std::string text;
  for (int row = 0; row < pc::kRows; ++row) {
    int end = pc::kColumns;
    while (end > 0 && IsBlankGlyph(static_cast<uint8_t>(page[row * pc::kColumns + end - 1]))) {
      --end;
    }
    for (int col = 0; col < end; ++col) {
      text += Cp437ToUtf8(static_cast<uint8_t>(page[row * pc::kColumns + col]));
    }
    text += '\n';
  }
  return text;
}

TerminalHost::TerminalHost(pc::Machine& machine, TerminalSettings settings)
    : machine_(machine),
      settings_(settings),
      renderer_(settings.color_mode),
      decoder_(settings.escape_delay_ms),
      baseline_(BlankPage()) {
  if (settings_.channel.has_terminal()) {
    speaker_ = SpeakerAvailable(settings_.channel.display_fd);
    if (settings_.handle_signals) {
      InstallSignalHandlers();
      signals_installed_ = true;
    }
  }
  IgnoreBrokenPipes();
  machine_.Attach(this);
}

// A screen written to a pipe whose reader has gone must not end the run silently (the error
// number is already read and its file deleted): such a write fails instead, like any other
// failing write. The disposition found is put back before another program starts.
void TerminalHost::IgnoreBrokenPipes() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  pipe_ignored_ = sigaction(SIGPIPE, &ignore, &pipe_found_) == 0;
}

void TerminalHost::RestoreBrokenPipes() {
  if (pipe_ignored_) {
    sigaction(SIGPIPE, &pipe_found_, nullptr);
    pipe_ignored_ = false;
  }
}

TerminalHost::~TerminalHost() {
  machine_.Attach(nullptr);
  GiveBack();
  if (signals_installed_) {
    ResetSignalHandlers();
  }
  RestoreBrokenPipes();
  if (settings_.channel.owns_display) {
    close(settings_.channel.display_fd);
  }
}

int TerminalHost::TerminalRows() const {
  return size_.rows > 0 ? size_.rows : pc::kRows;
}

void TerminalHost::CaptureSettings() {
  if (settings_saved_) {
    return;
  }
  if (!GetMode(settings_.channel.display_fd, as_found_)) {
    return;
  }
  settings_saved_ = true;
  SetRestoreTerminal(settings_.channel.display_fd, as_found_);
}

void TerminalHost::EnterRawMode() {
  CaptureSettings();
  if (raw_ || !settings_saved_) {
    return;
  }
  SetRawModeActive(true);
  SetMode(settings_.channel.display_fd, RawMode(as_found_));
  raw_ = true;
}

void TerminalHost::LeaveRawMode() {
  if (!raw_) {
    return;
  }
  SetMode(settings_.channel.display_fd, as_found_);
  SetRawModeActive(false);
  raw_ = false;
}

void TerminalHost::Take(const Page& page) {
  size_ = QuerySize(settings_.channel.display_fd);
  if (size_.rows > 0 && size_.cols > 0) {
    renderer_.SetTerminalSize(size_.rows, size_.cols);
  }
  UpdateEndRestore(page, true);
  SetScreenTaken(true);
  taken_ = true;
  EnterRawMode();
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
  std::string restore = last < rows ? renderer_.ReleaseSequence(last + 1, 1)
                                    : renderer_.ReleaseSequence(rows, 1) + "\r\n";
  SetRestoreString(restore);
}

void TerminalHost::HandleSignalEvents() {
  if (!signals_installed_) {
    return;
  }
  const SignalEvents events = TakeSignalEvents();
  if (!events.continued && !events.resized) {
    return;
  }
  if (taken_ || raw_) {
    size_ = QuerySize(settings_.channel.display_fd);
    if (size_.rows > 0 && size_.cols > 0) {
      renderer_.SetTerminalSize(size_.rows, size_.cols);
    }
    renderer_.Invalidate();
    restore_rows_ = -1;  // recomputed at the next show
  }
  if (events.continued) {
    // The stop gave the terminal back; whatever ran meanwhile may have changed its settings
    // and screen.
    if (raw_) {
      SetMode(settings_.channel.display_fd, RawMode(as_found_));
    }
    if (taken_) {
      pending_ = renderer_.TakeSequence();
    }
  }
}

std::string TerminalHost::ShowBytes() {
  HandleSignalEvents();
  if (!settings_.channel.has_terminal()) {
    own_screen_ = own_screen_ || CurrentPage(machine_) != baseline_;
    return {};
  }
  const Page page = CurrentPage(machine_);
  if (!taken_) {
    if (page == baseline_) {
      return {};
    }
    Take(page);
  }
  std::string bytes = renderer_.Encode(page, machine_.VideoMode() == 7);
  if (!pending_.empty()) {
    bytes.insert(0, pending_);
    pending_.clear();
  }
  UpdateEndRestore(page, false);
  return bytes;
}

void TerminalHost::Show() {
  const std::string bytes = ShowBytes();
  if (!bytes.empty()) {
    WriteAll(settings_.channel.display_fd, bytes);
  }
}

// The last show and the restore string go out in one write; then the rest of the restore.
void TerminalHost::ShowAndRestore(std::string bytes) {
  const bool restore_string_sent = AppendRestoreString(bytes);
  if (!bytes.empty()) {
    WriteAll(settings_.channel.display_fd, bytes);
  }
  RestoreTerminalNow(restore_string_sent);
}

void TerminalHost::Bell() {
  if (settings_.channel.has_terminal()) {
    WriteAll(settings_.channel.display_fd, "\a");
  }
}

void TerminalHost::Tone(int frequency_hz, int duration_us) {
  if (duration_us <= 0) {
    return;
  }
  const timespec end = AddNanoseconds(MonotonicNow(), static_cast<long long>(duration_us) * 1000);
  const bool sound = speaker_ && frequency_hz > 0;
  if (sound) {
    SetSpeakerInUse(true);
    SetSpeaker(settings_.channel.display_fd, frequency_hz);
  }
  SleepUntil(end);
  if (sound) {
    SetSpeaker(settings_.channel.display_fd, 0);
    SetSpeakerInUse(false);
  }
}

void TerminalHost::SpeakerPort(uint8_t value) {
  // Bit 1 drives the cone: each time the program turns it on the speaker sounds until it
  // turns it off again, which is heard as the click of the program's own timing.
  const bool was_on = (speaker_port_ & 0x02) != 0;
  const bool on = (value & 0x02) != 0;
  speaker_port_ = value;
  if (!speaker_ || was_on == on) {
    return;
  }
  SetSpeakerInUse(on);
  SetSpeaker(settings_.channel.display_fd, on ? kClickHz : 0);
}

void TerminalHost::FramePause() {
  // Frames follow each other at a fixed pace: a frame drawn within the pause of the one
  // before keeps that rhythm; after a longer gap the pause starts now.
  const timespec now = MonotonicNow();
  const long long pause = static_cast<long long>(kFramePauseMs) * kNanosPerMs;
  const long long since = NanosecondsBetween(frame_deadline_, now);
  const timespec start = since >= 0 && since < pause ? frame_deadline_ : now;
  frame_deadline_ = AddNanoseconds(start, pause);
  SleepUntil(frame_deadline_);
}

void TerminalHost::DumpPage() {
  const Page page = CurrentPage(machine_);
  own_screen_ = own_screen_ || page != baseline_;
  // The power-on screen, or only what the console wrote (already on standard error), is
  // not a screen of the program's own.
  if ((!own_screen_ && page == baseline_) || (dumped_ && page == last_dump_)) {
    return;
  }
  last_dump_ = page;
  dumped_ = true;
  WriteAll(settings_.text_fd, PageText(page));
}

void TerminalHost::FeedBytes(const uint8_t* bytes, size_t count, std::vector<pc::Key>& keys) {
  const timespec now = MonotonicNow();
  // Bytes read together arrived together: only the first one waited.
  int since = have_last_byte_ ? MillisecondsSince(last_byte_, now) : INT_MAX;
  for (size_t i = 0; i < count; ++i) {
    decoder_.Feed(bytes[i], since, keys);
    since = 0;
  }
  last_byte_ = now;
  have_last_byte_ = true;
}

// Blocks until at least one key is decoded or input ends (end_of_input_ set).
void TerminalHost::ReadKeys(std::vector<pc::Key>& keys) {
  const int key_fd = settings_.channel.key_fd;
  std::array<uint8_t, 256> buffer{};
  while (keys.empty()) {
    int timeout = -1;
    if (decoder_.Pending()) {
      const int waited = MillisecondsSince(last_byte_, MonotonicNow());
      timeout = std::max(0, decoder_.escape_delay_ms() - waited);
    }
    std::array<pollfd, 2> fds{{{key_fd, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}}};
    const int ready = poll(fds.data(), fds.size(), timeout);
    if (ready < 0) {
      if (errno == EINTR) {
        continue;
      }
      end_of_input_ = true;
      break;
    }
    if (ready == 0) {
      decoder_.Timeout(keys);
      continue;
    }
    if (fds[1].revents != 0) {
      DrainSignalWake();
      HandleSignalEvents();
      Show();
    }
    if ((fds[0].revents & POLLNVAL) != 0) {
      end_of_input_ = true;
      break;
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
      continue;
    }
    const ssize_t count = read(key_fd, buffer.data(), buffer.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
      continue;
    }
    if (count <= 0) {
      end_of_input_ = true;
      break;
    }
    FeedBytes(buffer.data(), static_cast<size_t>(count), keys);
  }
  if (end_of_input_) {
    decoder_.Timeout(keys);
  }
}

bool TerminalHost::WaitForKey() {
  if (!settings_.channel.has_terminal()) {
    DumpPage();
  }
  if (machine_.KeyWaiting()) {
    return true;
  }
  if (end_of_input_) {
    return false;
  }
  // Keys are read raw even while the screen is untouched; the terminal's settings come
  // back after the wait in that case.
  const bool raw_for_wait = settings_.channel.has_terminal() && !raw_;
  if (raw_for_wait) {
    EnterRawMode();
  }
  std::vector<pc::Key> keys;
  ReadKeys(keys);
  if (raw_for_wait) {
    LeaveRawMode();
  }
  for (const pc::Key key : keys) {
    machine_.PushKey(key);
  }
  return machine_.KeyWaiting();
}

void TerminalHost::ConsoleOutput(std::string_view bytes) {
  const Page page = CurrentPage(machine_);
  // The console only stores characters (and scrolls blank rows); a changed attribute means
  // something else drew on the screen, which then takes the terminal with the text on it.
  const bool console_only =
      std::equal(page.begin(), page.end(), baseline_.begin(),
                 [](uint16_t now, uint16_t before) { return (now >> 8) == (before >> 8); });
  if (settings_.channel.has_terminal()) {
    if (taken_ || !console_only) {
      Show();
      return;
    }
  } else if (!console_only) {
    own_screen_ = true;
  }
  // Without a terminal the console's text is only ever seen here.
  WriteAll(settings_.message_fd, PlainConsoleText(bytes));
  // What the console put on the modelled screen meanwhile does not take the terminal.
  if (!own_screen_) {
    baseline_ = page;
  }
}

void TerminalHost::GiveBack() {
  if (taken_) {
    UpdateEndRestore(CurrentPage(machine_), true);
  }
  RestoreTerminalNow();
  taken_ = false;
  raw_ = false;
}

void TerminalHost::Exit(int status) {
  std::string bytes = ShowBytes();
  if (taken_) {
    UpdateEndRestore(CurrentPage(machine_), true);
  }
  ShowAndRestore(std::move(bytes));
  taken_ = false;
  raw_ = false;
  if (signals_installed_) {
    ResetSignalHandlers();
  }
  std::fflush(nullptr);
  _exit(status);
}

void TerminalHost::BeforeStart() {
  std::string bytes = ShowBytes();
  if (taken_) {
    const int row = std::clamp(machine_.CursorRow(), 1, TerminalRows());
    const int cols = size_.cols > 0 ? size_.cols : pc::kColumns;
    const int col = std::clamp(machine_.CursorColumn(), 1, cols);
    SetRestoreString(renderer_.ReleaseSequence(row, col));
  }
  const bool was_taken = taken_;
  ShowAndRestore(std::move(bytes));
  raw_ = false;
  taken_ = was_taken;  // remembered so a failed start takes the terminal back
  SetScreenTaken(false);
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
  if (!taken_) {
    return;
  }
  SetScreenTaken(true);
  EnterRawMode();
  renderer_.Invalidate();
  pending_ = renderer_.TakeSequence();
  UpdateEndRestore(CurrentPage(machine_), true);
}

void TerminalHost::FlushInput() {
  if (settings_.channel.has_terminal()) {
    DiscardInput(settings_.channel.key_fd);
  }
  decoder_ = KeyDecoder(settings_.escape_delay_ms);
}

}  // namespace host
