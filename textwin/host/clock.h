// The time of the waits every device makes: the monotonic clock, a wait's deadline, and what
// ended a wait for keys.
#pragma once

#include <chrono>
#include <optional>

namespace textwin::host {

using Clock = std::chrono::steady_clock;

// The time a wait gives up at; nullopt: it waits as long as it takes.
using Deadline = std::optional<Clock::time_point>;

// The deadline timeout_ms from now; none for a negative timeout.
Deadline DeadlineIn(int timeout_ms);
// Whole milliseconds from then to now, rounded down; 0 when now is not later.
int MillisecondsSince(Clock::time_point then, Clock::time_point now);
// Whole milliseconds from now to deadline, rounded up (so a wait of that long reaches it); 0
// once it has passed.
int MillisecondsUntil(Clock::time_point now, Clock::time_point deadline);

// What a wait for keys came to.
enum class Wake {
  kKeys,     // at least one key was read
  kEnded,    // the input ended: no key can ever come (what was pending is decoded)
  kChanged,  // the display changed during the wait (a resize, a continue after a stop)
  kTimeout,  // the deadline passed with no key read
};

}  // namespace textwin::host
