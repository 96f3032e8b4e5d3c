/*
 * Turns arrival times into the silences, in milliseconds, that the decoder judges pending input
 * by. A reader feeds bytes, sleeps until WakeTime and then calls FinishIfDue; both take their
 * moment from SilenceEnd, so the wake and the finish agree.
 */
#include "textwin/host/vt/timed_key_decoder.h"

#include <climits>

namespace textwin::host {

void TimedKeyDecoder::Feed(std::string_view bytes, Clock::time_point arrival,
                           std::vector<pc::Event>& events) {
  // An empty read must not move last_byte_, or it would prolong the silence being measured.
  if (bytes.empty()) {
    return;
  }
  // With no earlier byte the gap counts as INT_MAX, so no limit exceeds it.
  int since = last_byte_ ? MillisecondsSince(*last_byte_, arrival) : INT_MAX;
  for (const char byte : bytes) {
    decoder_.Feed(static_cast<uint8_t>(byte), since, events);
    // The rest of the batch came together with its first byte, so it is fed with no gap.
    since = 0;
  }
  last_byte_ = arrival;
}

std::optional<Clock::time_point> TimedKeyDecoder::SilenceEnd() const {
  const std::optional<int> limit = decoder_.SilenceLimitMs();
  if (!limit || !last_byte_) {
    return std::nullopt;
  }
  return *last_byte_ + std::chrono::milliseconds(*limit);
}

Deadline TimedKeyDecoder::WakeTime(Deadline deadline) const {
  const std::optional<Clock::time_point> silence_end = SilenceEnd();
  if (silence_end && (!deadline || *silence_end < *deadline)) {
    return silence_end;
  }
  return deadline;
}

bool TimedKeyDecoder::FinishIfDue(Clock::time_point now, std::vector<pc::Event>& events) {
  const std::optional<Clock::time_point> silence_end = SilenceEnd();
  if (!silence_end || now < *silence_end) {
    return false;
  }
  decoder_.Silence(MillisecondsSince(*last_byte_, now), events);
  return true;
}

void TimedKeyDecoder::Reset() {
  // A fresh decoder holds nothing pending; only the escape delay is carried over.
  decoder_ = KeyDecoder(decoder_.escape_delay_ms());
}

}  // namespace textwin::host
