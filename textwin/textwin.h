// The window library as a program uses it, in one header and one namespace: the session that
// runs the modelled PC mirrored onto a display (a terminal, the Windows console, a web page's
// terminal component) and its settings, the keys and the other events a wait comes to, the
// exact routines (textwin/window/window.h, textwin/screen/screen.h), their checked forms in
// textwin::typed (textwin/window/typed.h) and the window object textwin::Window
// (textwin/window/typed_window.h), and the ready-made dialogs (textwin::dialogs,
// textwin/dialogs/dialogs.h).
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
// textwin::Session is a textwin::host::Session, a textwin::Key a textwin::pc::Key. Each layer
// has its namespace inside textwin: textwin::pc (the modelled PC), textwin (the screen and the
// window library), textwin::typed, textwin::dialogs, textwin::host (the session and the devices).
#pragma once

#include "textwin/dialogs/dialogs.h"
#include "textwin/host/placement.h"
#include "textwin/host/session.h"
#include "textwin/host/settings.h"
#include "textwin/pc/cp437.h"
#include "textwin/pc/events.h"
#include "textwin/pc/keys.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/mouse.h"
#include "textwin/pc/recording_host.h"
#include "textwin/pc/rect.h"
#include "textwin/screen/screen.h"
#include "textwin/window/window.h"

namespace textwin {

// The session and what a program may choose of it (textwin/host/session.h,
// textwin/host/settings.h).
using host::BlinkBit;
using host::ColorMode;
using host::GlyphSet;
using host::kDefaultEscapeDelayMs;
using host::Placement;
using host::Session;
using host::Settings;
using host::SettingsFromEnvironment;
using host::ShownPart;

// Keys and the other events (textwin/pc/events.h); the named keys, the modifiers and KeyName as
// textwin::key::kEnter, textwin::key::kCtrl, textwin::key::KeyName (textwin/pc/keys.h).
using pc::CharKey;
using pc::DisplaySize;
using pc::Event;
using pc::ExtendedKey;
using pc::Key;
using pc::KeyWait;
using pc::MouseReport;
namespace key = pc::key;

// The page: its size and its cells' places (textwin/pc/rect.h; textwin::Rect and the rest come with
// textwin/textwin/window/window.h).
using pc::kColumns;
using pc::kRows;
using pc::Position;

// The machine a session runs (session.machine()) and its mouse driver, in text-mode units.
using pc::Machine;
using pc::MouseDriver;
using pc::TheMachine;

// For a program's tests: a host that runs the same code with no display, records what the
// machine asks of it and types keys from a script (textwin/pc/recording_host.h).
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
