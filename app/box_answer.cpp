/*
 * Turns what a dialog gave back into what a shell script reads: a button's index into an exit
 * status, checked tags into one line of words, and bytes onto a descriptor.
 */
#include "app/box_answer.h"

#include <unistd.h>

#include <cerrno>

namespace app {
namespace {

// Characters that make a shell read a word otherwise, each written after a backslash within
// the quotes.
constexpr std::string_view kEscaped = "\"\\$`#&()*;<>?[]^{|}~";
constexpr std::string_view kBlanks = " \t\n";

}  // namespace

int StatusOf(std::optional<int> button) {
  if (!button) {
    return kStatusEscape;
  }
  return *button == 0 ? kStatusOk : kStatusCancel;
}

// Gives a b as "a b", a$b as "a\$b" and an empty tag as "", so that each tag stays one word in the
// line.
std::string QuotedTag(std::string_view tag) {
  const bool plain = !tag.empty() && tag.find_first_of(kEscaped) == std::string_view::npos &&
                     tag.find_first_of(kBlanks) == std::string_view::npos;
  if (plain) {
    return std::string(tag);
  }
  std::string quoted = "\"";
  for (const char ch : tag) {
    if (kEscaped.find(ch) != std::string_view::npos) {
      quoted += '\\';
    }
    quoted += ch;
  }
  quoted += '"';
  return quoted;
}

std::string ChecklistAnswer(const std::vector<std::string>& tags) {
  std::string answer;
  for (const std::string& tag : tags) {
    if (!answer.empty()) {
      answer += ' ';
    }
    answer += QuotedTag(tag);
  }
  return answer;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    // A short write isn't a failure: the loop goes on with the bytes left, and false means that
    // some were not written.
    if (wrote <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(wrote));
  }
  return true;
}

}  // namespace app
