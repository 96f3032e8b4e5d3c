#include "textwin/host/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "textwin/host/text_mode.h"

namespace textwin::host {

int EscapeDelayFromEnvironment(const char* escdelay) {
  if (escdelay == nullptr) {
    return kDefaultEscapeDelayMs;
  }
  const char* end = escdelay + std::strlen(escdelay);
  int value = 0;
  const auto [stop, error] = std::from_chars(escdelay, end, value);
  const bool too_large = error == std::errc::result_out_of_range && escdelay[0] != '-';
  if (escdelay == end || stop != end || (error != std::errc() && !too_large) || value < 0) {
    return kDefaultEscapeDelayMs;
  }
  // A longer wait would leave a lone Escape unanswered for as long: beyond the longest delay
  // it is taken as that.
  return too_large ? kLongestEscapeDelayMs : std::min(value, kLongestEscapeDelayMs);
}

Settings SettingsFromEnvironment() {
  Settings settings;
  settings.escape_delay_ms = EscapeDelayFromEnvironment(std::getenv("ESCDELAY"));
  settings.text_attributes = TextAttributesFromEnvironment();
  return settings;
}

}  // namespace textwin::host
