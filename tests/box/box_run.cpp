/*
 * Drives a shell command in a pseudo-terminal with scripted keys and collects what it left behind.
 * The key script is first cut into pieces, with named keys turned into bytes through a small
 * table; the pieces are then typed one at a time, with a pause for the screen after each. An
 * unknown or unclosed key name throws instead of being typed as text.
 */
#include "box/box_run.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace box {
namespace {

using e2e::milliseconds;

struct Named {
  std::string_view name;
  std::string_view bytes;
};

constexpr Named kKeys[] = {
    {"Enter", "\r"},    {"Esc", "\x1b"},     {"Tab", "\t"},       {"BackTab", "\x1b[Z"},
    {"Space", " "},     {"BS", "\x7f"},      {"Del", "\x1b[3~"},  {"Up", "\x1bOA"},
    {"Down", "\x1bOB"}, {"Right", "\x1bOC"}, {"Left", "\x1bOD"},  {"Home", "\x1bOH"},
    {"End", "\x1bOF"},  {"PgUp", "\x1b[5~"}, {"PgDn", "\x1b[6~"},
};

std::string_view BytesOf(std::string_view name) {
  for (const Named& key : kKeys) {
    if (key.name == name) {
      return key.bytes;
    }
  }
  throw std::invalid_argument("no key named " + std::string(name));
}

}  // namespace

// Tries the folders from left to right and returns the first match. An unset PATH falls back to
// two standard folders, while an empty one finds nothing. An empty entry between colons yields the
// bare name, which means the current folder.
std::optional<std::string> FindOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  while (!dirs.empty()) {
    const size_t colon = dirs.find(':');
    const std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(0, colon)) / std::string(name);
    if (access(candidate.c_str(), X_OK) == 0) {
      return candidate.string();
    }
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
  }
  return std::nullopt;
}

// For example, "Ann{Down}{Enter}" gives three pieces: "Ann", the bytes of Down and "\r". An
// opening brace always starts a key name, so it cannot be typed as text.
std::vector<std::string> KeyPieces(std::string_view keys) {
  std::vector<std::string> pieces;
  while (!keys.empty()) {
    if (keys.front() == '{') {
      const size_t close = keys.find('}');
      if (close == std::string_view::npos) {
        throw std::invalid_argument("an unclosed key name in " + std::string(keys));
      }
      // For "{Up}x", close is 3: the name is the 2 characters from index 1, and 4 characters are
      // then dropped, leaving "x".
      pieces.emplace_back(BytesOf(keys.substr(1, close - 1)));
      keys.remove_prefix(close + 1);
      continue;
    }
    const size_t brace = keys.find('{');
    pieces.emplace_back(keys.substr(0, brace));
    keys.remove_prefix(brace == std::string_view::npos ? keys.size() : brace);
  }
  return pieces;
}

BoxRun RunBox(const std::string& program, const std::string& command, std::string_view keys) {
  const e2e::ProgramFolder folder(std::nullopt, false);
  e2e::PtySession session("/bin/sh", folder,
                          {.env = {{"BOX", program}, {"LANG", "C.UTF-8"}, {"ESCDELAY", "25"}},
                           .args = {"-c", command},
                           .error_apart = true});
  // The first screen, complete: its bytes have come and then nothing for a while. A run
  // that types nothing (a gauge, a command line refused) is only waited for.
  if (!keys.empty()) {
    session.WaitForLogText("\x1b[", milliseconds(10000));
    session.WaitSettled(milliseconds(300), milliseconds(10000));
  }
  for (const std::string& piece : KeyPieces(keys)) {
    session.Type(piece);
    // The pause keeps a lone Esc apart from the bytes typed next, which a program could otherwise
    // read together as one escape sequence.
    session.WaitSettled(milliseconds(150), milliseconds(5000));
  }
  BoxRun run;
  const std::optional<e2e::ExitReport> exit = session.WaitExit(milliseconds(5000));
  if (exit && exit->exited()) {
    run.status = exit->exit_status();
  }
  run.error = session.ErrorText();
  run.log = session.log();
  run.screen = session.screen().ScreenText();
  return run;
}

}  // namespace box
