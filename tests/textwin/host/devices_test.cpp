/*
 * Checks which devices the build offers and how one is chosen by name. The expectations hold for a
 * build that has the terminal device and no console: an unknown name in the settings throws, while
 * one in the environment is passed over and a device still opens.
 */
#include "textwin/host/devices.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace textwin::host {
namespace {

TEST(Devices, ThisBuildHasTheTerminalAndChoosesItUnlessTold) {
  ASSERT_FALSE(BuiltDevices().empty());
  EXPECT_EQ(BuiltDevices()[0].name, "terminal");
  EXPECT_NE(DeviceNamed("terminal"), nullptr);
  EXPECT_EQ(DeviceNamed("console"), nullptr);
  EXPECT_EQ(DeviceNamed(""), nullptr);
}

TEST(Devices, ANameInTheSettingsThatTheBuildLacksIsRefused) {
  Settings settings;
  settings.device = "console";
  try {
    OpenSystemDevice(settings);
    FAIL() << "opened a device the build lacks";
  } catch (const std::invalid_argument& refusal) {
    EXPECT_NE(std::string(refusal.what()).find("no device named \"console\""), std::string::npos);
    EXPECT_NE(std::string(refusal.what()).find("it has: terminal"), std::string::npos);
  }
}

TEST(Devices, TheEnvironmentsChoiceIsAHint) {
  // With no terminal for this test's process, the terminal device is there but shows nothing.
  for (const char* named : {"terminal", "no-such-device", ""}) {
    SCOPED_TRACE(named);
    setenv("TEXTWIN_DEVICE", named, 1);
    EXPECT_NE(OpenSystemDevice(Settings{}), nullptr);
  }
  // The environment belongs to the whole process, so the variable is cleared before the settings
  // alone make the choice.
  unsetenv("TEXTWIN_DEVICE");
  Settings settings;
  settings.device = "terminal";
  EXPECT_NE(OpenSystemDevice(settings), nullptr);
}

}  // namespace
}  // namespace textwin::host
