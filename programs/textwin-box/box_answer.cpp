#include "programs/textwin-box/box_answer.h"

#include <charconv>
#include <system_error>

#include "programs/textwin-box/box_options.h"

namespace app {
namespace {

// Characters that make a shell read a word otherwise, each written after a backslash within
// the quotes.
constexpr std::string_view kEscaped = "\"\\$`#&()*;<>?[]^{|}~";
constexpr std::string_view kBlanks = " \t\n";

std::optional<int> Percentage(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
    line.remove_prefix(1);
  }
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
    line.remove_suffix(1);
  }
  int value = 0;
  const char* end = line.data() + line.size();
  const auto [stop, error] = std::from_chars(line.data(), end, value);
  if (line.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

bool IsBlockMark(std::string_view line) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  return line == "XXX";
}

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

std::optional<GaugeFeed::Update> GaugeFeed::Take(std::string_view line) {
  if (IsBlockMark(line)) {
    if (!in_block_) {
      in_block_ = true;
      block_started_ = false;
      block_percent_.reset();
      block_text_.clear();
      block_has_text_ = false;
      return std::nullopt;
    }
    in_block_ = false;
    Update update{.percent = block_percent_};
    if (block_has_text_) {
      update.text = ExpandLineBreaks(block_text_);
    }
    return update;
  }
  if (!in_block_) {
    const std::optional<int> percent = Percentage(line);
    if (!percent) {
      return std::nullopt;
    }
    return Update{.percent = percent};
  }
  if (!block_started_) {
    block_started_ = true;
    if (const std::optional<int> percent = Percentage(line)) {
      block_percent_ = percent;
      return std::nullopt;
    }
  }
  if (block_has_text_) {
    block_text_ += '\n';
  }
  block_text_ += line;
  block_has_text_ = true;
  return std::nullopt;
}

}  // namespace app
