// textwin-box's box kinds: one row each (app/box_options.h, BoxKind), with the run that builds
// the ready-made dialog's options from the command line, runs it on the session and gives the
// answer. A new box kind is a row in app/box_kinds.cpp and its run function there.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "programs/textwin-box/box_options.h"
#include "textwin/textwin.h"

namespace app {

// A list's items as the list dialog reads them: the command line's words themselves, each
// text's "\n" made a line break as the item is read (those texts alone are copied, once).
class BoxItems final : public textwin::dialogs::ItemSource {
 public:
  explicit BoxItems(std::span<const BoxItem> items) : items_(items) {}
  int count() const override { return static_cast<int>(items_.size()); }
  textwin::dialogs::ItemView at(int index) const override;

 private:
  std::span<const BoxItem> items_;
  mutable std::map<int, std::string> broken_;  // the texts with line breaks, by index
};

// Where a box runs: the session, the room the back title leaves it, the time a key may take
// (--timeout); and the size of the box it ran, for --print-size.
class BoxRun {
 public:
  // kept: where a box that stays on the terminal (an info box) is kept open; it is to go
  // after the session.
  BoxRun(textwin::Session& session, textwin::Rect room, std::chrono::seconds timeout,
         std::unique_ptr<textwin::dialogs::Dialog>& kept)
      : session_(session), room_(room), timeout_(timeout), kept_(kept) {}
  textwin::Session& session() { return session_; }
  textwin::Rect room() const { return room_; }

  // Opens the dialog, hands it the session's events until it is done (a timeout without an
  // event ends it as Escape does), closes it; notes its size.
  void Run(textwin::dialogs::Dialog& dialog);
  // Notes the size of a dialog run otherwise.
  void Note(const textwin::dialogs::Dialog& dialog);
  // Keeps an open dialog until after the session, so that the terminal keeps it.
  void Keep(std::unique_ptr<textwin::dialogs::Dialog> dialog);
  bool keeps() const { return kept_ != nullptr; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }

 private:
  textwin::Session& session_;
  textwin::Rect room_;
  std::chrono::seconds timeout_;
  std::unique_ptr<textwin::dialogs::Dialog>& kept_;
  int rows_ = 0;
  int cols_ = 0;
};

}  // namespace app
