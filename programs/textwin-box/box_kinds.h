// textwin-box's box kinds: one row each (app/box_options.h, BoxKind), with the run that builds
// the ready-made dialog's options from the command line, runs it on the session and gives the
// answer. A new box kind is a row in app/box_kinds.cpp and its run function there.
#pragma once

#include <chrono>

#include "programs/textwin-box/box_options.h"
#include "textwin/textwin.h"

namespace app {

// Where a box runs: the session, the room the back title leaves it, the time a key may take
// (--timeout); and the size of the box it ran, for --print-size.
class BoxRun {
 public:
  BoxRun(textwin::Session& session, textwin::Rect room, std::chrono::seconds timeout)
      : session_(session), room_(room), timeout_(timeout) {}
  textwin::Session& session() { return session_; }
  textwin::Rect room() const { return room_; }

  // Opens the dialog, hands it the session's events until it is done (a timeout without an
  // event ends it as Escape does), closes it; notes its size.
  void Run(textwin::dialogs::Dialog& dialog);
  int rows() const { return rows_; }
  int cols() const { return cols_; }

 private:
  textwin::Session& session_;
  textwin::Rect room_;
  std::chrono::seconds timeout_;
  int rows_ = 0;
  int cols_ = 0;
};

}  // namespace app
