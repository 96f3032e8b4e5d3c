// The reporter's platform operations, on POSIX and on Windows alike: files in the current
// directory (host/files.h), the console bell and keys of the modelled machine, the start of
// the main application in this process's place (host/program_start.h: on Windows as a child
// whose exit status this process ends with) and the fatal stop.
#pragma once

#include <string_view>

#include "app/fault_map.h"
#include "host/terminal_hooks.h"
#include "reporter/reporter.h"

namespace app {

class SystemPlatform final : public reporter::Platform {
 public:
  // terminal (the terminal host, or the console host on Windows) gives the screen back around
  // a program start and drops its input before a fatal stop's key wait; interactive: keyboard
  // and screen are both terminals (host::KeyboardAndScreenAreTerminals(), or the console:
  // host::ConsoleHost::interactive()), so a fatal stop waits for a key.
  SystemPlatform(host::TerminalHooks& terminal, bool interactive);

  reporter::FileItem ReadFirstItem(std::string_view name) override;
  std::optional<reporter::Fault> DeleteFile(std::string_view name) override;
  void Bell() override;
  // End of input stops the program with "Input past end of file".
  pc::Key ReadKey() override;
  reporter::Fault RunProgram(std::string_view name) override;
  [[noreturn]] void FatalStop(reporter::Fault fault, reporter::SourcePlace where) override;

 private:
  host::TerminalHooks& terminal_;
  bool interactive_;
};

}  // namespace app
