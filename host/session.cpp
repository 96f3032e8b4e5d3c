/*
 * Powers the machine on, attaches the terminal to it, and passes key requests and the exit on to
 * pc::TheMachine().
 */
#include "host/session.h"

#include <algorithm>
#include <climits>

namespace host {
namespace {

// Powers the machine on before the terminal host is attached to it.
TerminalSettings PowerOnWith(TerminalSettings settings, int mode) {
  pc::TheMachine().PowerOn(mode);
  return settings;
}

}  // namespace

Session::Session(int mode) : Session(SettingsFromEnvironment(), mode) {}

// The argument is evaluated before terminal_ is constructed, which guarantees the power-on comes
// first.
Session::Session(TerminalSettings settings, int mode) : terminal_(PowerOnWith(settings, mode)) {}

std::optional<pc::Key> Session::WaitKey() {
  return pc::TheMachine().ReadKey();
}

pc::KeyWait Session::WaitKey(std::chrono::milliseconds timeout) {
  // Negative timeouts become 0 and huge ones INT_MAX, so the cast below cannot overflow.
  const auto ms = std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, INT_MAX);
  return pc::TheMachine().ReadKey(static_cast<int>(ms));
}

std::optional<pc::Key> Session::PollKey() {
  return pc::TheMachine().PollKey();
}

void Session::End(int status) {
  pc::TheMachine().Exit(status);
}

}  // namespace host
