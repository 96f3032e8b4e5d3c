// The devices this build has, and the one place a program's device is chosen at run time: the
// device the settings name, else the one TEXTWIN_DEVICE names, else the system's own (the
// first of the list that the build has). A new device is a folder of textwin/host/, its opener
// and one line in devices.cpp.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "textwin/host/device.h"
#include "textwin/host/settings.h"

namespace textwin::host {

struct DeviceChoice {
  std::string_view name;  // as Settings::device and TEXTWIN_DEVICE name it
  std::unique_ptr<Device> (*open)(const Settings& settings);
};

// The devices of this build, the system's own first.
std::span<const DeviceChoice> BuiltDevices();

// The device of the name (nullptr: the build has none of that name).
const DeviceChoice* DeviceNamed(std::string_view name);

// The openers each device folder defines (only those the build has are linked).
std::unique_ptr<Device> OpenTerminalDevice(const Settings& settings);
std::unique_ptr<Device> OpenConsoleDevice(const Settings& settings);
std::unique_ptr<Device> OpenBrowserDevice(const Settings& settings);

}  // namespace textwin::host
