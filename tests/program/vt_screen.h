// A screen that takes the control sequences the line editor and the program send, as an
// xterm-like terminal shows them: automatic margins with the cursor waiting at the right one for
// the next character, a line end that scrolls at the bottom, and a resize that cuts each row to
// the new width and keeps every row, the cursor's too, where it was.
#ifndef COUNTERSINK_TESTS_VT_SCREEN_H_
#define COUNTERSINK_TESTS_VT_SCREEN_H_

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vt_screen {

class Screen {
 public:
  Screen(std::size_t columns, std::size_t rows) : columns_(columns), cells_(rows) {
    for (auto& row : cells_) row.assign(columns_, " ");
  }

  void take(std::string_view bytes) {
    for (const char c : bytes) take(static_cast<unsigned char>(c));
  }

  // Cut as xterm cuts: each row keeps its first columns, the cursor stays on its row.
  void resize(std::size_t columns) {
    columns_ = columns;
    for (auto& row : cells_) row.resize(columns_, " ");
    column_ = std::min(column_, columns_ - 1);
    waiting_ = false;
  }

  // The row's text, its trailing blanks left out.
  std::string row(std::size_t at) const {
    std::string text;
    for (const std::string& cell : cells_[at]) text += cell;
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  std::vector<std::string> rows() const {
    std::vector<std::string> all;
    for (std::size_t at = 0; at < cells_.size(); ++at) all.push_back(row(at));
    return all;
  }
  std::size_t cursor_row() const { return row_; }
  std::size_t cursor_column() const { return column_; }
  // The rows that went up past the top.
  std::size_t scrolled() const { return scrolled_; }

 private:
  void take(unsigned char byte) {
    if (state_ == State::escape) {
      state_ = byte == '[' ? State::csi : State::none;
      parameters_.clear();
      return;
    }
    if (state_ == State::csi) {
      if (byte >= 0x20 && byte <= 0x3F) {
        parameters_ += static_cast<char>(byte);
        return;
      }
      state_ = State::none;
      csi(static_cast<char>(byte));
      return;
    }
    if (byte == 0x1b) {
      state_ = State::escape;
    } else if (byte == '\r') {
      column_ = 0;
      waiting_ = false;
    } else if (byte == '\n') {  // a terminal's output turns it into CR LF
      column_ = 0;
      waiting_ = false;
      line_feed();
    } else if (byte == '\b') {
      if (column_ > 0) --column_;
      waiting_ = false;
    } else if (byte >= 0x80 && byte < 0xC0) {  // the rest of the last character
      if (last_ != nullptr) *last_ += static_cast<char>(byte);
    } else if (byte >= 0x20) {
      if (waiting_) {
        column_ = 0;
        waiting_ = false;
        line_feed();
      }
      last_ = &cells_[row_][column_];
      *last_ = std::string(1, static_cast<char>(byte));
      if (column_ + 1 == columns_) {
        waiting_ = true;
      } else {
        ++column_;
      }
    }
  }

  void csi(char final_byte) {
    const std::size_t n = parameters_.empty() ? 1 : std::stoul("0" + parameters_);
    const std::size_t count = std::max<std::size_t>(n, 1);
    waiting_ = false;
    last_ = nullptr;
    switch (final_byte) {
      case 'A':
        row_ -= std::min(row_, count);
        break;
      case 'B':
        row_ = std::min(row_ + count, cells_.size() - 1);
        break;
      case 'C':
        column_ = std::min(column_ + count, columns_ - 1);
        break;
      case 'D':
        column_ -= std::min(column_, count);
        break;
      case 'H':
        row_ = column_ = 0;
        break;
      case 'J':
        if (parameters_ == "2") {
          for (auto& row : cells_) row.assign(columns_, " ");
        } else {
          std::fill(cells_[row_].begin() + static_cast<std::ptrdiff_t>(column_), cells_[row_].end(),
                    " ");
          for (std::size_t r = row_ + 1; r < cells_.size(); ++r) cells_[r].assign(columns_, " ");
        }
        break;
      default:
        break;  // colours
    }
  }

  void line_feed() {
    last_ = nullptr;
    if (row_ + 1 < cells_.size()) {
      ++row_;
      return;
    }
    cells_.erase(cells_.begin());
    cells_.emplace_back(columns_, " ");
    ++scrolled_;
  }

  enum class State { none, escape, csi };

  std::size_t columns_;
  std::vector<std::vector<std::string>> cells_;
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  bool waiting_ = false;  // at the right margin, for the next character to start a row
  std::string* last_ = nullptr;
  State state_ = State::none;
  std::string parameters_;
  std::size_t scrolled_ = 0;
};

}  // namespace vt_screen

#endif  // COUNTERSINK_TESTS_VT_SCREEN_H_
