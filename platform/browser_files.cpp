#include <emscripten.h>

#include <cerrno>
#include <map>
#include <string>

#include "platform/files.h"

namespace platform {
namespace {

// JavaScript, which clang-format would take for C++.
// clang-format off
// The length in UTF-8 of the page address's parameter `name`, or -1 where it has none.
EM_JS(int, textwin_parameter_length, (const char* name), {
  var value = new URLSearchParams(location.search).get(UTF8ToString(name));
  return value === null ? -1 : lengthBytesUTF8(value);
});
// Copies that parameter's value into buffer, a terminating NUL after its length.
EM_JS(void, textwin_parameter_copy, (const char* name, char* buffer, int size), {
  var value = new URLSearchParams(location.search).get(UTF8ToString(name));
  stringToUTF8(value, buffer, size);
});
// clang-format on

// The files a page holds: in memory, from its address. ?error=53 is the file ERROR.DAT with
// the text 53; without the parameter there is no such file.
std::map<std::string, std::string, std::less<>> FilesFromAddress() {
  std::map<std::string, std::string, std::less<>> files;
  const int length = textwin_parameter_length("error");
  if (length >= 0) {
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    textwin_parameter_copy("error", text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    files.emplace("ERROR.DAT", std::move(text));
  }
  return files;
}

std::map<std::string, std::string, std::less<>>& Files() {
  static std::map<std::string, std::string, std::less<>> files = FilesFromAddress();
  return files;
}

constexpr OsResult kNotFound{OsStatus::kNotFound, ENOENT};

}  // namespace

FirstItemResult ReadFirstItem(std::string_view name) {
  FirstItemResult out;
  const auto file = Files().find(name);
  if (file == Files().end()) {
    out.result = kNotFound;
    return out;
  }
  FirstItemScanner scanner;
  scanner.Take(file->second);
  out.item = scanner.item();
  out.found = scanner.found();
  return out;
}

OsResult DeleteFile(std::string_view name) {
  const auto file = Files().find(name);
  if (file == Files().end()) {
    return kNotFound;
  }
  Files().erase(file);
  return {};
}

}  // namespace platform
