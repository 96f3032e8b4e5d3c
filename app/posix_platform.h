// The reporter's platform operations on a POSIX system: files in the current directory,
// the console bell and keys of the modelled machine, the start of the main application in
// this process's place and the fatal stop.
#pragma once

#include <string_view>

#include "app/fault_map.h"
#include "host/terminal_hooks.h"
#include "reporter/reporter.h"

namespace app {

class PosixPlatform final : public reporter::Platform {
 public:
  // terminal gives the terminal back around a program start and drops its input before a
  // fatal stop's key wait; interactive: keyboard and screen are both terminals
  // (host::KeyboardAndScreenAreTerminals()), so a fatal stop waits for a key.
  PosixPlatform(host::TerminalHooks& terminal, bool interactive);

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
