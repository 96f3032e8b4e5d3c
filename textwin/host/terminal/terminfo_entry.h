// The capabilities the renderer uses, read from the bytes of one compiled terminfo entry (the
// format tic writes: the legacy one, magic 0432, with 16-bit numbers, and the one of magic
// 01036 with 32-bit numbers). Pure: the search for the file and its reading are
// textwin/host/terminal/terminfo.cpp's.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "textwin/host/vt/terminal_capabilities.h"

namespace textwin::host {

// The most bytes an entry takes (the limit of the 01036 format, whose string offsets are
// 16-bit; the legacy format's limit, 4096, is below it). A reader needs no bigger buffer.
inline constexpr std::size_t kMaxTerminfoEntrySize = 32768;
// The header: magic number and the five sizes of the sections after it.
inline constexpr std::size_t kTerminfoHeaderSize = 12;

// How many bytes from the start the entry's standard sections take (header, names, booleans,
// numbers, string offsets and string table), from its first kTerminfoHeaderSize bytes; 0 where
// the header is damaged (fewer bytes, an unknown magic number, a negative size, or more than
// kMaxTerminfoEntrySize in all).
std::size_t TerminfoStandardSize(std::span<const unsigned char> header);

// The capabilities of the entry `bytes` holds (the whole file, or at least its standard
// sections); nullopt where it is damaged: its header as above, sections past the bytes, an
// unterminated name or string table, a value the format does not allow (a flag other than
// 0, 1 or -2 for cancelled; a negative number other than -1 for absent or -2; a string offset
// other than those outside the string table). Any extended section after the standard ones
// (names the standard tables lack) is not read: every capability used has a standard place.
//
// An entry that describes a generic type (gn) or a hardcopy terminal (hc) yields the defaults
// (TerminalCapabilities{}), as the terminfo library refuses to set such a terminal up. Strings
// lose their padding ("$<5>", "$<2*/>": delays meant for the library's output routine); an
// unterminated "$<5" stays as text.
std::optional<TerminalCapabilities> CapabilitiesOfEntry(std::span<const unsigned char> bytes);

}  // namespace textwin::host
