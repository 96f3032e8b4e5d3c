#include "host/windows_pacing.h"

#include <windows.h>

namespace host {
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

int64_t MonotonicMicros() {
  static const int64_t frequency = [] {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);
    return static_cast<int64_t>(f.QuadPart);
  }();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  const int64_t ticks = now.QuadPart;
  return ticks / frequency * 1'000'000 + ticks % frequency * 1'000'000 / frequency;
}

void SleepUntilMicros(int64_t deadline_us) {
  for (;;) {
    const int64_t left = deadline_us - MonotonicMicros();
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

void ConsolePacing::Tone(int /*frequency_hz*/, int duration_us) {
  if (duration_us > 0) {
    SleepUntilMicros(MonotonicMicros() + duration_us);
  }
}

void ConsolePacing::FramePause() {
  // Frames follow each other at a fixed pace: a frame drawn within the pause of the one
  // before keeps that rhythm; after a longer gap the pause starts now.
  const int64_t now = MonotonicMicros();
  const int64_t pause = int64_t{kConsoleFramePauseMs} * 1000;
  const int64_t since = now - frame_deadline_us_;
  const int64_t start = since >= 0 && since < pause ? frame_deadline_us_ : now;
  frame_deadline_us_ = start + pause;
  SleepUntilMicros(frame_deadline_us_);
}

}  // namespace host
