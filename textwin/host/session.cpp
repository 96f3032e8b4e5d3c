#include "textwin/host/session.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace textwin::host {
namespace {

// The session alive: there is one machine, so one session at a time.
const Session* alive_session = nullptr;
// The terminal of the session alive, which the ends that skip its destructor give back.
Mirror* live_terminal = nullptr;
std::terminate_handler terminate_found = nullptr;
bool exit_handler_registered = false;

int SupportedMode(int mode) {
  if (mode != 2 && mode != 3 && mode != 7) {
    throw std::invalid_argument("textwin::Session: video mode " + std::to_string(mode) +
                                " is not a text mode it can start in (mode: 2, 3 or 7)");
  }
  return mode;
}

// A second session while one is alive would take the one machine from the first: refused,
// before anything is touched.
void RefuseSecondSession() {
  if (alive_session != nullptr) {
    throw std::logic_error(
        "textwin::Session: a session is alive already; the machine is the first session's until it "
        "ends");
  }
}

// The settings from the environment, read once the mode is known to be one to start in.
Settings EnvironmentSettings(int mode) {
  RefuseSecondSession();
  SupportedMode(mode);
  return SettingsFromEnvironment();
}

// Powers the machine on before the mirror is attached to it.
template <typename T>
T&& PowerOnWith(T&& what, int mode) {
  RefuseSecondSession();
  pc::TheMachine().PowerOn(SupportedMode(mode));
  return std::forward<T>(what);
}

// The end of a program that does not run the session's destructor: the final screen shown,
// the terminal given back, the machine detached so that nothing after this takes the
// terminal again.
void GiveBackLiveTerminal() {
  Mirror* terminal = live_terminal;
  live_terminal = nullptr;
  if (terminal == nullptr) {
    return;
  }
  terminal->Show();
  terminal->GiveBack();
  if (&pc::TheMachine().host() == terminal) {
    pc::TheMachine().Attach(nullptr);
  }
}

void AtExit() {
  GiveBackLiveTerminal();
}

// An exception nobody caught: the terminal given back (a failure while showing the screen
// does not stop that), then what would have happened without the session.
[[noreturn]] void OnTerminate() {
  static bool entered = false;
  if (!entered) {
    entered = true;
    try {
      GiveBackLiveTerminal();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the terminate handler must go on
    }
  }
  if (terminate_found != nullptr) {
    terminate_found();
  }
  std::abort();
}

}  // namespace

Session::Session(int mode) : Session(EnvironmentSettings(mode), mode) {}

Session::Session(const Settings& settings, int mode) : mirror_(PowerOnWith(settings, mode)) {
  Begin();
}

Session::Session(std::unique_ptr<Device> device, int mode)
    : mirror_(PowerOnWith(std::move(device), mode), TextOutput{}) {
  Begin();
}

void Session::Begin() {
  alive_session = this;
  live_terminal = &mirror_;
  if (!exit_handler_registered) {
    exit_handler_registered = std::atexit(AtExit) == 0;
  }
  const std::terminate_handler found = std::set_terminate(OnTerminate);
  if (found != OnTerminate) {
    terminate_found = found;
  }
}

std::optional<pc::DisplaySize> Session::AliveDisplaySize() {
  if (alive_session == nullptr) {
    return std::nullopt;
  }
  return alive_session->display_size();
}

Session::~Session() {
  if (alive_session == this) {
    alive_session = nullptr;
  }
  if (live_terminal == &mirror_) {
    live_terminal = nullptr;
  }
  if (std::get_terminate() == OnTerminate) {
    std::set_terminate(terminate_found);
  }
  mirror_.Show();
}

std::optional<pc::Key> Session::WaitKey() {
  return pc::TheMachine().ReadKey();
}

pc::KeyWait Session::WaitKey(std::chrono::milliseconds timeout) {
  const auto ms = std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, INT_MAX);
  return pc::TheMachine().ReadKey(static_cast<int>(ms));
}

pc::Event Session::WaitEvent() {
  return pc::TheMachine().ReadEvent(pc::kWaitForever);
}

pc::Event Session::WaitEvent(std::chrono::milliseconds timeout) {
  const auto ms = std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, INT_MAX);
  return pc::TheMachine().ReadEvent(static_cast<int>(ms));
}

pc::Event Session::PollEvent() {
  return pc::TheMachine().ReadEvent(0);
}

std::optional<pc::Key> Session::PollKey() {
  return pc::TheMachine().PollKey();
}

void Session::End(int status) {
  pc::TheMachine().Exit(status);
}

}  // namespace textwin::host
