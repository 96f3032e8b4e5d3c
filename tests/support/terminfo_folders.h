// Terminfo folders for the tests: the environment variables that steer the search, set for a
// scope; a scratch folder of compiled entries; and compiled entries made from a few values.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "textwin/host/vt/terminal_capabilities.h"

namespace terminfo_folders {

// Sets (or, with nullopt, unsets) environment variables until the end of the scope, then puts
// back what they were.
class ScopedEnvironment {
 public:
  ScopedEnvironment(
      std::initializer_list<std::pair<std::string, std::optional<std::string>>> vars) {
    for (const auto& [name, value] : vars) {
      const char* const old = getenv(name.c_str());
      saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
      Set(name, value);
    }
  }
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      Set(it->first, it->second);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  static void Set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A scratch folder, removed with what it holds at the end of the scope.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "terminfo-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp failed";
    }
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& part) const { return (path_ / part).string(); }

 private:
  std::filesystem::path path_;
};

inline std::vector<unsigned char> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes `bytes` as the entry of terminal `name` in terminfo folder `folder` (under the folder
// of its first character), making the folders.
inline void WriteEntry(const std::filesystem::path& folder, const std::string& name,
                       const std::vector<unsigned char>& bytes) {
  const std::filesystem::path sub = folder / name.substr(0, 1);
  std::filesystem::create_directories(sub);
  std::ofstream out(sub / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The places of a few capabilities in the standard tables, as the compiled format has them.
inline constexpr int kGenericType = 6, kHardCopy = 7, kBackColorErase = 28;  // flags
inline constexpr int kMaxColors = 13;                                        // numbers
inline constexpr int kEnterAltCharset = 25, kEraseChars = 37, kExitAltCharset = 38, kAcsChars = 146,
                     kEnableAcs = 155;  // strings

// What a compiled entry holds: the names line and the capabilities set (by place); those not
// named are absent. A string of nullopt is cancelled, as are flags and numbers of -2.
struct EntryValues {
  std::string names = "textwin-test|an entry made by the tests";
  std::map<int, int> flags{};
  std::map<int, int> numbers{};
  std::map<int, std::optional<std::string>> strings{};
  bool wide_numbers = false;  // the format of magic 01036, 32-bit numbers
};

// The entry compiled as tic would: header, names, flags, padding to an even byte, numbers,
// string offsets, string table.
inline std::vector<unsigned char> CompiledEntry(const EntryValues& values) {
  std::vector<unsigned char> out;
  auto put16 = [&out](int value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
  };
  auto put32 = [&](int value) {
    put16(value & 0xFFFF);
    put16(static_cast<int>((static_cast<std::uint32_t>(value) >> 16) & 0xFFFF));
  };
  auto count = [](const auto& map) { return map.empty() ? 0 : map.rbegin()->first + 1; };
  const int flag_count = count(values.flags), number_count = count(values.numbers),
            string_count = count(values.strings);
  std::string table;
  std::vector<int> offsets(static_cast<std::size_t>(string_count), -1);
  for (const auto& [index, text] : values.strings) {
    if (!text) {
      offsets[static_cast<std::size_t>(index)] = -2;
      continue;
    }
    offsets[static_cast<std::size_t>(index)] = static_cast<int>(table.size());
    table += *text;
    table += '\0';
  }
  put16(values.wide_numbers ? 01036 : 0432);
  put16(static_cast<int>(values.names.size() + 1));
  put16(flag_count);
  put16(number_count);
  put16(string_count);
  put16(static_cast<int>(table.size()));
  out.insert(out.end(), values.names.begin(), values.names.end());
  out.push_back(0);
  for (int i = 0; i < flag_count; ++i) {
    const auto it = values.flags.find(i);
    out.push_back(static_cast<unsigned char>(it != values.flags.end() ? it->second : 0));
  }
  if (out.size() % 2 != 0) {
    out.push_back(0);
  }
  for (int i = 0; i < number_count; ++i) {
    const auto it = values.numbers.find(i);
    const int number = it != values.numbers.end() ? it->second : -1;
    values.wide_numbers ? put32(number) : put16(number);
  }
  for (const int offset : offsets) {
    put16(offset);
  }
  out.insert(out.end(), table.begin(), table.end());
  return out;
}

}  // namespace terminfo_folders

namespace textwin::host {

// Capabilities as a failed test prints them.
inline void PrintTo(const TerminalCapabilities& caps, std::ostream* out) {
  *out << "{bce " << caps.bce << ", ech " << caps.ech << ", colors " << caps.colors << ", acsc "
       << testing::PrintToString(caps.acsc) << ", smacs " << testing::PrintToString(caps.smacs)
       << ", rmacs " << testing::PrintToString(caps.rmacs) << ", enacs "
       << testing::PrintToString(caps.enacs) << "}";
}

}  // namespace textwin::host
