#include "textwin/pc/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "textwin/pc/keys.h"
#include "textwin/pc/recording_host.h"

namespace textwin::pc {
namespace {

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { machine.PowerOn(3); }
  Machine& machine = TheMachine();
  RecordingHost host;

  std::string Row(int row) const {
    std::string text;
    for (int col = 0; col < kColumns; ++col) {
      text += static_cast<char>(machine.PageCell((row - 1) * kColumns + col) & 0xFF);
    }
    return text;
  }
};

TEST_F(MachineTest, MemoryIsLittleEndianAndWordsWrapWithinTheSegment) {
  machine.WriteWord(0x1000, 0x0010, 0xBEEF);
  EXPECT_EQ(machine.ReadByte(0x1000, 0x0010), 0xEF);
  EXPECT_EQ(machine.ReadByte(0x1000, 0x0011), 0xBE);
  // The same physical byte through another segment:offset pair.
  EXPECT_EQ(machine.ReadByte(0x1001, 0x0000), 0xEF);

  machine.WriteWord(0x2000, 0xFFFF, 0x1234);
  EXPECT_EQ(machine.ReadByte(0x2000, 0xFFFF), 0x34);
  EXPECT_EQ(machine.ReadByte(0x2000, 0x0000), 0x12);  // not 0x3000:0000
  EXPECT_EQ(machine.ReadByte(0x3000, 0x0000), 0x00);

  // Addresses past 1 MiB wrap to the bottom of memory.
  machine.WriteByte(0xFFFF, 0x0010, 0x5A);
  EXPECT_EQ(machine.ReadByte(0x0000, 0x0000), 0x5A);
}

TEST_F(MachineTest, PowerOnSetsFirmwareDataAndABlankPage) {
  struct Case {
    int mode;
    uint16_t equipment;
    uint16_t segment;
  };
  for (const Case c : {Case{3, 0x20, kColorSegment}, Case{7, 0x30, kMonoSegment}}) {
    SCOPED_TRACE(c.mode);
    machine.WriteWord(0xB800, 0, 0x4141);
    machine.PushKey(CharKey('x'));
    machine.PowerOn(c.mode);
    EXPECT_EQ(machine.ReadWord(kBiosSegment, kEquipmentWord) & 0x30, c.equipment);
    EXPECT_EQ(machine.ReadWord(kBiosSegment, kColumnCount), 80);
    EXPECT_EQ(machine.ReadByte(0, kVideoModeOffset), c.mode);
    EXPECT_EQ(machine.ActiveSegment(), c.segment);
    for (int cell = 0; cell < kPageCells; ++cell) {
      ASSERT_EQ(machine.ReadWord(c.segment, static_cast<uint16_t>(cell * 2)), 0x0720) << cell;
    }
    EXPECT_EQ(machine.CursorRow(), 1);
    EXPECT_EQ(machine.CursorColumn(), 1);
    EXPECT_FALSE(machine.KeyWaiting());
    EXPECT_TRUE(machine.InterruptsEnabled());
    EXPECT_EQ(machine.video_stores(), 0u);
  }
}

// Block stores and loads of words against the same words one WriteWord/ReadWord at a time:
// the same bytes, the same counts, wrapping within the segment and past 1 MiB alike.
TEST_F(MachineTest, BlockAccessMatchesWordByWordAccess) {
  struct Case {
    const char* name;
    uint16_t segment;
    uint16_t offset;
    std::size_t words;
    bool masked;
  };
  const Case cases[] = {
      {"ordinary memory", 0x1000, 0x0100, 40, false},
      {"a page row, masked", kColorSegment, 160, 80, true},
      {"a page row, unmasked", kColorSegment, 160, 80, false},
      {"monochrome memory", kMonoSegment, 0, 2000, false},
      {"odd offset", kColorSegment, 0x0001, 5, false},
      {"nine words", kColorSegment, 0x0102, 9, false},
      {"a window row of 39 cells", kColorSegment, 3 * 160 + 38, 39, true},
      {"into video memory", 0x9FFF, 0x0008, 8, false},
      {"out of video memory", 0xBFFF, 0x0008, 8, false},
      {"wraps within the segment", kColorSegment, 0xFFFC, 4, false},
      {"wraps at an odd offset", kColorSegment, 0xFFFF, 3, true},
      {"wraps past 1 MiB", 0xFFFF, 0x0008, 8, false},
      {"more words than a segment holds", 0x2000, 0x0000, 0x8003, false},
      {"nothing", kColorSegment, 0, 0, false},
  };
  std::vector<uint16_t> words;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    words.resize(c.words);
    for (std::size_t i = 0; i < words.size(); ++i) {
      words[i] = static_cast<uint16_t>(0x4100 + i * 7);
    }
    struct Outcome {
      std::vector<uint8_t> memory;
      uint64_t video_stores, unmasked;
      std::vector<uint16_t> loaded;
    };
    auto run = [&](bool blocks, bool fill) {
      machine.PowerOn(3);
      if (c.masked) {
        machine.DisableInterrupts();
      }
      uint16_t offset = c.offset;
      if (blocks && fill) {
        machine.FillWords(c.segment, c.offset, 0x1E41, words.size());
      } else if (blocks) {
        machine.StoreWords(c.segment, c.offset, words);
      } else {
        for (const uint16_t word : words) {
          machine.WriteWord(c.segment, offset, fill ? uint16_t{0x1E41} : word);
          offset = static_cast<uint16_t>(offset + 2);
        }
      }
      machine.EnableInterrupts();
      Outcome outcome{{}, machine.video_stores(), machine.unmasked_video_stores(), {}};
      for (uint32_t address = 0; address < 0x100000; ++address) {
        outcome.memory.push_back(machine.ReadByte(static_cast<uint16_t>(address >> 4),
                                                  static_cast<uint16_t>(address & 0xF)));
      }
      outcome.loaded.resize(words.size());
      if (blocks) {
        machine.LoadWords(c.segment, c.offset, outcome.loaded);
      } else {
        offset = c.offset;
        for (uint16_t& word : outcome.loaded) {
          word = machine.ReadWord(c.segment, offset);
          offset = static_cast<uint16_t>(offset + 2);
        }
      }
      return outcome;
    };
    for (const bool fill : {false, true}) {
      SCOPED_TRACE(fill ? "fill" : "store");
      const Outcome expected = run(false, fill);
      const Outcome got = run(true, fill);
      EXPECT_EQ(got.video_stores, expected.video_stores);
      EXPECT_EQ(got.unmasked, expected.unmasked);
      EXPECT_TRUE(got.memory == expected.memory);
      EXPECT_TRUE(got.loaded == expected.loaded);
    }
  }
}

// PowerOn leaves the same machine whatever was written before, and wherever.
TEST_F(MachineTest, PowerOnClearsEverythingWritten) {
  auto snapshot = [&] {
    std::vector<uint8_t> memory;
    for (uint32_t address = 0; address < 0x100000; ++address) {
      memory.push_back(machine.ReadByte(static_cast<uint16_t>(address >> 4),
                                        static_cast<uint16_t>(address & 0xF)));
    }
    return memory;
  };
  machine.PowerOn(7);
  const std::vector<uint8_t> fresh = snapshot();
  machine.WriteByte(0xFFFF, 0xFFFF, 1);  // the last byte of the 64 KiB past 1 MiB, wrapped
  machine.WriteByte(0x0FFF, 0x000F, 2);  // the last byte of the first 64 KiB
  machine.WriteWord(0x7000, 0xFFFF, 0x0303);
  machine.FillWords(0x8000, 0, 0x0404, 0x8000);
  machine.StoreWords(0xFFFF, 0x0000, std::vector<uint16_t>(40, 0x0505));
  machine.ConsoleWrite("text");
  machine.PowerOn(3);
  machine.PowerOn(7);
  EXPECT_TRUE(snapshot() == fresh);
}

// The record of the pieces stored into since PowerOn: each way of storing marks every piece
// it reaches (a word that wraps in its segment both of its pieces), and what is not marked
// holds zero bytes.
TEST_F(MachineTest, StoredIntoNamesThePiecesStoredIntoSincePowerOn) {
  auto stored = [&] {
    std::vector<uint32_t> pieces;
    for (uint32_t piece = 0; piece < 0x100000; piece += Machine::kStorePieceBytes) {
      if (machine.StoredInto(piece)) {
        pieces.push_back(piece);
        continue;
      }
      const auto bytes = machine.Memory().subspan(piece, Machine::kStorePieceBytes);
      EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; }))
          << "piece " << piece;
    }
    return pieces;
  };
  EXPECT_EQ(stored(), (std::vector<uint32_t>{0x00000, 0xB8000}));  // firmware data, page
  machine.WriteWord(0x2000, 0xFFFF, 0x1234);                       // 0x2FFFF, then 0x20000
  machine.FillWords(0x3000, 0x0FFE, 0x0101, 2);                    // 0x30FFE-0x31001
  machine.StoreWords(0x5000, 0x0000, std::vector<uint16_t>(40, 0x0505));
  EXPECT_EQ(stored(),
            (std::vector<uint32_t>{0x00000, 0x20000, 0x2F000, 0x30000, 0x31000, 0x50000, 0xB8000}));
  EXPECT_TRUE(machine.StoredInto(0x2FFFF));  // any address of the piece
  machine.PowerOn(7);
  EXPECT_EQ(stored(), (std::vector<uint32_t>{0x00000, 0xB0000}));
}

TEST_F(MachineTest, EveryRetraceWaitSeesTheSignalChange) {
  // A wait for the start of a retrace: while bit 0 reads 1, then while it reads 0.
  auto wait = [&] {
    int reads = 0;
    while ((machine.In(kStatusPort) & 1) != 0) {
      ++reads;
    }
    while ((machine.In(kStatusPort) & 1) == 0) {
      ++reads;
    }
    return reads;
  };
  for (int i = 1; i <= 5; ++i) {
    EXPECT_LE(wait(), 2);
    EXPECT_EQ(machine.retrace_starts(), static_cast<uint64_t>(i));
  }
}

TEST_F(MachineTest, SpeakerPortKeepsItsValueAndReportsWrites) {
  machine.Out(kSpeakerPort, 0x33);
  EXPECT_EQ(machine.In(kSpeakerPort), 0x33);
  ASSERT_EQ(host.Count(HostEvent::kSpeakerPort), 1);
  EXPECT_EQ(host.records().back().value, 0x33);
  EXPECT_EQ(machine.In(0x60), 0xFF);  // ports outside the model
}

TEST_F(MachineTest, CountsVideoStoresMadeWithInterruptsEnabled) {
  machine.WriteByte(0x1000, 0, 1);  // ordinary memory: not counted
  machine.DisableInterrupts();
  machine.WriteWord(kColorSegment, 0, 0x0741);
  machine.EnableInterrupts();
  EXPECT_EQ(machine.video_stores(), 2u);
  EXPECT_EQ(machine.unmasked_video_stores(), 0u);
  machine.WriteByte(kMonoSegment, 10, 0x41);
  EXPECT_EQ(machine.unmasked_video_stores(), 1u);
}

TEST_F(MachineTest, ReadKeyTakesBufferedKeysFirstThenAsksTheHost) {
  machine.PushKey(CharKey('a'));
  host.Type(ExtendedKey(0x3B));
  EXPECT_EQ(machine.ReadKey(), CharKey('a'));
  EXPECT_EQ(host.Count(HostEvent::kKeyWait), 0);
  EXPECT_EQ(machine.ReadKey(), ExtendedKey(0x3B));
  EXPECT_EQ(host.Count(HostEvent::kKeyWait), 1);
  EXPECT_EQ(host.Count(HostEvent::kShow), 1);  // the screen is shown before a wait
  EXPECT_EQ(machine.ReadKey(), std::nullopt);  // the script is spent: end of input
  EXPECT_EQ(machine.PollKey(), std::nullopt);
}

// Timed reads and polls: the buffer first (no show, no host), else one show and one question
// to the host with the time limit, and the host's answer as it came.
TEST_F(MachineTest, TimedReadsAndPollsAskTheHostOnceAfterOneShow) {
  struct Step {
    const char* what;
    std::function<KeyWait()> read;
    KeyWait expected;
    int limit;  // the time limit the host was asked with; -2: the host was not asked
  };
  machine.PushKey(CharKey('p'));
  host.Type(CharKey('a'));
  host.NoKeyInTime();
  host.Type(CharKey('b'));
  host.NoKeyInTime();
  host.Type(CharKey('c'));
  const auto poll = [&] {
    const std::optional<Key> key = machine.PollKey();
    return key ? KeyTyped(*key) : kNoKeyInTime;
  };
  const Step steps[] = {
      {"a pushed key first", [&] { return machine.ReadKey(500); }, KeyTyped(CharKey('p')), -2},
      {"then the host's", [&] { return machine.ReadKey(500); }, KeyTyped(CharKey('a')), 500},
      {"no key in time", [&] { return machine.ReadKey(20); }, kNoKeyInTime, 20},
      {"a poll takes what the host has", poll, KeyTyped(CharKey('b')), 0},
      {"a negative limit waits without one", [&] { return machine.ReadKey(-7); },
       KeyTyped(CharKey('c')), kWaitForever},
      {"the end of input", [&] { return machine.ReadKey(20); }, kInputEnded, 20},
      {"a poll after the end", poll, kNoKeyInTime, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    host.Clear();
    EXPECT_TRUE(step.read() == step.expected);
    if (step.limit == -2) {
      EXPECT_TRUE(host.records().empty());
      continue;
    }
    ASSERT_EQ(host.records().size(), 2u) << "one show, one wait";
    EXPECT_EQ(host.records()[0].event, HostEvent::kShow);
    EXPECT_EQ(host.records()[1].event, HostEvent::kKeyWait);
    EXPECT_EQ(host.records()[1].value, step.limit);
  }
}

// The keyboard flags at 0040:0017 hold the modifiers of the key a wait returned, from that
// wait until the next, and 0 after a wait that returned none (or a key of the buffer, typed by
// no one).
TEST_F(MachineTest, KeyboardFlagsHoldTheModifiersOfTheLastKey) {
  host.Type(key::kUp, key::kShift);
  host.Type(key::kCtrlLeft, key::kCtrl | key::kShift);
  host.Type(CharKey('x'), key::kAlt);
  host.NoKeyInTime();
  host.Type(CharKey('a'));
  Machine& m = TheMachine();
  EXPECT_EQ(m.ReadKey(kWaitForever), KeyTyped(key::kUp));
  EXPECT_EQ(m.KeyboardFlags(), 0x03);
  EXPECT_EQ(m.ReadKey(kWaitForever).modifiers, key::kCtrl | key::kShift);
  EXPECT_EQ(m.KeyboardFlags(), 0x07);
  EXPECT_EQ(m.ReadEvent(kWaitForever), KeyEvent(CharKey('x'), key::kAlt));
  EXPECT_EQ(m.KeyboardFlags(), 0x08);
  EXPECT_EQ(m.ReadKey(100), kNoKeyInTime);
  EXPECT_EQ(m.KeyboardFlags(), 0x00);
  m.PushKey(CharKey('b'));
  EXPECT_EQ(m.ReadKey(), CharKey('b'));
  EXPECT_EQ(m.KeyboardFlags(), 0x00);
  EXPECT_EQ(m.ReadKey(), CharKey('a'));
}

// Events of every kind come out of ReadEvent one a wait; a key wait passes over what is not a
// key, and the mouse driver notes every mouse report on the way, handed over or not.
TEST_F(MachineTest, EventsComeOneAWaitAndKeyWaitsTakeKeysOnly) {
  MouseReport press;
  press.action = MouseReport::Action::kPress;
  press.button = MouseReport::kRight;
  press.cell = Position{3, 10};
  press.buttons_down = 2;
  MouseReport release = press;
  release.action = MouseReport::Action::kRelease;
  release.cell = Position{4, 12};
  release.buttons_down = 0;
  host.Send(MouseEvent(press));
  host.Send(PasteEvent("text"));
  host.Send(ResizeEvent(DisplaySize{24, 80}));
  host.Type(CharKey('k'));
  host.Send(MouseEvent(release));
  host.Type(CharKey('z'));
  Machine& m = TheMachine();
  EXPECT_EQ(m.ReadEvent(kWaitForever), MouseEvent(press));
  EXPECT_EQ(m.mouse().Position(), (MouseDriver::State{MouseX(10), MouseY(3), 2}));
  EXPECT_EQ(m.ReadEvent(kWaitForever), PasteEvent("text"));
  EXPECT_EQ(m.ReadEvent(kWaitForever).size, (DisplaySize{24, 80}));
  EXPECT_FALSE((DisplaySize{24, 80}).page_fits());
  EXPECT_EQ(m.ReadEvent(kWaitForever), KeyEvent(CharKey('k')));
  EXPECT_EQ(m.ReadKey(), CharKey('z')) << "the release before it is passed over";
  EXPECT_EQ(m.mouse().Position(), (MouseDriver::State{MouseX(12), MouseY(4), 0}))
      << "and noted by the driver";
  EXPECT_EQ(m.ReadEvent(kWaitForever), EndEvent());
  EXPECT_EQ(host.Count(HostEvent::kEventWait), 5);
}

// The mouse driver's services: reset (present only where the host has a mouse on), the show
// counter, the position in text-mode units (column x 8, row x 8), set position, and the press and
// release counts with the last place of each, cleared by asking.
TEST_F(MachineTest, MouseDriverServices) {
  Machine& m = TheMachine();
  EXPECT_EQ(m.ResetMouse().present, false);
  host.SetMousePresent(true);
  const MouseDriver::ResetResult reset = m.ResetMouse();
  EXPECT_TRUE(reset.present);
  EXPECT_EQ(reset.buttons, 3);
  MouseDriver& mouse = m.mouse();
  EXPECT_EQ(mouse.Position(), (MouseDriver::State{MouseX(41), MouseY(13), 0}))
      << "a reset puts the mouse at the page's centre";
  EXPECT_EQ(mouse.show_counter(), -1);
  mouse.ShowCursor();
  EXPECT_TRUE(mouse.cursor_shown());
  mouse.ShowCursor();
  EXPECT_EQ(mouse.show_counter(), 0) << "show does not count above 0";
  mouse.HideCursor();
  mouse.HideCursor();
  EXPECT_EQ(mouse.show_counter(), -2);
  mouse.SetPosition(1000, -5);
  EXPECT_EQ(mouse.Position(), (MouseDriver::State{632, 0, 0}));
  mouse.SetPosition(21, 19);
  EXPECT_EQ(mouse.Position(), (MouseDriver::State{16, 16, 0})) << "whole cells";
  for (const int col : {5, 6}) {
    MouseReport r;
    r.action = MouseReport::Action::kPress;
    r.button = MouseReport::kLeft;
    r.cell = Position{2, col};
    r.buttons_down = 1;
    m.NoteMouse(r);
    r.action = MouseReport::Action::kRelease;
    r.buttons_down = 0;
    m.NoteMouse(r);
  }
  EXPECT_EQ(mouse.Presses(MouseReport::kLeft), (MouseDriver::Count{2, MouseX(6), MouseY(2)}));
  EXPECT_EQ(mouse.Presses(MouseReport::kLeft).count, 0) << "asking clears the count";
  EXPECT_EQ(mouse.Releases(MouseReport::kLeft).count, 2);
  EXPECT_EQ(mouse.Presses(MouseReport::kRight).count, 0);
  m.PowerOn(3);
  EXPECT_EQ(m.mouse().Position(), (MouseDriver::State{})) << "power-on resets the driver";
}

TEST_F(MachineTest, ConsoleIsATeletypeAtTheCursor) {
  machine.WriteWord(kColorSegment, 0, 0x4F20);  // the console keeps a cell's attribute
  const uint64_t unmasked = machine.unmasked_video_stores();
  machine.ConsoleWrite("AB\r\nC\a");
  EXPECT_EQ(Row(1).substr(0, 2), "AB");
  EXPECT_EQ(machine.PageCell(0), 0x4F41);
  EXPECT_EQ(Row(2).substr(0, 1), "C");
  EXPECT_EQ(machine.CursorRow(), 2);
  EXPECT_EQ(machine.CursorColumn(), 2);
  EXPECT_EQ(host.Count(HostEvent::kBell), 1);
  EXPECT_EQ(host.ConsoleText(), "AB\r\nC\a");
  EXPECT_EQ(machine.unmasked_video_stores(), unmasked);  // the firmware's stores, not the program's

  // A full line wraps; a line feed on the last row scrolls the page up.
  machine.PowerOn(3);
  machine.ConsoleWrite(std::string(80, 'x') + "y");
  EXPECT_EQ(Row(2).substr(0, 1), "y");
  machine.PowerOn(3);
  machine.ConsoleWrite("top");
  for (int i = 0; i < 25; ++i) {
    machine.ConsoleWrite("\r\n");
  }
  EXPECT_EQ(machine.CursorRow(), 25);
  EXPECT_EQ(Row(1), std::string(80, ' '));
  machine.ConsoleWrite("\r\nlast");
  EXPECT_EQ(Row(25).substr(0, 4), "last");
  EXPECT_EQ(machine.PageCell(24 * 80 + 10), 0x0720);
}

// A cursor the firmware's data puts below the page (a program wrote it there) writes on the
// last row, and the page scrolls from there as ever.
TEST_F(MachineTest, ConsoleTextWithTheCursorBelowThePageGoesOnTheLastRow) {
  machine.ConsoleWrite("top");
  machine.WriteByte(kBiosSegment, kCursorPage0, 4);
  machine.WriteByte(kBiosSegment, kCursorPage0 + 1, 40);  // row 41
  machine.ConsoleWrite("xy");
  EXPECT_EQ(Row(25).substr(0, 8), "    xy  ");
  EXPECT_EQ(machine.CursorRow(), 25);
  EXPECT_EQ(machine.CursorColumn(), 7);
  machine.ConsoleWrite("\n");
  EXPECT_EQ(Row(24).substr(0, 8), "    xy  ") << "scrolled up from the last row";
  EXPECT_EQ(Row(1).substr(0, 3), "   ") << "the top row scrolled off";
}

// A glyph in the bottom-right cell and a line feed on the last row both scroll the page up one
// row, in either mode's segment; the scroll moves the page's 2,000 cells and nothing else:
// the video memory just after the page keeps what it held, and the only other bytes that
// change are the cursor's.
TEST_F(MachineTest, TeletypeScrollsThePageAndOnlyThePage) {
  struct Case {
    const char* what;
    int mode;
    std::string last;  // written with the cursor on the bottom-right cell
    std::string row24;
  };
  const std::string filled(79, 'a');
  const Case cases[] = {
      {"a glyph in the bottom-right cell", 3, "Z", filled + "Z"},
      {"a line feed on the last row", 3, "\n", filled},
      {"a glyph in the bottom-right cell, mode 7", 7, "Z", filled + "Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    machine.PowerOn(c.mode);
    const uint16_t segment = machine.ActiveSegment();
    machine.ConsoleWrite("top");
    for (int row = 1; row < kRows; ++row) {
      machine.ConsoleWrite("\r\n");
    }
    machine.ConsoleWrite(filled);
    ASSERT_EQ(machine.CursorRow(), 25);
    ASSERT_EQ(machine.CursorColumn(), 80);
    for (int cell = 0; cell < kColumns; ++cell) {  // the row after the page, as a program left it
      machine.WriteWord(segment, static_cast<uint16_t>(2 * (kPageCells + cell)), 0x5A41);
    }
    const std::vector<uint8_t> before(machine.Memory().begin(), machine.Memory().end());

    machine.ConsoleWrite(c.last);
    EXPECT_EQ(Row(1), std::string(80, ' ')) << "the top row scrolled off";
    EXPECT_EQ(Row(24), c.row24 + std::string(80 - c.row24.size(), ' '));
    for (int col = 0; col < kColumns; ++col) {
      ASSERT_EQ(machine.PageCell(24 * kColumns + col), 0x0720)
          << "a blank last row, column " << col + 1;
    }
    EXPECT_EQ(machine.CursorRow(), 25);
    EXPECT_EQ(machine.CursorColumn(), c.last == "\n" ? 80 : 1);
    const uint32_t page_start = uint32_t{segment} << 4;
    const uint32_t page_end = page_start + 2 * kPageCells;
    const uint32_t cursor = (uint32_t{kBiosSegment} << 4) + kCursorPage0;
    for (uint32_t address = 0; address < before.size(); ++address) {
      const bool page = address >= page_start && address < page_end;
      const bool cursor_bytes = address == cursor || address == cursor + 1;
      if (!page && !cursor_bytes) {
        ASSERT_EQ(machine.Memory()[address], before[address])
            << "changed outside the page at 0x" << std::hex << address;
      }
    }
  }
}

// The machine shows the screen before everything that waits or sounds, and before the end.
TEST_F(MachineTest, WaitsSoundsAndTheExitComeAfterAShow) {
  struct Case {
    const char* name;
    std::function<void()> call;
    HostEvent event;
  };
  const Case cases[] = {
      {"frame pause", [&] { machine.FramePause(); }, HostEvent::kFramePause},
      {"key wait", [&] { machine.ReadKey(); }, HostEvent::kKeyWait},
      {"bell", [&] { machine.ConsoleWrite("\a"); }, HostEvent::kBell},
      {"tone", [&] { machine.PlayTone(440, 1000); }, HostEvent::kTone},
      {"exit", [&] { EXPECT_THROW(machine.Exit(3), ProgramExit); }, HostEvent::kExit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.Clear();
    c.call();
    ASSERT_GE(host.records().size(), 2u);
    EXPECT_EQ(host.records()[0].event, HostEvent::kShow);
    EXPECT_EQ(host.records()[1].event, c.event);
  }
  EXPECT_EQ(host.records()[1].value, 3);  // the exit's status
}

// A program that runs the library with no host attached still says why it stops: console text
// goes to standard error as plain text, and the exit has the program's status.
TEST(DetachedMachineTest, ConsoleTextGoesToStandardErrorAndExitKeepsTheStatus) {
  TheMachine().Attach(nullptr);
  TheMachine().PowerOn(3);
  EXPECT_EXIT(
      {
        TheMachine().ConsoleWrite("No window to remove.\r\n");
        TheMachine().Exit(1);
      },
      testing::ExitedWithCode(1), "^No window to remove\\.\n$");
  EXPECT_EXIT(TheMachine().Exit(0), testing::ExitedWithCode(0), "^$");
  EXPECT_EXIT(TheMachine().Exit(3), testing::ExitedWithCode(3), "^$");
}

}  // namespace
}  // namespace textwin::pc
