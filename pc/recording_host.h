// A host for tests: records what the machine asked of it, in order, together with how many
// video stores had been made at that moment, and types keys from a script.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "pc/machine.h"

namespace pc {

// Thrown by RecordingHost::Exit so a test can watch a program end.
struct ProgramExit {
  int status;
};

enum class HostEvent { kShow, kBell, kTone, kSpeakerPort, kFramePause, kKeyWait, kConsole, kExit };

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

  // Keys handed out one per key wait, in order. NoKeyInTime scripts a wait with a time limit
  // that sees no key (a wait without a limit passes over it). When the script is empty a wait
  // reports end of input.
  void Type(Key key) { script_.push_back(KeyTyped(key)); }
  void NoKeyInTime() { script_.push_back(kNoKeyInTime); }

  const std::vector<HostRecord>& records() const { return records_; }
  int Count(HostEvent event) const;
  std::string ConsoleText() const;
  void Clear() { records_.clear(); }

  void Show() override;
  void Bell() override;
  void Tone(int frequency_hz, int duration_us) override;
  void SpeakerPort(uint8_t value) override;
  void FramePause() override;
  // Recorded as kKeyWait with the time limit as its value.
  KeyWait WaitForKey(int timeout_ms) override;
  void ConsoleOutput(std::string_view bytes) override;
  [[noreturn]] void Exit(int status) override;

 private:
  void Record(HostEvent event, int value = 0, int duration_us = 0, std::string text = {});

  std::deque<KeyWait> script_;
  std::vector<HostRecord> records_;
};

}  // namespace pc
