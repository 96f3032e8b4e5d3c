// The error reporter: shows the message for the error number the main application left in
// ERROR.DAT, waits for the key, and starts RB.EXE again in this process's place.
//
// It takes no arguments: given any, it prints a usage line on standard error and exits
// with status 2, touching neither ERROR.DAT nor the terminal. A fatal stop exits with
// status 1; a run that succeeds never returns (RB.EXE replaces it; on Windows, RB.EXE runs
// on the same console and its exit status is this program's).
#include <cstdio>

#include "platform/fatal_stop.h"
#include "programs/error-reporter/system_platform.h"
#include "reporter/reporter.h"
#include "textwin/host/mirror.h"
#include "textwin/pc/machine.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    std::fprintf(stderr, "usage: %s (takes no arguments)\n", argv[0]);
    return 2;
  }
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  machine.PowerOn(3);
  textwin::host::Settings settings = textwin::host::SettingsFromEnvironment();
  settings.text_attributes = false;  // without a display the reporter writes glyphs only
  textwin::host::Mirror mirror(settings);
  app::SystemPlatform services(mirror, platform::KeyboardAndScreenAreTerminals());
  reporter::MessageCatalogue catalogue;
  reporter::Run(catalogue, services);
  // The run ends in RB.EXE or in the fatal stop; getting here is a failure all the same.
  machine.Exit(1);
}
