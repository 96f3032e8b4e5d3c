#include "textwin/host/terminal/terminfo_entry.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace textwin::host {
namespace {

constexpr int kLegacyMagic = 0432;            // numbers of 16 bits
constexpr int kExtendedNumbersMagic = 01036;  // numbers of 32 bits

// The places of the capabilities used in the standard tables (the order of terminfo's
// capability list, which tic and every reader share).
constexpr std::size_t kGenericType = 6;       // gn (boolean)
constexpr std::size_t kHardCopy = 7;          // hc (boolean)
constexpr std::size_t kBackColorErase = 28;   // bce (boolean)
constexpr std::size_t kMaxColors = 13;        // colors (number)
constexpr std::size_t kEnterAltCharset = 25;  // smacs (string)
constexpr std::size_t kEraseChars = 37;       // ech (string)
constexpr std::size_t kExitAltCharset = 38;   // rmacs (string)
constexpr std::size_t kAcsChars = 146;        // acsc (string)
constexpr std::size_t kEnableAcs = 155;       // enacs (string)

// The format's markers: a flag, number or string offset of -1 is absent, -2 cancelled.
constexpr int kAbsent = -1;
constexpr int kCancelled = -2;

// Little-endian signed integers, as the format stores them.
int Short(const unsigned char* at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | at[1] << 8));
}
int Long(const unsigned char* at) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
      static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24);
}

// Where the sections of an entry lie, from its header; every offset within the standard size.
struct Layout {
  std::size_t number_width = 2;
  std::size_t names = 0, names_size = 0;
  std::size_t flags = 0, flag_count = 0;
  std::size_t numbers = 0, number_count = 0;
  std::size_t offsets = 0, offset_count = 0;
  std::size_t table = 0, table_size = 0;
  std::size_t end = 0;
};

std::optional<Layout> LayoutOf(std::span<const unsigned char> header) {
  if (header.size() < kTerminfoHeaderSize) {
    return std::nullopt;
  }
  Layout layout;
  const int magic = Short(header.data());
  if (magic == kExtendedNumbersMagic) {
    layout.number_width = 4;
  } else if (magic != kLegacyMagic) {
    return std::nullopt;
  }
  int sizes[5];
  for (std::size_t i = 0; i < 5; ++i) {
    sizes[i] = Short(header.data() + 2 + 2 * i);
    if (sizes[i] < 0) {
      return std::nullopt;
    }
  }
  // Each at most 32767, so no sum below can overflow.
  layout.names = kTerminfoHeaderSize;
  layout.names_size = static_cast<std::size_t>(sizes[0]);
  layout.flags = layout.names + layout.names_size;
  layout.flag_count = static_cast<std::size_t>(sizes[1]);
  // The numbers start on an even byte: a padding byte follows the flags where needed.
  layout.numbers = layout.flags + layout.flag_count;
  layout.numbers += layout.numbers % 2;
  layout.number_count = static_cast<std::size_t>(sizes[2]);
  layout.offsets = layout.numbers + layout.number_count * layout.number_width;
  layout.offset_count = static_cast<std::size_t>(sizes[3]);
  layout.table = layout.offsets + layout.offset_count * 2;
  layout.table_size = static_cast<std::size_t>(sizes[4]);
  layout.end = layout.table + layout.table_size;
  if (layout.end > kMaxTerminfoEntrySize) {
    return std::nullopt;
  }
  return layout;
}

// Whether every flag, number and string offset is one the format allows, and every name and
// string ends within its section (the string table with a NUL, as every string in it does).
bool WellFormed(std::span<const unsigned char> bytes, const Layout& layout) {
  if (layout.names_size == 0 || bytes[layout.flags - 1] != '\0') {
    return false;
  }
  for (std::size_t i = 0; i < layout.flag_count; ++i) {
    const unsigned char flag = bytes[layout.flags + i];
    if (flag > 1 && flag != static_cast<unsigned char>(kCancelled)) {
      return false;
    }
  }
  for (std::size_t i = 0; i < layout.number_count; ++i) {
    const unsigned char* at = bytes.data() + layout.numbers + i * layout.number_width;
    const int number = layout.number_width == 4 ? Long(at) : Short(at);
    if (number < kCancelled) {
      return false;
    }
  }
  for (std::size_t i = 0; i < layout.offset_count; ++i) {
    const int offset = Short(bytes.data() + layout.offsets + 2 * i);
    if (offset < kCancelled ||
        (offset >= 0 && static_cast<std::size_t>(offset) >= layout.table_size)) {
      return false;
    }
  }
  return layout.table_size == 0 || bytes[layout.end - 1] == '\0';
}

class Entry {
 public:
  Entry(std::span<const unsigned char> bytes, const Layout& layout)
      : bytes_(bytes), layout_(layout) {}

  // A flag: true only where set (absent and cancelled are false).
  bool Flag(std::size_t index) const {
    return index < layout_.flag_count && bytes_[layout_.flags + index] == 1;
  }
  // A number; absent, cancelled (or past the entry's numbers): -1.
  int Number(std::size_t index) const {
    if (index >= layout_.number_count) {
      return kAbsent;
    }
    const unsigned char* at = bytes_.data() + layout_.numbers + index * layout_.number_width;
    const int number = layout_.number_width == 4 ? Long(at) : Short(at);
    return number < 0 ? kAbsent : number;
  }
  // A string, up to its NUL; nullopt where absent or cancelled.
  std::optional<std::string_view> String(std::size_t index) const {
    if (index >= layout_.offset_count) {
      return std::nullopt;
    }
    const int offset = Short(bytes_.data() + layout_.offsets + 2 * index);
    if (offset < 0) {
      return std::nullopt;
    }
    const auto* start = reinterpret_cast<const char*>(bytes_.data() + layout_.table) + offset;
    return std::string_view(start);  // WellFormed: the table ends with a NUL
  }

 private:
  std::span<const unsigned char> bytes_;
  const Layout& layout_;
};

// A string capability as the terminal is to be sent it: empty where the entry lacks it (or
// cancels it), with its padding ("$<5>", "$<2*/>": delays for terminals of another age, which
// the library's output routine would turn into waits) left out.
std::string WithoutPadding(std::optional<std::string_view> value) {
  if (!value) {
    return {};
  }
  const std::string_view text = *value;
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "$<") {
      const std::size_t end = text.find('>', i);
      if (end != std::string_view::npos &&
          text.substr(i + 2, end - i - 2).find_first_not_of("0123456789.*/") ==
              std::string_view::npos) {
        i = end;
        continue;
      }
    }
    bytes += text[i];
  }
  return bytes;
}

}  // namespace

std::size_t TerminfoStandardSize(std::span<const unsigned char> header) {
  const std::optional<Layout> layout = LayoutOf(header);
  return layout ? layout->end : 0;
}

std::optional<TerminalCapabilities> CapabilitiesOfEntry(std::span<const unsigned char> bytes) {
  const std::optional<Layout> layout = LayoutOf(bytes);
  if (!layout || layout->end > bytes.size() || !WellFormed(bytes, *layout)) {
    return std::nullopt;
  }
  const Entry entry(bytes, *layout);
  TerminalCapabilities caps;
  if (entry.Flag(kGenericType) || entry.Flag(kHardCopy)) {
    return caps;
  }
  caps.bce = entry.Flag(kBackColorErase);
  caps.ech = entry.String(kEraseChars).has_value();
  const int colors = entry.Number(kMaxColors);
  caps.colors = colors > 0 ? colors : 0;
  caps.acsc = WithoutPadding(entry.String(kAcsChars));
  caps.smacs = WithoutPadding(entry.String(kEnterAltCharset));
  caps.rmacs = WithoutPadding(entry.String(kExitAltCharset));
  caps.enacs = WithoutPadding(entry.String(kEnableAcs));
  return caps;
}

}  // namespace textwin::host
