// A host for tests: records what the machine asked of it, in order, together with how many
// video stores had been made at that moment, and types keys from a script.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "textwin/pc/machine.h"

namespace textwin::pc {

// Thrown by RecordingHost::Exit so a test can watch a program end.
struct ProgramExit {
  int status;
};

enum class HostEvent {
  kShow,
  kBell,
  kTone,
  kSpeakerPort,
  kFramePause,
  kKeyWait,
  kEventWait,
  kConsole,
  kExit
};

struct HostRecord {
  HostEvent event;
  int value = 0;        // tone frequency, port value, exit status, key wait's time limit
  int duration_us = 0;  // tone duration
  std::string text;     // console output
  uint64_t video_stores = 0;
};

class RecordingHost : public Host {
 public:
  // Attaches itself to the machine and detaches on destruction.
  RecordingHost();
  ~RecordingHost() override;
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  // Events handed out one per wait, in order: keys (with the modifiers held), and any other
  // event (Send). NoKeyInTime scripts a wait with a time limit that sees nothing (a wait without
  // a limit passes over it). A key wait passes over the events that are not keys, noting a mouse
  // report on the machine's mouse driver. When the script is empty a wait reports end of input.
  void Type(Key key, unsigned modifiers = 0) { script_.push_back(KeyEvent(key, modifiers)); }
  void Send(Event event) { script_.push_back(std::move(event)); }
  void NoKeyInTime() { script_.push_back(TimeoutEvent()); }
  // What the mouse driver's reset finds.
  void SetMousePresent(bool present) { mouse_present_ = present; }

  const std::vector<HostRecord>& records() const { return records_; }
  int Count(HostEvent event) const;
  std::string ConsoleText() const;
  void Clear() { records_.clear(); }

  void Show() override;
  void Bell() override;
  void Tone(int frequency_hz, int duration_us) override;
  void SpeakerPort(uint8_t value) override;
  void FramePause() override;
  // Recorded as kKeyWait (kEventWait) with the time limit as its value.
  KeyWait WaitForKey(int timeout_ms) override;
  Event WaitForEvent(int timeout_ms) override;
  bool MousePresent() const override { return mouse_present_; }
  void ConsoleOutput(std::string_view bytes) override;
  [[noreturn]] void Exit(int status) override;

 private:
  void Record(HostEvent event, int value = 0, int duration_us = 0, std::string text = {});

  // The script's next event for a wait with this time limit (end of input when none is left).
  Event Next(int timeout_ms);

  std::deque<Event> script_;
  std::vector<HostRecord> records_;
  bool mouse_present_ = false;
};

}  // namespace textwin::pc
