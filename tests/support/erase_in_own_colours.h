// A terminal that erases in its own colours (no bce), modelled on an emulator that erases in
// the current background colour (libvterm, like xterm): every erase (CSI ... X, J, K) is sent
// after SGR 0 and followed by the SGR sequences that set the pen back, so the erased cells
// take the terminal's default colours, as on such a terminal.
#pragma once

#include <string>
#include <string_view>

namespace erase_in_own_colours {

class Filter {
 public:
  // The bytes as they act on the modelled terminal. A control sequence must not be split
  // across calls.
  std::string operator()(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
      const size_t start = bytes.find("\x1b[", i);
      if (start == std::string_view::npos) {
        out += bytes.substr(i);
        break;
      }
      out += bytes.substr(i, start - i);
      size_t end = start + 2;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) {
        ++end;
      }
      if (end == bytes.size()) {
        out += bytes.substr(start);
        break;
      }
      const std::string_view sequence = bytes.substr(start, end + 1 - start);
      const std::string_view params = sequence.substr(2, sequence.size() - 3);
      const char final = bytes[end];
      if (final == 'm') {
        // A sequence with a reset in it sets the whole pen; others add to it.
        if (HasReset(params)) {
          pen_.assign(sequence);
        } else {
          pen_ += sequence;
        }
        out += sequence;
      } else if ((final == 'X' || final == 'J' || final == 'K') && !params.starts_with("?")) {
        ++erases_;
        out += "\x1b[0m";
        out += sequence;
        out += pen_;
      } else {
        out += sequence;
      }
      i = end + 1;
    }
    return out;
  }

  // Erase sequences seen so far.
  int erases() const { return erases_; }

 private:
  // An SGR parameter list holds a reset (0 or an empty field), not counting the numbers of an
  // extended colour (38;5;n, 38;2;r;g;b and the same with 48). The fields are read in place.
  static bool HasReset(std::string_view params) {
    int skip = 0;  // fields of an extended colour still to pass over
    for (bool more = true; more;) {
      const size_t semi = params.find(';');
      const std::string_view field = params.substr(0, semi);
      more = semi != std::string_view::npos;
      if (more) {
        params.remove_prefix(semi + 1);
      }
      if (skip > 0) {
        --skip;
        continue;
      }
      if (field.empty() || field == "0") {
        return true;
      }
      if ((field == "38" || field == "48") && more) {
        skip = params.substr(0, params.find(';')) == "5" ? 2 : 4;
      }
    }
    return false;
  }

  std::string pen_;
  int erases_ = 0;
};

}  // namespace erase_in_own_colours
