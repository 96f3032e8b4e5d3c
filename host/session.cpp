#include "host/session.h"

namespace host {
namespace {

pc::Machine& PoweredOn(int mode) {
  pc::Machine& machine = pc::TheMachine();
  machine.PowerOn(mode);
  return machine;
}

}  // namespace

Session::Session(int mode) : Session(SettingsFromEnvironment(), mode) {}

Session::Session(TerminalSettings settings, int mode)
    : machine_(PoweredOn(mode)), terminal_(settings) {}

std::optional<pc::Key> Session::WaitKey() {
  return machine_.ReadKey();
}

void Session::End(int status) {
  machine_.Exit(status);
}

}  // namespace host
