/*
 * Turns a box's ending into an exit status and its tags into text for a shell script, and writes
 * bytes out in full. ChecklistAnswer joins the tags and picks the quoting, while SingleQuotedTag
 * relies on QuotedTag to decide whether a tag needs quotes at all. Nothing is kept between calls.
 */
#include "programs/textwin-box/box_answer.h"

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

std::string SingleQuotedTag(std::string_view tag) {
  std::string quoted = QuotedTag(tag);
  // An unquoted result holds no double quote, so a leading one means QuotedTag found quoting
  // necessary. The loop below then starts again from the raw tag, so no backslashes are carried
  // over.
  if (!quoted.starts_with('"')) {
    return quoted;
  }
  std::string single = "'";
  for (const char ch : tag) {
    single += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  }
  single += '\'';
  return single;
}

std::string ChecklistAnswer(const std::vector<std::string>& tags, const ChecklistForm& form) {
  std::string answer;
  for (const std::string& tag : tags) {
    if (form.one_a_line) {
      answer += tag + "\n";
      continue;
    }
    // A given separator goes before the first tag too: a comma with tags a and b gives ,a,b where
    // the default gives a b.
    if (form.separator) {
      answer += *form.separator;
    } else if (!answer.empty()) {
      answer += ' ';
    }
    switch (form.quoting) {
      case ChecklistForm::Quoting::kWhereNeeded:
        answer += QuotedTag(tag);
        break;
      case ChecklistForm::Quoting::kSingleWhereNeeded:
        answer += SingleQuotedTag(tag);
        break;
      case ChecklistForm::Quoting::kAlways:
        answer += '"' + tag + '"';
        break;
    }
  }
  return answer;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    // A write of 0 bytes counts as failure too, since retrying it could loop without end.
    if (wrote <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(wrote));
  }
  return true;
}

}  // namespace app
