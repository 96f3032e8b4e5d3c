#include "textwin/host/console/pacing.h"

#include <windows.h>

#include <chrono>

namespace textwin::host {
namespace {

// Not in every edition of the system's headers.
constexpr DWORD kHighResolutionTimer = 0x00000002;

// One timer for every wait of the process: high resolution where the system has it (a plain
// one elsewhere keeps the system's tick).
HANDLE Timer() {
  static HANDLE timer = [] {
    HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
    return t != nullptr ? t : CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  }();
  return timer;
}

}  // namespace

void SleepUntilOnTimer(Clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      return;
    }
    HANDLE timer = Timer();
    LARGE_INTEGER due{};
    due.QuadPart = -left * 10;  // relative, in 100 ns units
    if (timer == nullptr || SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE) == 0) {
      Sleep(static_cast<DWORD>((left + 999) / 1000));
      continue;
    }
    WaitForSingleObject(timer, INFINITE);
  }
}

}  // namespace textwin::host
