/*
 * Starts from the defaults and overwrites two fields; getenv's null for an unset ESCDELAY is
 * passed on as it is.
 */
#include "host/settings.h"

#include <cstdlib>

#include "host/key_decoder.h"
#include "host/text_mode.h"

namespace host {

Settings SettingsFromEnvironment() {
  Settings settings;
  settings.escape_delay_ms = EscapeDelayFromEnvironment(std::getenv("ESCDELAY"));
  settings.text_attributes = TextAttributesFromEnvironment();
  return settings;
}

}  // namespace host
