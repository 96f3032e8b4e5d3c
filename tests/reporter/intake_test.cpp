// The ERROR.DAT number: conversion of the first item, the text OtherErrorMessage shows for
// a number, and the choice of the message.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "reporter/reporter.h"

namespace reporter {
namespace {

// Table-driven checks of the three pure steps between ERROR.DAT's text and the window:
// ParseErrorNumber makes a float or a fault from an item, ErrorCodeText prints a float, and
// ChooseMessage maps one to a message kind. Each test walks its own table and calls its function
// directly, with no display, platform or shared state, so rows can be added or reordered freely. A
// trace names the row that fails.
struct ParseCase {
  std::string item;
  float value;
  // Rows that leave this out expect a successful conversion.
  std::optional<Fault> fault = std::nullopt;
};

TEST(ParseErrorNumber, ConvertsTheItemOrItsLongestNumericPrefix) {
  // The pair around 1.00000005960464477539 lies just above and just below the midpoint between 1
  // and the next float. Rounding to double first would land both on the midpoint, which then goes
  // to 1, so the upper row catches double rounding. 16777217 is an exact tie and goes to the even
  // 16777216.
  const ParseCase cases[] = {
      {"53", 53},
      {"+53", 53},
      {"-1", -1},
      {"000053", 53},
      {"53.000", 53},
      {"5.3E1", 53},
      {"5.3e1", 53},
      {"5.3D1", 53},
      {"5.3d+1", 53},
      {"530E-1", 53},
      {"2.5D-1", 0.25f},
      {".5", 0.5f},
      {"5.", 5},
      {"25.5", 25.5f},
      {"0.1", 0.1f},
      // What stands before the item is skipped, a line end first included.
      {" \t53", 53},
      {"\r53", 53},
      {"\n53", 53},
      {"\r\n-53", -53},
      // Not wholly a number: the longest prefix that is one.
      {"53abc", 53},
      {"53,", 53},
      {"5E", 5},
      {"5E+", 5},
      {"5.3.1", 5.3f},
      {"1-2", 1},
      // No number at all.
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {".", 0},
      {"+.E5", 0},
      {"0e999999999999", 0},
      // Single precision's limits: rounded once, straight from the decimal.
      {"16777217", 16777216},
      {"3.4028235e38", FLT_MAX},
      {"1.0000000596046447753906251", std::nextafter(1.0f, 2.0f)},
      {"1.0000000596046447753906249", 1.0f},
      {"1e-50", 0},
      {"-1e-400", 0},
      {"1e39", 0, Fault::kOverflow},
      {"-1e39", 0, Fault::kOverflow},
      {"3.5E38", 0, Fault::kOverflow},
      {"1D400", 0, Fault::kOverflow},
      {"1e99999999999999999999", 0, Fault::kOverflow},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE("item \"" + c.item + "\"");
    const ParsedNumber parsed = ParseErrorNumber(c.item);
    EXPECT_EQ(parsed.fault, c.fault);
    // The 0 in an overflow row is only a filler and isn't compared. The comparison is exact but
    // treats -0 and 0 as equal, so "-1e-400" doesn't pin the sign of its zero.
    if (!c.fault) {
      EXPECT_EQ(parsed.value, c.value);
    }
  }
}

struct TextCase {
  float value;
  std::string text;
};

TEST(ErrorCodeText, SignThenDigitsInTheClassicForm) {
  // The first character is a minus or a space, and a zero before the point is dropped. 0.0001234
  // fits in seven decimals and stays plain, while 0.00001234 would need eight and becomes
  // 1.234E-05. The literal 9999999.5f is already 1e7 as a float.
  const TextCase cases[] = {
      {62, " 62"},
      {0, " 0"},
      {-0.0f, " 0"},
      {1, " 1"},
      {-1, "-1"},
      {255, " 255"},
      {1000, " 1000"},
      {9999999, " 9999999"},
      {1234567, " 1234567"},
      {25.5f, " 25.5"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {0.1f, " .1"},
      {123.456f, " 123.456"},
      {1.0f / 3, " .3333333"},
      {2.0f / 3, " .6666667"},
      {0.0001234f, " .0001234"},
      // More than 7 digit positions: exponent form, at least two exponent digits.
      {1e7f, " 1E+07"},
      {12345678, " 1.234568E+07"},
      {16777216, " 1.677722E+07"},
      {1e10f, " 1E+10"},
      {-1e10f, "-1E+10"},
      {1.5e-8f, " 1.5E-08"},
      {0.00001234f, " 1.234E-05"},
      {FLT_MAX, " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {9999999.5f, " 1E+07"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE("value " + std::to_string(c.value) + " want \"" + c.text + "\"");
    EXPECT_EQ(ErrorCodeText(c.value), c.text);
  }
}

TEST(ChooseMessage, ExactComparisonOnly) {
  struct Case {
    float code;
    MessageKind kind;
  };
  // The neighbours of 25 and 53 would be caught by a tolerance or a cast to int. NaN equals
  // nothing, so it must fall through to OtherErrorMessage.
  const Case cases[] = {
      {25, MessageKind::PrinterMessage},
      {24, MessageKind::TimeoutMessage},
      {68, MessageKind::ModemMessage},
      {61, MessageKind::DiskFullMessage},
      {53, MessageKind::ConfigMissingMessage},
      {70, MessageKind::DiskErrorMessage},
      {71, MessageKind::DiskErrorMessage},
      {72, MessageKind::DiskErrorMessage},
      {std::nextafter(25.0f, 26.0f), MessageKind::OtherErrorMessage},
      {std::nextafter(53.0f, 0.0f), MessageKind::OtherErrorMessage},
      {-25, MessageKind::OtherErrorMessage},
      {std::numeric_limits<float>::quiet_NaN(), MessageKind::OtherErrorMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    EXPECT_EQ(ChooseMessage(c.code), c.kind);
  }
}

}  // namespace
}  // namespace reporter
