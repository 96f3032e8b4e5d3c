#include "host/session.h"

namespace host {
namespace {

// Powers the machine on before the terminal host is attached to it.
TerminalSettings PowerOnWith(TerminalSettings settings, int mode) {
  pc::TheMachine().PowerOn(mode);
  return settings;
}

}  // namespace

Session::Session(int mode) : Session(SettingsFromEnvironment(), mode) {}

Session::Session(TerminalSettings settings, int mode) : terminal_(PowerOnWith(settings, mode)) {}

std::optional<pc::Key> Session::WaitKey() {
  return pc::TheMachine().ReadKey();
}

void Session::End(int status) {
  pc::TheMachine().Exit(status);
}

}  // namespace host
