#include "platform/first_item_scanner.h"

namespace platform {
namespace {

bool IsSeparator(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}
bool EndsItem(char byte) {
  return IsSeparator(byte) || byte == ',';
}

}  // namespace

bool FirstItemScanner::Take(std::string_view bytes) {
  for (const char byte : bytes) {
    if (complete_) {
      break;
    }
    if (!found_) {
      if (IsSeparator(byte)) {
        continue;
      }
      found_ = true;
    }
    // A comma first is an empty item, like any other end.
    if (EndsItem(byte)) {
      complete_ = true;
      break;
    }
    item_.push_back(byte);
    if (item_.size() == kMaxItemBytes) {
      complete_ = true;
    }
  }
  return complete_;
}

}  // namespace platform
