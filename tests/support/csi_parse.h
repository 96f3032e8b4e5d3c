// The control sequences in a terminal's output, as the tests read them: the fields of every SGR
// sequence, the text between the CSI sequences, and the number of character erases.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace csi_parse {

// The fields of every SGR sequence in the output, the text with all CSI sequences cut, and the
// number of character erases (CSI n X).
struct Parsed {
  std::vector<std::string> sgr_fields;
  std::string text;
  int character_erases = 0;
};

inline Parsed Parse(std::string_view output) {
  Parsed parsed;
  for (size_t i = 0; i < output.size();) {
    if (output.substr(i, 2) != "\x1b[") {
      parsed.text += output[i++];
      continue;
    }
    size_t end = i + 2;
    while (end < output.size() && !(output[end] >= 0x40 && output[end] <= 0x7E)) {
      ++end;
    }
    if (end < output.size() && output[end] == 'X') {
      ++parsed.character_erases;
    }
    if (end < output.size() && output[end] == 'm') {
      std::string_view params = output.substr(i + 2, end - i - 2);
      while (true) {
        const size_t semi = params.find(';');
        parsed.sgr_fields.emplace_back(params.substr(0, semi));
        if (semi == std::string_view::npos) {
          break;
        }
        params.remove_prefix(semi + 1);
      }
    }
    i = end + 1;
  }
  return parsed;
}

}  // namespace csi_parse
