// A host that does nothing: no screen to mirror, no sound, and a frame pause of zero, so a
// benchmark measures the library's own work on the modelled PC.
#pragma once

#include <cstdlib>
#include <string_view>

#include "textwin/pc/machine.h"

namespace bench {

class QuietHost final : public textwin::pc::Host {
 public:
  void Show() override {}
  void Bell() override {}
  void Tone(int, int) override {}
  void SpeakerPort(uint8_t) override {}
  void FramePause() override {}
  textwin::pc::KeyWait WaitForKey(int) override { return textwin::pc::kInputEnded; }
  void ConsoleOutput(std::string_view) override {}
  [[noreturn]] void Exit(int status) override { std::_Exit(status); }
};

// Powers the machine on in colour mode with a quiet host and resets the library.
void FreshMachine();

}  // namespace bench
