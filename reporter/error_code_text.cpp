// The text of an error code as OtherErrorMessage prints it, in the classic form of the era
// for a single-precision number:
//   - first a blank for a value of 0 or more (also -0), or a minus sign for a negative one;
//   - the value rounded to 7 significant digits, trailing zeros dropped;
//   - plain digits when they need at most 7 digit positions: whole numbers without a point
//     (" 62", "-1", " 1234567"), fractions without a zero before the point (" .5", "-.25",
//     " 3.5", " .0001234");
//   - otherwise exponent form: the first digit, the point and the other digits when there
//     are any, then "E", the exponent's sign and at least two exponent digits
//     (" 1E+10", " 1.5E-08", " 1.234568E+07").

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "reporter/reporter.h"

namespace reporter {
namespace {

constexpr int kSignificantDigits = 7;

}  // namespace

std::string ErrorCodeText(float error_code) {
  std::string text(1, std::signbit(error_code) && error_code != 0 ? '-' : ' ');
  if (std::isnan(error_code)) {
    return text + "NAN";
  }
  if (std::isinf(error_code)) {
    return text + "INF";
  }
  if (error_code == 0) {
    return text + "0";
  }

  // d.dddddde+XX: the 7 significant digits, correctly rounded from the binary value.
  char buffer[32];
  const double magnitude = std::fabs(static_cast<double>(error_code));
#if defined(__cpp_lib_to_chars) && !defined(__GLIBC__)
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::scientific, kSignificantDigits - 1);
  const std::string scientific(buffer, result.ptr);
#else
  // The C library's conversion where it is known to round correctly (glibc's; emscripten's,
  // whose standard library has no floating-point to_chars): the same text as to_chars for
  // every float (tests/reporter/float_conversions_check.cpp) at a fraction of its code, and
  // glibc's static library carries its printf anyway. The program never leaves the "C" locale.
  const int length =
      std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, magnitude);
  const std::string scientific(buffer, static_cast<std::size_t>(length));
#endif
  const size_t e = scientific.find('e');
  std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
  }

  // The value is 0.digits x 10^point: point digits stand before the decimal point.
  const int count = static_cast<int>(digits.size());
  const int point = exponent + 1;
  const int positions = point > 0 ? std::max(point, count) : count - point;
  if (positions <= kSignificantDigits) {
    if (point >= count) {
      return text + digits + std::string(point - count, '0');
    }
    if (point > 0) {
      return text + digits.substr(0, point) + "." + digits.substr(point);
    }
    return text + "." + std::string(-point, '0') + digits;
  }

  text += digits.substr(0, 1);
  if (count > 1) {
    text += '.';
    text.append(digits, 1);
  }
  text += exponent < 0 ? "E-" : "E+";
  const std::string exponent_digits = std::to_string(std::abs(exponent));
  if (exponent_digits.size() < 2) {
    text += '0';
  }
  return text + exponent_digits;
}

}  // namespace reporter
