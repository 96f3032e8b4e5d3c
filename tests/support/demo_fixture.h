// The demo's fixtures: each is a screen's 25 lines as the program writes them; lines starting
// with '#' before them are comments.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace demo_test {

// A fixture of tests/fixtures/demo by file name, its leading comments dropped.
inline std::string Fixture(const std::string& name) {
  std::ifstream file(std::string(TEST_FIXTURE_DIR) + "/demo/" + name);
  EXPECT_TRUE(file) << name;
  std::string text;
  std::string line;
  bool body = false;
  while (std::getline(file, line)) {
    if (!body && line.starts_with("#")) {
      continue;
    }
    body = true;
    text += line + "\n";
  }
  return text;
}

}  // namespace demo_test
