// The conversion of ERROR.DAT's first item into the run's single-precision error number.
//
// The item is read as a decimal number in the usual form of the era:
//     [+|-] digits [. digits] [(E|e|D|d) [+|-] digits]
// with at least one digit before or after the point. An item that is not wholly such a
// number gives its longest prefix that is one ("53abc" gives 53, "5E" gives 5), and an item
// with no such prefix gives 0. The decimal is rounded once, directly to single precision;
// a value too large for it is an overflow, one too small for it becomes 0.

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#include "reporter/reporter.h"

namespace reporter {
namespace {

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsLeadingSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The longest numeric prefix of text, rewritten in the form from_chars reads (no '+' sign,
// exponent letter 'e'), and the power of ten of its first significant digit (the value lies
// in [10^(magnitude-1), 10^magnitude)); all_zero when every mantissa digit is 0.
struct NumericPrefix {
  std::string normalised;
  bool found = false;
  bool all_zero = true;
  long magnitude = 0;
};

// Exponents beyond this cannot change the outcome (single precision spans about 10^+-45),
// so the exponent is clamped here to keep the arithmetic in range.
constexpr long kExponentClamp = 100000;

NumericPrefix ScanNumericPrefix(std::string_view text) {
  NumericPrefix prefix;
  size_t i = 0;
  std::string sign;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') {
      sign = "-";
    }
    ++i;
  }
  std::string mantissa;
  long digits_before_point = 0;
  long leading_zeros_after_point = 0;  // counted only while every digit so far is 0
  bool any_digit = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    mantissa += text[i];
    any_digit = true;
    if (text[i] != '0') {
      prefix.all_zero = false;
    }
    if (!prefix.all_zero) {
      ++digits_before_point;
    }
  }
  if (i < text.size() && text[i] == '.') {
    size_t j = i + 1;
    std::string fraction;
    for (; j < text.size() && IsDigit(text[j]); ++j) {
      fraction += text[j];
      if (text[j] != '0') {
        prefix.all_zero = false;
      }
      if (prefix.all_zero) {
        ++leading_zeros_after_point;
      }
    }
    if (any_digit || !fraction.empty()) {
      any_digit = true;
      mantissa += '.';
      mantissa += fraction;
      i = j;
    }
  }
  if (!any_digit) {
    return prefix;  // no number at all: the caller gives 0
  }
  prefix.found = true;

  long exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    bool negative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      negative = text[j] == '-';
      ++j;
    }
    if (j < text.size() && IsDigit(text[j])) {
      for (; j < text.size() && IsDigit(text[j]); ++j) {
        if (exponent < kExponentClamp) {
          exponent = exponent * 10 + (text[j] - '0');
        }
      }
      if (negative) {
        exponent = -exponent;
      }
    }
    // An exponent letter without digits is not part of the number.
  }

  prefix.normalised = sign + mantissa + "e" + std::to_string(exponent);
  prefix.magnitude =
      (digits_before_point > 0 ? digits_before_point : -leading_zeros_after_point) + exponent;
  return prefix;
}

}  // namespace

ParsedNumber ParseErrorNumber(std::string_view item) {
  // The platform already skips what precedes the item; skipping here too keeps the
  // conversion sound when it is handed a raw line.
  while (!item.empty() && IsLeadingSeparator(item.front())) {
    item.remove_prefix(1);
  }

  const NumericPrefix prefix = ScanNumericPrefix(item);
  if (!prefix.found || prefix.all_zero) {
    return ParsedNumber{};
  }

  const std::string& text = prefix.normalised;
  float value = 0;
#if defined(__cpp_lib_to_chars) && !defined(__GLIBC__)
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
#else
  // The C library's conversion where it is known to round correctly (glibc's; emscripten's,
  // whose standard library has no floating-point from_chars): the same results as from_chars
  // over every float (tests/reporter/float_conversions_check.cpp) at a fraction of its code,
  // which glibc's static library carries anyway. The program never leaves the "C" locale. It
  // reports a result out of range as from_chars does, and also a subnormal one, which
  // from_chars takes as a value.
  errno = 0;
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  std::errc error{};
  if (end == text.c_str()) {
    error = std::errc::invalid_argument;
  } else if (errno == ERANGE && (value == 0 || std::isinf(value))) {
    error = std::errc::result_out_of_range;
  }
#endif
  if (error == std::errc::result_out_of_range) {
    // Out of single precision's range: too large is an overflow, too small rounds to 0.
    if (prefix.magnitude > 0) {
      return ParsedNumber{Fault::kOverflow, 0};
    }
    return ParsedNumber{};
  }
  if (error != std::errc{}) {
    return ParsedNumber{};
  }
  return ParsedNumber{std::nullopt, value};
}

}  // namespace reporter
