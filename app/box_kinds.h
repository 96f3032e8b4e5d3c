// textwin-box's box kinds: one row each (app/box_options.h, BoxKind), with the run that builds
// the ready-made dialog's options from the command line, runs it on the session and gives the
// answer. A new box kind is a row in app/box_kinds.cpp and its run function there.
#pragma once

#include "app/box_options.h"
#include "textwin/textwin.h"

namespace app {

// Where a box runs: the session, and the room the back title leaves it.
class BoxRun {
 public:
  BoxRun(textwin::Session& session, textwin::Rect room) : session_(session), room_(room) {}
  textwin::Session& session() { return session_; }
  textwin::Rect room() const { return room_; }

 private:
  textwin::Session& session_;
  textwin::Rect room_;
};

}  // namespace app
