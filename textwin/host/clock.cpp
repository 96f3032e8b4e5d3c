/*
 * Turns timeouts into deadlines and time spans into whole milliseconds that fit an int, with
 * negative spans becoming 0.
 */
#include "textwin/host/clock.h"

#include <algorithm>
#include <climits>

namespace textwin::host {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

int ClampedMs(long long ms) {
  return static_cast<int>(std::clamp<long long>(ms, 0, INT_MAX));
}

}  // namespace

Deadline DeadlineIn(int timeout_ms) {
  if (timeout_ms < 0) {
    return std::nullopt;
  }
  return Clock::now() + milliseconds(timeout_ms);
}

int MillisecondsSince(Clock::time_point then, Clock::time_point now) {
  return ClampedMs(std::chrono::duration_cast<milliseconds>(now - then).count());
}

int MillisecondsUntil(Clock::time_point now, Clock::time_point deadline) {
  const long long ns = std::chrono::duration_cast<nanoseconds>(deadline - now).count();
  constexpr long long kNanosPerMs = 1'000'000;
  // Adding one nanosecond less than a millisecond rounds up: 1,200,000 ns becomes 2,199,999 /
  // 1,000,000 = 2. A deadline passed by 5 ms gives -4, clamped to 0.
  return ClampedMs((ns + kNanosPerMs - 1) / kNanosPerMs);
}

}  // namespace textwin::host
