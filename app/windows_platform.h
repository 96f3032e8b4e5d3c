// The reporter's platform operations on Windows: files in the current folder, the console bell
// and keys of the modelled machine, the start of the main application and the fatal stop. The
// system loads no program in another's place: the main application runs as a child on the same
// console, and this process ends with its exit status (host/windows_program_start.h).
#pragma once

#include <string_view>

#include "app/fault_map.h"
#include "host/terminal_hooks.h"
#include "reporter/reporter.h"

namespace app {

class WindowsPlatform final : public reporter::Platform {
 public:
  // console gives the console back around the program start and drops its input before a
  // fatal stop's key wait; interactive: keyboard and screen are both the console
  // (host::ConsoleHost::interactive()), so a fatal stop waits for a key.
  WindowsPlatform(host::TerminalHooks& console, bool interactive);

  reporter::FileItem ReadFirstItem(std::string_view name) override;
  std::optional<reporter::Fault> DeleteFile(std::string_view name) override;
  void Bell() override;
  // End of input stops the program with "Input past end of file".
  pc::Key ReadKey() override;
  // Returns only when the program did not start; otherwise this process ends with its status.
  reporter::Fault RunProgram(std::string_view name) override;
  [[noreturn]] void FatalStop(reporter::Fault fault, reporter::SourcePlace where) override;

 private:
  host::TerminalHooks& console_;
  bool interactive_;
};

}  // namespace app
