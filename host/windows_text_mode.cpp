/*
 * Turns modelled screens and console bytes into plain text on the Windows standard handles: pages
 * go to standard output as trimmed UTF-8 lines, messages to standard error. StreamTextMode decides
 * which pages get written. Show latches own_screen_ once a page differs from the baseline,
 * ConsoleOutput moves the baseline along while only console text has changed, and BeforeKeyWait
 * does the writing. Console text has to reach ConsoleOutput before Show sees the page it left, or
 * that text counts as a drawn screen.
 */
#include "host/windows_text_mode.h"

#include <windows.h>

#include <algorithm>

#include "pc/cp437.h"

namespace host {
namespace {

bool IsBlankGlyph(uint8_t code) {
  return code == 0x20 || code == 0x00 || code == 0xFF;
}

// 25 lines of the cells' glyphs, trailing blanks trimmed, each ending in a line feed.
std::string PageLines(const PcPage& page) {
  std::string text;
  for (int row = 0; row < pc::kRows; ++row) {
    const std::size_t begin = static_cast<std::size_t>(row) * pc::kColumns;
    int end = pc::kColumns;
    // The cast keeps the low byte, the character; the attribute is dropped, so a coloured but
    // empty row end is trimmed too.
    while (end > 0 && IsBlankGlyph(static_cast<uint8_t>(page[begin + end - 1]))) {
      --end;
    }
    for (int col = 0; col < end; ++col) {
      text += pc::Cp437ToUtf8(static_cast<uint8_t>(page[begin + col]));
    }
    text += '\n';
  }
  return text;
}

bool IsPlain(uint8_t byte) {
  return byte == '\n' || byte == '\b' || byte == '\t' || (byte >= 0x20 && byte < 0x7F);
}

void WriteBytes(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    // WriteFile may take only part of the bytes, so the rest is offered again; a failure or a zero
    // count gives up, since repeating could loop forever.
    if (WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) == 0 ||
        written == 0) {
      return;
    }
    bytes.remove_prefix(written);
  }
}

}  // namespace

PcPage BlankPcPage() {
  PcPage page;
  page.fill(static_cast<uint16_t>(pc::kBlankAttr << 8 | pc::kBlankChar));
  return page;
}

bool OnlyConsoleTextChanged(const PcPage& page, const PcPage& before) {
  // Compares high bytes only: 0x0741 against 0x0720 counts as console text, 0x1F20 against 0x0720
  // does not.
  return std::equal(page.begin(), page.end(), before.begin(),
                    [](uint16_t now, uint16_t then) { return (now >> 8) == (then >> 8); });
}

void WriteMessage(std::string_view console_bytes) {
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (err == nullptr || err == INVALID_HANDLE_VALUE) {
    return;
  }
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle, which makes it the test for choosing UTF-16
  // over UTF-8.
  if (GetConsoleMode(err, &mode) != 0) {
    std::wstring text;
    for (const char c : console_bytes) {
      const auto byte = static_cast<uint8_t>(c);
      if (byte != '\r' && byte != '\a') {
        text += IsPlain(byte) ? static_cast<wchar_t>(byte)
                              : static_cast<wchar_t>(pc::Cp437ToUnicode(byte));
      }
    }
    DWORD written = 0;
    WriteConsoleW(err, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  std::string text;
  for (const char c : console_bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte != '\r' && byte != '\a') {
      text += IsPlain(byte) ? std::string(1, c) : std::string(pc::Cp437ToUtf8(byte));
    }
  }
  WriteBytes(err, text);
}

StreamTextMode::StreamTextMode() : baseline_(BlankPcPage()) {}

void StreamTextMode::Show(const PcPage& page) {
  own_screen_ = own_screen_ || page != baseline_;
}

void StreamTextMode::BeforeKeyWait(const PcPage& page) {
  Show(page);
  // written_ keeps the first page from being compared with the zero-filled last_written_.
  if (!own_screen_ || (written_ && page == last_written_)) {
    return;
  }
  last_written_ = page;
  written_ = true;
  WriteBytes(GetStdHandle(STD_OUTPUT_HANDLE), PageLines(page));
}

void StreamTextMode::ConsoleOutput(std::string_view bytes, const PcPage& page) {
  own_screen_ = own_screen_ || !OnlyConsoleTextChanged(page, baseline_);
  WriteMessage(bytes);
  // What the console put on the modelled screen meanwhile is not a screen of the program's.
  if (!own_screen_) {
    baseline_ = page;
  }
}

}  // namespace host
