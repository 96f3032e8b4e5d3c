// The window library as a program uses it, in one header and one namespace: the session that
// runs the modelled PC mirrored onto the terminal (the Windows console) and its settings, the
// keys and the other events a wait comes to, the exact routines (window/window.h,
// screen/screen.h), their checked forms in textwin::typed (window/typed.h) and the window object
// textwin::Window (window/typed_window.h), and the ready-made dialogs (textwin::dialogs,
// dialogs/dialogs.h).
//
//   #include <textwin/textwin.h>
//
//   textwin::Session session;
//   textwin::typed::WinOpenCentered(7, 40, textwin::typed::ColorAttr(textwin::Color::kYellow,
//                                                                    textwin::Color::kBlue),
//                                   textwin::Frame::kDouble);
//   textwin::typed::WinCenter(3, "Grüße");
//   if (session.WaitKey() == textwin::key::kEscape) { ... }
//
// The names are those of the layers below, by using-declarations and a namespace alias: a
// textwin::Session is a host::Session, a textwin::Key a pc::Key.
#pragma once

#include "dialogs/dialogs.h"
#include "host/session.h"
#include "host/settings.h"
#include "pc/cp437.h"
#include "pc/events.h"
#include "pc/keys.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/recording_host.h"
#include "pc/rect.h"
#include "screen/screen.h"
#include "window/window.h"

namespace textwin {

// The session and what a program may choose of it (host/session.h, host/settings.h).
using host::BlinkBit;
using host::ColorMode;
using host::GlyphSet;
using host::kDefaultEscapeDelayMs;
using host::Placement;
using host::Session;
using host::Settings;
using host::SettingsFromEnvironment;

// Keys and the other events (pc/events.h); the named keys, the modifiers and KeyName as
// textwin::key::kEnter, textwin::key::kCtrl, textwin::key::KeyName (pc/keys.h).
using pc::CharKey;
using pc::DisplaySize;
using pc::Event;
using pc::ExtendedKey;
using pc::Key;
using pc::KeyWait;
using pc::MouseReport;
namespace key = pc::key;

// The page: its size and its cells' places (pc/rect.h; textwin::Rect and the rest come with
// window/window.h).
using pc::kColumns;
using pc::kRows;
using pc::Position;

// The machine a session runs (session.machine()) and its mouse driver, in text-mode units.
using pc::Machine;
using pc::MouseDriver;
using pc::TheMachine;

// For a program's tests: a host that runs the same code with no display, records what the
// machine asks of it and types keys from a script (pc/recording_host.h).
using pc::HostEvent;
using pc::ProgramExit;
using pc::RecordingHost;

// Code page 437, the exact routines' text: one code's glyph, one character's code, UTF-8 text
// as codes (what the code page lacks as kCp437Replacement, '?').
using pc::Cp437ToUnicode;
using pc::Cp437ToUtf8;
using pc::kCp437Replacement;
using pc::UnicodeToCp437;
using pc::Utf8ToCp437;

}  // namespace textwin
