/*
 * Picks the program's device from a table whose rows the build's macros select. The settings come
 * before the environment; both are looked up by exact name, and the row found supplies the
 * function that opens the device. The same table supplies the names listed when the settings ask
 * for one it lacks.
 */
#include "textwin/host/devices.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace textwin::host {
namespace {

// Each device folder's CMakeLists.txt says that the build has it.
constexpr DeviceChoice kDevices[] = {
#ifdef TEXTWIN_HAS_BROWSER_DEVICE
    {"browser", OpenBrowserDevice},
#endif
#ifdef TEXTWIN_HAS_CONSOLE_DEVICE
    {"console", OpenConsoleDevice},
#endif
#ifdef TEXTWIN_HAS_TERMINAL_DEVICE
    {"terminal", OpenTerminalDevice},
#endif
};

std::string DeviceNames() {
  std::string names;
  for (const DeviceChoice& device : kDevices) {
    names += names.empty() ? "" : ", ";
    names += device.name;
  }
  return names;
}

}  // namespace

std::span<const DeviceChoice> BuiltDevices() {
  return kDevices;
}

const DeviceChoice* DeviceNamed(std::string_view name) {
  for (const DeviceChoice& device : kDevices) {
    if (device.name == name) {
      return &device;
    }
  }
  return nullptr;
}

std::unique_ptr<Device> OpenSystemDevice(const Settings& settings) {
  if (!settings.device.empty()) {
    const DeviceChoice* device = DeviceNamed(settings.device);
    if (device == nullptr) {
      throw std::invalid_argument("textwin::Session: no device named \"" + settings.device +
                                  "\" in this build (it has: " + DeviceNames() + ")");
    }
    return device->open(settings);
  }
  // The environment's choice is a hint: a name this build lacks leaves the system's own.
  if (const char* named = std::getenv("TEXTWIN_DEVICE")) {
    // An empty value matches no row either and falls through.
    if (const DeviceChoice* device = DeviceNamed(named)) {
      return device->open(settings);
    }
  }
  // Table order decides here: with console and terminal both built, console opens. At least one of
  // the macros has to be defined, as the first row is read unchecked.
  return kDevices[0].open(settings);
}

}  // namespace textwin::host
