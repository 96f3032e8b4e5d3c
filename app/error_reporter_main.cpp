// The error reporter: shows the message for the error number the main application left in
// ERROR.DAT, waits for the key, and starts RB.EXE again in this process's place.
//
// It takes no arguments: given any, it prints a usage line on standard error and exits
// with status 2, touching neither ERROR.DAT nor the terminal. A fatal stop exits with
// status 1; a run that succeeds never returns (RB.EXE replaces it; on Windows, RB.EXE runs
// on the same console and its exit status is this program's).
#include <cstdio>

#include "app/system_platform.h"
#include "host/fatal_stop.h"
#include "pc/machine.h"
#include "reporter/reporter.h"
#ifdef _WIN32
#include "host/windows_console_host.h"
#else
#include "host/terminal_host.h"
#endif

int main(int argc, char** argv) {
  if (argc > 1) {
    std::fprintf(stderr, "usage: %s (takes no arguments)\n", argv[0]);
    return 2;
  }
  pc::Machine& machine = pc::TheMachine();
  machine.PowerOn(3);
#ifdef _WIN32
  host::ConsoleSettings settings = host::SettingsFromEnvironment();
  settings.text_attributes = false;  // without a console the reporter writes glyphs only
  host::ConsoleHost console(settings);
  app::SystemPlatform platform(console, console.interactive());
#else
  host::TerminalSettings settings = host::SettingsFromEnvironment();
  settings.text_attributes = false;  // without a terminal the reporter writes glyphs only
  host::TerminalHost terminal(settings);
  app::SystemPlatform platform(terminal, host::KeyboardAndScreenAreTerminals());
#endif
  reporter::MessageCatalogue catalogue;
  reporter::Run(catalogue, platform);
  // The run ends in RB.EXE or in the fatal stop; getting here is a failure all the same.
  machine.Exit(1);
}
