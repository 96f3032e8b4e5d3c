#include "textwin/host/console/control_handler.h"

#include <windows.h>

#include <atomic>
#include <csignal>
#include <mutex>

namespace textwin::host {
namespace {

// The console state the handlers give back, and the lock they take to use it: a handler that
// has found the state keeps the lock until the process ends, so GuardConsole(nullptr) in the
// host's destructor cannot take the state away (and destroy it) under a handler.
std::mutex guard_lock;
ConsoleState* guarded = nullptr;

// For the handlers, which end the process next: the lock is never released.
void GiveBackGuardedForGood() {
  guard_lock.lock();
  if (guarded != nullptr) {
    guarded->GiveBackForGood();
  }
}
std::atomic<bool> handed_over{false};
LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;

BOOL WINAPI OnControlEvent(DWORD event) {
  if (handed_over.load() && (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)) {
    return TRUE;  // the other program's to handle; its status is what this process ends with
  }
  GiveBackGuardedForGood();
  ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* exception) {
  GiveBackGuardedForGood();
  return previous_filter != nullptr ? previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

using SignalHandler = void (*)(int);
SignalHandler previous_abort = SIG_DFL;

// std::abort (and so a failed assert) raises SIGABRT, which neither the control handler nor the
// crash filter sees: the console is given back, then the signal goes on as it was to.
void OnAbort(int signal_number) {
  GiveBackGuardedForGood();
  std::signal(signal_number, previous_abort);
  std::raise(signal_number);
}

}  // namespace

void GuardConsole(ConsoleState* state) {
  const std::lock_guard<std::mutex> hold(guard_lock);
  guarded = state;
}

void SetHandedOver(bool value) {
  handed_over.store(value);
}

void InstallControlHandler() {
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
  previous_filter = SetUnhandledExceptionFilter(OnCrash);
  const SignalHandler found = std::signal(SIGABRT, OnAbort);
  previous_abort = found != SIG_ERR ? found : SIG_DFL;
}

void RemoveControlHandler() {
  SetConsoleCtrlHandler(OnControlEvent, FALSE);
  SetUnhandledExceptionFilter(previous_filter);
  previous_filter = nullptr;
  std::signal(SIGABRT, previous_abort);
  previous_abort = SIG_DFL;
}

}  // namespace textwin::host
