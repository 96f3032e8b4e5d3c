/*
 * Stands in for a display and keyboard: the output calls append entries to records_, and the waits
 * take their answers from script_. Both waits go through Next, which removes what it returns, so
 * the script is used up as the program runs. Construction puts this host on the shared machine,
 * and destruction leaves the machine with none.
 */
#include "textwin/pc/recording_host.h"

#include <algorithm>
#include <utility>

namespace textwin::pc {

RecordingHost::RecordingHost() {
  TheMachine().Attach(this);
}

RecordingHost::~RecordingHost() {
  TheMachine().Attach(nullptr);
}

int RecordingHost::Count(HostEvent event) const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                        [event](const HostRecord& r) { return r.event == event; }));
}

std::string RecordingHost::ConsoleText() const {
  std::string text;
  for (const HostRecord& r : records_) {
    if (r.event == HostEvent::kConsole) {
      text += r.text;
    }
  }
  return text;
}

void RecordingHost::Record(HostEvent event, int value, int duration_us, std::string text) {
  records_.push_back(
      HostRecord{event, value, duration_us, std::move(text), TheMachine().video_stores()});
}

void RecordingHost::Show() {
  Record(HostEvent::kShow);
}
void RecordingHost::Bell() {
  Record(HostEvent::kBell);
}
void RecordingHost::Tone(int frequency_hz, int duration_us) {
  Record(HostEvent::kTone, frequency_hz, duration_us);
}
void RecordingHost::SpeakerPort(uint8_t value) {
  Record(HostEvent::kSpeakerPort, value);
}
void RecordingHost::FramePause() {
  Record(HostEvent::kFramePause);
}

Event RecordingHost::Next(int timeout_ms) {
  // A negative limit is a wait without end, so timeouts at the front of the script are dropped for
  // good: with timeout, timeout, key queued, Next(-1) returns the key, while Next(0) returns the
  // first timeout.
  if (timeout_ms < 0) {
    while (!script_.empty() && script_.front().kind == Event::Kind::kTimeout) {
      script_.pop_front();
    }
  }
  if (script_.empty()) {
    return EndEvent();
  }
  Event next = std::move(script_.front());
  script_.pop_front();
  return next;
}

KeyWait RecordingHost::WaitForKey(int timeout_ms) {
  // Logged once, before the loop, however many events the wait passes over.
  Record(HostEvent::kKeyWait, timeout_ms);
  for (;;) {
    const Event next = Next(timeout_ms);
    switch (next.kind) {
      case Event::Kind::kKey:
        return KeyTyped(next.key, next.modifiers);
      case Event::Kind::kTimeout:
        return kNoKeyInTime;
      case Event::Kind::kEnded:
        return kInputEnded;
      case Event::Kind::kMouse:
        TheMachine().NoteMouse(next.mouse);
        break;
      default:
        break;
    }
  }
}

Event RecordingHost::WaitForEvent(int timeout_ms) {
  Record(HostEvent::kEventWait, timeout_ms);
  return Next(timeout_ms);
}

void RecordingHost::ConsoleOutput(std::string_view bytes) {
  Record(HostEvent::kConsole, 0, 0, std::string(bytes));
}

void RecordingHost::Exit(int status) {
  Record(HostEvent::kExit, status);
  // The entry is made first, so it is still in records_ when the exception reaches the test.
  throw ProgramExit{status};
}

}  // namespace textwin::pc
