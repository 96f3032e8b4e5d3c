// The reporter's platform operations on a POSIX system: files in the current directory,
// the console bell and keys of the modelled machine, the start of the main application in
// this process's place and the fatal stop.
#pragma once

#include <functional>
#include <string_view>

#include "host/posix_files.h"
#include "pc/machine.h"
#include "reporter/reporter.h"

namespace app {

struct PosixPlatformHooks {
  // Just before the main application is started (restore the terminal, reset signals).
  std::function<void()> before_start;
  // After a failed start (take the terminal back).
  std::function<void()> after_failed_start;
  // Drops input the terminal holds but the machine has not yet taken.
  std::function<void()> flush_terminal_input;
  // Keyboard and screen are both terminals (host::KeyboardAndScreenAreTerminals()).
  bool interactive = false;
};

// What failed: a file operation, or the start of a program (whose loading has faults of
// its own).
enum class Operation { kFile, kProgramStart };

// The fault a failed operation stops with. What has no message of its own (a read error,
// say) is an access error: the file is there but cannot be used.
reporter::Fault FaultFor(host::OsStatus status, Operation operation);

class PosixPlatform final : public reporter::Platform {
 public:
  PosixPlatform(pc::Machine& machine, PosixPlatformHooks hooks);

  reporter::FileItem ReadFirstItem(std::string_view name) override;
  std::optional<reporter::Fault> DeleteFile(std::string_view name) override;
  void Bell() override;
  // End of input stops the program with "Input past end of file".
  pc::Key ReadKey() override;
  reporter::Fault RunProgram(std::string_view name) override;
  [[noreturn]] void FatalStop(reporter::Fault fault, reporter::SourcePlace where) override;

 private:
  pc::Machine& machine_;
  PosixPlatformHooks hooks_;
};

}  // namespace app
