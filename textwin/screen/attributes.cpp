#include "textwin/screen/screen.h"

namespace textwin {

int16_t ColorAttr(int16_t& fg, int16_t& bg) {
  // C++ remainders truncate toward zero, as the definition asks.
  fg = static_cast<int16_t>(fg % 32);
  bg = static_cast<int16_t>(bg % 8);
  int result = bg * 16 + fg;
  if (fg > 15) {
    result += 112;
  }
  if (result == 8) {
    return 7;
  }
  return static_cast<int16_t>(result);
}

}  // namespace textwin
