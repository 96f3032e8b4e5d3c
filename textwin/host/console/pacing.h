// The console device's sleeps: on a waitable timer (high resolution where the system has one),
// never spinning. The console has no speaker of its own, so tones keep their time in silence.
#pragma once

#include "textwin/host/clock.h"

namespace textwin::host {

// Sleeps until the monotonic clock reaches deadline.
void SleepUntilOnTimer(Clock::time_point deadline);

}  // namespace textwin::host
