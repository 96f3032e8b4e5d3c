/*
 * Draws a progress bar with its percentage, and can drive it from a stream of text lines.
 * FeedGauge cuts the incoming blocks into lines, GaugeFeed turns lines into updates, and the last
 * percentage and text since the previous frame are passed to the gauge. Set and SetText only draw
 * into an open gauge; the session's Show, called by FeedGauge, brings the result to the display.
 */
#include "textwin/dialogs/gauge.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include "textwin/dialogs/text.h"
#include "textwin/host/session.h"
#include "textwin/window/window.h"

namespace textwin::dialogs {
namespace {

constexpr int kNaturalBar = 30;  // the bar's cells in a box of width 0
constexpr int kLeastBar = 4;     // room for "100%"

// A fed gauge shows at most one screen and reads at most one block of its input a frame: a
// flood of updates neither spins nor paints more than a display can show.
constexpr auto kFrame = std::chrono::microseconds(1'000'000 / 60);
constexpr size_t kBlock = size_t{16} * 1024;

// The whole line must be a number once blanks and a carriage return are trimmed: " 42\r" gives 42,
// while "42%" and a value too large for int give nothing. Negative numbers pass, and Gauge::Set
// clamps them to 0.
std::optional<int> Percentage(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
    line.remove_prefix(1);
  }
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
    line.remove_suffix(1);
  }
  int value = 0;
  const char* end = line.data() + line.size();
  const auto [stop, error] = std::from_chars(line.data(), end, value);
  if (line.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

// Blanks are not trimmed here, so " XXX" is an ordinary line.
bool IsBlockMark(std::string_view line) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  return line == "XXX";
}

// The text with each backslash and n as a line break.
std::string WithLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

Gauge::Gauge(const GaugeOptions& options)
    : Dialog("Gauge",
             Common{options.title, options.text, options.height, options.width, options.theme,
                    options.room},
             {}, 0, TextFit::kCut,
             Body{.fixed_rows = 1, .natural_width = kNaturalBar, .least_width = kLeastBar}),
      percent_(std::clamp(options.percent, 0, 100)) {}

void Gauge::Set(int percent) {
  percent_ = std::clamp(percent, 0, 100);
  if (is_open()) {
    Draw();
  }
}

void Gauge::SetText(std::string_view utf8) {
  ReplaceText(Characters(utf8));
  if (is_open()) {
    Draw();
  }
}

void Gauge::DrawBody() {
  const int row = body_top();
  const int cells = content_width();
  // Rounds down, so the bar is full only at 100: 30 cells at 45 percent give 1350 / 100 = 13.
  const int done = cells * percent_ / 100;
  std::u32string bar(static_cast<size_t>(cells), U' ');
  const std::u32string shown = Characters(std::to_string(percent_) + "%");
  // CenteredStart works in page columns; taking off the bar's own left column turns the result
  // into an index into bar.
  const int start =
      CenteredStart(rect().left + 2, cells, static_cast<int>(shown.size())) - rect().left - 2;
  std::copy(shown.begin(), shown.end(), bar.begin() + start);
  const std::u32string_view all(bar);
  // The number is already in the string when it is split, so a number across the boundary shows in
  // both attributes.
  Put(row, 2, theme().gauge_done, all.substr(0, static_cast<size_t>(done)));
  Put(row, 2 + done, theme().gauge_left, all.substr(static_cast<size_t>(done)));
}

// The lines XXX, 50, Copying, b, XXX give one update at the closing mark: percent 50 and the text
// "Copying", a line break and "b". Lines inside a block return nothing until then, and outside a
// block a line that is not a number is ignored.
std::optional<GaugeFeed::Update> GaugeFeed::Take(std::string_view line) {
  if (IsBlockMark(line)) {
    if (!in_block_) {
      in_block_ = true;
      block_started_ = false;
      block_percent_.reset();
      block_text_.clear();
      block_has_text_ = false;
      return std::nullopt;
    }
    in_block_ = false;
    Update update{.percent = block_percent_};
    if (block_has_text_) {
      update.text = WithLineBreaks(block_text_);
    }
    return update;
  }
  if (!in_block_) {
    const std::optional<int> percent = Percentage(line);
    if (!percent) {
      return std::nullopt;
    }
    return Update{.percent = percent};
  }
  // Only the first line of a block can be its percentage; a number further down is text, and so is
  // a first line that is not a number.
  if (!block_started_) {
    block_started_ = true;
    if (const std::optional<int> percent = Percentage(line)) {
      block_percent_ = percent;
      return std::nullopt;
    }
  }
  // A flag rather than an empty check, so that a blank first line of text still counts as a line.
  if (block_has_text_) {
    block_text_ += '\n';
  }
  block_text_ += line;
  block_has_text_ = true;
  return std::nullopt;
}

void FeedGauge(Gauge& gauge, host::Session& session, const GaugeInput& input) {
  using Clock = std::chrono::steady_clock;
  if (!gauge.is_open()) {
    gauge.Open();
  }
  // Shown before the first read, since input may wait a long time for its first bytes.
  session.Show();
  Clock::time_point next_frame = Clock::now() + kFrame;
  GaugeFeed feed;
  std::string line;
  bool line_cut = false;  // the line's bytes past the limit are being dropped
  // What the lines read since the last show change: only the last of each is drawn.
  int percent = 0;
  bool new_percent = false;
  std::optional<std::string> text;
  const auto take_line = [&] {
    if (std::optional<GaugeFeed::Update> update = feed.Take(line)) {
      // The two parts are kept apart, so a later line with only a percentage does not discard a
      // text still waiting to be drawn.
      if (update->percent) {
        percent = *update->percent;
        new_percent = true;
      }
      if (update->text) {
        text = std::move(update->text);
      }
    }
    line.clear();
    line_cut = false;
  };
  const auto show_changes = [&] {
    if (!new_percent && !text) {
      return;
    }
    if (text) {
      gauge.SetText(*text);
    }
    if (new_percent) {
      gauge.Set(percent);
    }
    new_percent = false;
    text.reset();
    session.Show();
  };
  std::array<char, kBlock> block{};
  while (const size_t got = input(block)) {
    const std::string_view bytes(block.data(), got);
    size_t start = 0;
    while (start < bytes.size()) {
      const size_t end = std::min(bytes.find('\n', start), bytes.size());
      if (!line_cut) {
        const std::string_view piece = bytes.substr(start, end - start);
        // line never grows beyond the limit, so this cannot wrap below zero.
        const size_t room = kGaugeLineLimit - line.size();
        line.append(piece.substr(0, room));
        line_cut = piece.size() > room;
      }
      // No line feed is left in this block; the piece stays in line and the next block continues
      // it.
      if (end == bytes.size()) {
        break;
      }
      take_line();
      start = end + 1;
    }
    // One block a frame: what comes faster waits in the pipe, and its writer with it.
    std::this_thread::sleep_until(next_frame);
    // After a long wait for input the schedule restarts from now, instead of running through the
    // missed frames without sleeping.
    next_frame = std::max(next_frame + kFrame, Clock::now());
    show_changes();
  }
  // A last line without its line feed counts too.
  if (!line.empty()) {
    take_line();
  }
  // Needed for that last line, which came after the loop's final show.
  show_changes();
  gauge.Close();
}

}  // namespace textwin::dialogs
