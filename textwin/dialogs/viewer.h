// The text viewer: a file in a box that scrolls both ways, searched forward and backward, with
// one button; the file read safely whatever it holds (dialogs/text_file.h). docs/dialogs.md,
// "Text viewer".
#pragma once

#include <cstddef>
#include <string>

#include "textwin/dialogs/dialog.h"
#include "textwin/dialogs/text_file.h"

namespace textwin::dialogs {

struct ViewerOptions {
  std::string title{};  // on the top edge; empty: none
  std::string path{};   // the file shown
  int height = 0;       // rows, frame included; 0 fits the file
  int width = 0;        // columns, frame included; 0 fits its widest line
  Button button = Button{"Exit"};
  std::size_t limit = kViewLimit;  // bytes read at most
  int tab_stop = kTabStop;         // a tab's columns; below 1 is refused
  Theme theme{};
  pc::Rect room = pc::kPage;
};

// Ends with Enter or a click on its button (kButton, button 0), or Escape; the other keys
// scroll and search (docs/dialogs.md).
class TextViewer : public Dialog {
 public:
  // Reads the file (before anything is drawn): FileError when it cannot be read, with the
  // message to report; std::invalid_argument for options that cannot work.
  explicit TextViewer(const ViewerOptions& options);
  // The same for a file already read (ReadTextFile, TextOf); FileError when it was not.
  TextViewer(const ViewerOptions& options, TextFile file);

  const TextFile& file() const { return file_; }
  // The lines the box shows (the file's, and one more saying the file was cut, when it was),
  // its rows for them, the first line and the first column in view.
  int line_count() const { return count_; }
  int view_rows() const { return body_rows(); }
  int top_line() const { return top_; }
  int first_column() const { return column_; }
  // Whether a search is being typed; the line and column of the last match (-1: none).
  bool searching() const { return searching_; }
  int match_line() const { return match_line_; }
  int match_column() const { return match_column_; }

 protected:
  void TakeKey(pc::Key key, unsigned modifiers) override;
  void TakeMouse(const pc::MouseReport& report) override;
  void TakePaste(std::u32string_view text) override;
  void DrawBody() override;
  void Relaid() override;

 private:
  TextViewer(const ViewerOptions& options, TextFile&& file, int widest);
  // Line's cells from first on, count of them at most.
  std::u32string Shown(int line, std::size_t first = 0,
                       std::size_t count = std::string::npos) const;
  void ScrollBy(int lines);
  void ScrollColumns(int columns);
  void TakeSearchKey(pc::Key key);
  // Searches for pattern_ from the view, forward or backward; false when nothing was found.
  bool Search(bool forward);

  TextFile file_;
  int count_ = 0;
  std::u32string notice_;  // the last line of a file that was cut
  int widest_ = 0;         // the widest line's cells, the notice's too
  int tab_stop_ = kTabStop;
  int top_ = 0;
  int column_ = 0;
  bool searching_ = false;
  bool typing_forward_ = true;  // the way of the search being typed
  bool search_forward_ = true;  // the way of the last search
  std::u32string typed_;        // the search being typed
  std::u32string pattern_;      // the last search
  bool not_found_ = false;      // the last search found nothing: said until the next key
  int match_line_ = -1;
  int match_column_ = -1;
};

}  // namespace textwin::dialogs
