// The reporter's platform operations, on POSIX and on Windows alike: files in the current
// directory (platform/files.h), the console bell and keys of the modelled machine, the start of
// the main application in this process's place (platform/program_start.h: on Windows as a child
// whose exit status this process ends with) and the fatal stop.
#pragma once

#include <string_view>

#include "programs/error-reporter/fault_map.h"
#include "reporter/reporter.h"
#include "textwin/pc/hand_over.h"

namespace app {

class SystemPlatform final : public reporter::Platform {
 public:
  // display (the host's mirror) gives the screen back around a program start and drops its
  // input before a fatal stop's key wait; interactive: keyboard and screen are both terminals
  // (platform::KeyboardAndScreenAreTerminals()), so a fatal stop waits for a key.
  SystemPlatform(textwin::pc::HandOver& display, bool interactive);

  reporter::FileItem ReadFirstItem(std::string_view name) override;
  std::optional<reporter::Fault> DeleteFile(std::string_view name) override;
  void Bell() override;
  // End of input stops the program with "Input past end of file".
  textwin::pc::Key ReadKey() override;
  reporter::Fault RunProgram(std::string_view name) override;
  [[noreturn]] void FatalStop(reporter::Fault fault, reporter::SourcePlace where) override;

 private:
  textwin::pc::HandOver& display_;
  bool interactive_;
};

}  // namespace app
