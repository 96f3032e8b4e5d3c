#include "host/windows_console_host.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/output.h"

namespace host {
namespace {

constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;

}  // namespace

ConsoleSettings SettingsFromEnvironment() {
  ConsoleSettings settings;
  settings.escape_delay_ms = EscapeDelayFromEnvironment(std::getenv("ESCDELAY"));
  settings.text_attributes = TextAttributesFromEnvironment();
  return settings;
}

ConsoleHost::ConsoleHost(ConsoleSettings settings)
    : settings_(settings),
      channel_(FindConsole()),
      console_(channel_),
      console_keys_(channel_.input, settings.escape_delay_ms),
      stream_keys_(settings.escape_delay_ms),
      text_(kStandardOutput, kStandardError, settings.text_attributes),
      baseline_(PowerOnPage()) {
  if (has_console() && settings_.handle_control_events) {
    GuardConsole(&console_);
    InstallControlHandler();
    handler_installed_ = true;
  }
  pc::TheMachine().Attach(this);
}

ConsoleHost::~ConsoleHost() {
  pc::TheMachine().Attach(nullptr);
  GiveBack();
  if (handler_installed_) {
    RemoveControlHandler();
    GuardConsole(nullptr);
  }
  CloseConsole(channel_);
}

void ConsoleHost::Paint(const Page& page) {
  const int rows = std::min(console_.visible_rows(), pc::kRows);
  const int cols = std::min(console_.visible_cols(), pc::kColumns);
  // The first paint covers the whole window: the page, and blanks beyond it, as the clearing
  // of the screen.
  const std::optional<CellArea> area =
      sent_valid_ ? ChangedArea(page, sent_, rows, cols)
                  : CellArea{0, 0, console_.visible_rows() - 1, console_.visible_cols() - 1};
  if (area) {
    console_.Write(AreaCells(page, *area, settings_.blink), *area);
  }
  sent_ = page;
  sent_valid_ = true;
  console_.SetEndRow(LastRowInUse(page));
}

void ConsoleHost::Show() {
  const Page page = CurrentPage();
  if (!has_console()) {
    text_.Show(page);
    return;
  }
  if (!console_.taken()) {
    if (page == baseline_) {
      return;
    }
    console_.Take();
    sent_valid_ = false;
  }
  Paint(page);
}

void ConsoleHost::Bell() {
  if (has_console()) {
    console_.Bell();
  }
}

void ConsoleHost::Tone(int frequency_hz, int duration_us) {
  pacing_.Tone(frequency_hz, duration_us);
}

void ConsoleHost::SpeakerPort(uint8_t /*value*/) {}

void ConsoleHost::FramePause() {
  pacing_.FramePause();
}

pc::KeyWait ConsoleHost::WaitForKey(int timeout_ms) {
  // A look without a wait writes no screen as text: only a wait does.
  if (!has_console() && timeout_ms != 0) {
    text_.BeforeKeyWait(CurrentPage());
  }
  if (keys_.empty()) {
    ReadKeys(timeout_ms);
  }
  // One key a wait, so that every wait shows its screen, whatever the timing of the input.
  if (keys_.empty()) {
    return InputEnded() ? pc::kInputEnded : pc::kNoKeyInTime;
  }
  const pc::Key key = keys_.front();
  keys_.pop_front();
  return pc::KeyTyped(key);
}

bool ConsoleHost::InputEnded() const {
  return has_console() ? console_keys_.ended() : stream_keys_.ended();
}

void ConsoleHost::ReadKeys(int timeout_ms) {
  if (InputEnded()) {
    return;
  }
  const int64_t deadline_us =
      timeout_ms < 0 ? kNoDeadline : MonotonicMicros() + int64_t{timeout_ms} * 1000;
  std::vector<pc::Key> keys;
  if (!has_console()) {
    stream_keys_.Read(keys, deadline_us);
  } else {
    // Keys are read in key mode even while the screen is untouched; the console's modes come
    // back after the wait in that case.
    const bool key_mode_for_wait = !console_.taken();
    console_.EnterKeyMode();
    while (console_keys_.Read(keys, deadline_us) == KeyWake::kResized) {
      if (console_.FollowWindow()) {
        sent_valid_ = false;
      }
      Show();  // a resize during the wait repaints at once
    }
    if (key_mode_for_wait) {
      console_.LeaveKeyMode();
    }
  }
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void ConsoleHost::ConsoleOutput(std::string_view bytes) {
  const Page page = CurrentPage();
  if (!has_console()) {
    text_.ConsoleOutput(bytes, page);
    return;
  }
  // Console text on a screen something else drew on takes the console with the text on it.
  if (console_.taken() || !OnlyCharactersChanged(page, baseline_)) {
    Show();
    return;
  }
  // Until then the console's text is an ordinary line on standard error, and what it put on
  // the modelled screen does not take the console.
  WriteAll(kStandardError, PlainConsoleText(bytes));
  baseline_ = page;
}

void ConsoleHost::GiveBack() {
  if (has_console()) {
    console_.GiveBackAtEnd();
  }
}

void ConsoleHost::Exit(int status) {
  if (has_console()) {
    Show();
    console_.GiveBackAtEnd();
  }
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(status));
}

void ConsoleHost::BeforeStart() {
  if (has_console()) {
    Show();
    take_back_after_failed_start_ = console_.taken();
    pc::Machine& machine = pc::TheMachine();
    console_.GiveBackWithCursorAt(machine.CursorRow() - 1, machine.CursorColumn() - 1);
  }
  stream_keys_.Stop();
  std::fflush(nullptr);
  SetHandedOver(true);
}

void ConsoleHost::AfterFailedStart() {
  SetHandedOver(false);
  if (take_back_after_failed_start_) {
    console_.Take();
    sent_valid_ = false;
  }
}

void ConsoleHost::FlushInput() {
  if (has_console()) {
    console_.FlushInput();
  }
  console_keys_.Reset();
  stream_keys_.Reset();
  keys_.clear();
}

}  // namespace host
