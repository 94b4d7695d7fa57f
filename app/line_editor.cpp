#include "line_editor.h"

#include <algorithm>
#include <string>

namespace countersink {
namespace {

constexpr char kEscape = '\x1b';

bool continues_character(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The screen columns of a text: one a character, as the answers are numbers and words, never
// the double-width characters of some scripts.
std::size_t columns_of(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char byte) { return !continues_character(byte); }));
}

// The bytes of a UTF-8 character that starts with `lead`; 0 for a byte that starts none.
std::size_t character_size(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

void move(std::string& screen, std::size_t count, char direction) {
  if (count == 0) return;
  screen += kEscape;
  screen += '[';
  screen += std::to_string(count);
  screen += direction;
}

}  // namespace

void LineEditor::start(std::string_view prompt, int columns, int rows, std::string& screen) {
  prompt_ = prompt;
  prompt_columns_ = columns_of(prompt_);
  columns_ = static_cast<std::size_t>(std::max(columns, 1));
  rows_ = static_cast<std::size_t>(std::max(rows, 0));
  line_.clear();
  cursor_ = 0;
  cursor_column_ = prompt_columns_;
  end_column_ = prompt_columns_;
  row_ = column_ = top_ = bottom_ = 0;
  held_from_ = kNothingHeld;
  shown_end_ = prompt_columns_;
  character_.clear();
  escape_ = Escape::none;
  recalled_ = history_.size();
  typed_.clear();
  screen += prompt_;
  written(0, prompt_columns_);
  if (column_ == columns_) new_row(screen);
}

void LineEditor::resize(int columns, int rows, std::string& screen) {
  const auto width = static_cast<std::size_t>(std::max(columns, 1));
  const auto height = static_cast<std::size_t>(std::max(rows, 0));
  if (width == columns_ && height == rows_) return;
  columns_ = width;
  rows_ = height;
  // The rows from the window's top to the cursor's are where they were; those below it may be
  // gone with a lower screen, and are drawn again as new ones.
  bottom_ = row_;
  keep_window();
  draw_window(first_shown(), screen);
}

void LineEditor::redraw(std::string& screen) {
  row_ = top_ = bottom_ = 0;
  draw_window(first_shown(), screen);
}

std::size_t LineEditor::first_shown() const {
  const std::size_t row = cursor_column_ / columns_;
  return rows_ != 0 && row >= rows_ ? row - rows_ + 1 : 0;
}

std::size_t LineEditor::last_row() const {
  return rows_ == 0 ? static_cast<std::size_t>(-1) : top_ + rows_ - 1;
}

void LineEditor::keep_window() {
  if (rows_ != 0 && bottom_ >= rows_) top_ = std::max(top_, bottom_ - rows_ + 1);
}

std::size_t LineEditor::window_for(std::size_t row) const {
  if (rows_ == 0) return 0;
  if (row < top_) return row;
  return row >= rows_ ? std::max(top_, row - rows_ + 1) : top_;
}

// A text that ends at the right margin leaves the cursor there, on its last row, until the next
// character: column_ is then columns_.
void LineEditor::written(std::size_t from, std::size_t to) {
  if (to == from) return;
  row_ = (to - 1) / columns_;
  column_ = (to - 1) % columns_ + 1;
  bottom_ = std::max(bottom_, row_);
  keep_window();
}

void LineEditor::new_row(std::string& screen) {
  screen += '\n';
  ++row_;
  column_ = 0;
  bottom_ = std::max(bottom_, row_);
  keep_window();
}

std::size_t LineEditor::byte_of(std::size_t column) const {
  // Counted from the nearest column known: the prompt's start, the line's, the cursor's, the
  // line's end; the cursor is never far from what the window shows.
  struct Known {
    std::size_t column;
    std::size_t byte;
  };
  const std::size_t prompt_bytes = prompt_.size();
  const Known known[] = {{0, 0},
                         {prompt_columns_, prompt_bytes},
                         {cursor_column_, prompt_bytes + cursor_},
                         {end_column_, prompt_bytes + line_.size()}};
  Known from = known[0];
  std::size_t distance = column;
  for (const Known& k : known) {
    const std::size_t d = k.column > column ? k.column - column : column - k.column;
    if (d < distance) {
      distance = d;
      from = k;
    }
  }
  const auto at = [&](std::size_t byte) {
    return byte < prompt_bytes ? prompt_[byte] : line_[byte - prompt_bytes];
  };
  const std::size_t size = prompt_bytes + line_.size();
  for (; from.column < column; ++from.column) {
    do {
      ++from.byte;
    } while (from.byte < size && continues_character(at(from.byte)));
  }
  for (; from.column > column; --from.column) {
    do {
      --from.byte;
    } while (from.byte > 0 && continues_character(at(from.byte)));
  }
  return from.byte;
}

void LineEditor::place(std::size_t column, std::string& screen) {
  const std::size_t row = column / columns_;
  const std::size_t at = column % columns_;
  if (row < row_) move(screen, row_ - row, 'A');
  if (row > row_) move(screen, row - row_, 'B');
  if (at != column_) {
    screen += '\r';
    move(screen, at, 'C');
  }
  row_ = row;
  column_ = at;
}

void LineEditor::draw_from(std::size_t from, std::size_t last, std::string& screen) {
  // Cut where the line's end is on a row after `last`, as is a line that ends at the margin of
  // `last` itself, since the end stands on the next row.
  const bool cut = last < end_column_ / columns_;
  const std::size_t end = cut ? (last + 1) * columns_ : end_column_;
  const std::size_t prompt_bytes = prompt_.size();
  const std::size_t first_byte = byte_of(from);
  const std::size_t end_byte = end == end_column_ ? prompt_bytes + line_.size() : byte_of(end);
  if (first_byte < prompt_bytes) {
    screen.append(prompt_, first_byte, std::min(end_byte, prompt_bytes) - first_byte);
  }
  if (end_byte > prompt_bytes) {
    const std::size_t line_from = std::max(first_byte, prompt_bytes) - prompt_bytes;
    screen.append(line_, line_from, end_byte - prompt_bytes - line_from);
  }
  written(from, end);
  if (cut) {  // the window ends there
    shown_end_ = std::max(shown_end_, end);
    return;
  }
  if (column_ == columns_) new_row(screen);
  if (end_column_ < shown_end_) {
    screen += kEscape;
    screen += "[J";  // what a longer line showed before
  }
  shown_end_ = end_column_;
}

void LineEditor::draw_window(std::size_t first, std::string& screen) {
  held_from_ = kNothingHeld;  // drawn with the rest
  shown_end_ = kNothingHeld;  // and anything may show below it
  move(screen, row_ - top_, 'A');
  screen += '\r';
  // The rows from the window's top down are counted from `first` on.
  bottom_ = first + (bottom_ - top_);
  row_ = top_ = first;
  column_ = 0;
  draw_from(first * columns_, last_row(), screen);
  place(cursor_column_, screen);
}

void LineEditor::show_held(std::string& screen) {
  if (held_from_ != kNothingHeld) changed_from(held_from_, screen);
}

void LineEditor::changed_from(std::size_t from, std::string& screen) {
  from = std::min(from, held_from_);
  held_from_ = kNothingHeld;
  const std::size_t row = from / columns_;
  const std::size_t target = cursor_column_ / columns_;
  const std::size_t last = last_row();
  // Drawn from the change on where that is on the screen and ends within a screen's rows of it;
  // else the window again.
  if (row < top_ || row > last || target < top_ || (target > last && target - row >= rows_)) {
    return draw_window(window_for(target), screen);
  }
  place(from, screen);
  draw_from(from, std::max(last, target), screen);
  place(cursor_column_, screen);
}

void LineEditor::cursor_moved(std::string& screen) {
  if (held_from_ != kNothingHeld) return changed_from(held_from_, screen);
  const std::size_t target = cursor_column_ / columns_;
  const std::size_t last = last_row();
  if (target >= top_ && target <= last) return place(cursor_column_, screen);
  if (target < top_ || target - last >= rows_) return draw_window(window_for(target), screen);
  // A few rows below the window: they are drawn on, the screen scrolled up to them.
  const std::size_t from = std::min(last, bottom_) * columns_;
  place(from, screen);
  draw_from(from, target, screen);
  place(cursor_column_, screen);
}

std::size_t LineEditor::previous(std::size_t at) const {
  do {
    --at;
  } while (at > 0 && continues_character(line_[at]));
  return at;
}

std::size_t LineEditor::next(std::size_t at) const {
  do {
    ++at;
  } while (at < line_.size() && continues_character(line_[at]));
  return at;
}

void LineEditor::insert(std::string_view character, std::string& screen) {
  const std::size_t from = cursor_column_;
  const bool at_end = cursor_ == line_.size();
  line_.insert(cursor_, character);
  cursor_ += character.size();
  ++cursor_column_;
  ++end_column_;
  if (more_ || held_from_ != kNothingHeld) {
    // Pasted or typed ahead: drawn with the characters after it, once none is left waiting.
    held_from_ = std::min(held_from_, from);
    return;
  }
  if (!at_end) return changed_from(from, screen);
  // Typed at the end: echoed as the terminal itself would.
  screen += character;
  written(from, cursor_column_);
  shown_end_ = std::max(shown_end_, end_column_);
  if (column_ == columns_) new_row(screen);
}

void LineEditor::erase(std::size_t from, std::size_t to, std::string& screen) {
  if (from == to) return;
  // One end or the other is the cursor.
  const std::size_t removed = columns_of(std::string_view(line_).substr(from, to - from));
  if (cursor_ == to) cursor_column_ -= removed;
  line_.erase(from, to - from);
  cursor_ = from;
  end_column_ -= removed;
  changed_from(cursor_column_, screen);
}

void LineEditor::move_to(std::size_t at, std::string& screen) {
  if (at == cursor_) return;
  const std::string_view line(line_);
  if (at == 0) {
    cursor_column_ = prompt_columns_;
  } else if (at == line_.size()) {
    cursor_column_ = end_column_;
  } else if (at > cursor_) {
    cursor_column_ += columns_of(line.substr(cursor_, at - cursor_));
  } else {
    cursor_column_ -= columns_of(line.substr(at, cursor_ - at));
  }
  cursor_ = at;
  cursor_moved(screen);
}

void LineEditor::recall(bool older, std::string& screen) {
  if (older ? recalled_ == 0 : recalled_ == history_.size()) return;
  if (recalled_ == history_.size()) typed_ = line_;
  recalled_ = older ? recalled_ - 1 : recalled_ + 1;
  line_ = recalled_ == history_.size() ? typed_ : history_[recalled_];
  cursor_ = line_.size();
  end_column_ = prompt_columns_ + columns_of(line_);
  cursor_column_ = end_column_;
  changed_from(prompt_columns_, screen);
}

// The key of an escape sequence: its final byte, and for "ESC [ n ~" its number.
void LineEditor::key(char final_byte, int number, std::string& screen) {
  switch (final_byte) {
    case 'A':
      return recall(true, screen);
    case 'B':
      return recall(false, screen);
    case 'C':
      if (cursor_ < line_.size()) move_to(next(cursor_), screen);
      return;
    case 'D':
      if (cursor_ > 0) move_to(previous(cursor_), screen);
      return;
    case 'H':
      return move_to(0, screen);
    case 'F':
      return move_to(line_.size(), screen);
    case '~':
      if (number == 1 || number == 7) return move_to(0, screen);
      if (number == 4 || number == 8) return move_to(line_.size(), screen);
      if (number == 3 && cursor_ < line_.size()) erase(cursor_, next(cursor_), screen);
      return;
    default:
      return;  // a function key, or one the line has no use for
  }
}

LineEditor::Outcome LineEditor::finish(Outcome outcome, std::string& screen) {
  show_held(screen);
  move_to(line_.size(), screen);
  if (end_column_ == 0 || end_column_ % columns_ != 0) screen += '\n';  // else there already
  if (outcome == Outcome::line && !line_.empty() &&
      (history_.empty() || history_.back() != line_)) {
    history_.push_back(line_);
  }
  return outcome;
}

LineEditor::Outcome LineEditor::take(unsigned char byte, std::string& screen, bool more) {
  more_ = more;
  const Outcome outcome = take_key(byte, screen);
  if (!more) show_held(screen);
  return outcome;
}

LineEditor::Outcome LineEditor::take_key(unsigned char byte, std::string& screen) {
  const char c = static_cast<char>(byte);
  // A control character inside an escape sequence ends it unfinished and counts as itself.
  if (escape_ != Escape::none && byte < 0x20 && c != kEscape) escape_ = Escape::none;
  switch (escape_) {
    case Escape::none:
      break;
    case Escape::escape:
      escape_ = c == '['       ? Escape::csi
                : c == 'O'     ? Escape::ss3
                : c == kEscape ? Escape::escape
                               : Escape::none;
      number_ = 0;
      csi_bytes_ = 0;
      return Outcome::editing;  // ESC and another key: an Alt key, dropped
    case Escape::ss3:
      escape_ = Escape::none;
      key(c, 0, screen);
      return Outcome::editing;
    case Escape::console_key:
      escape_ = Escape::none;
      return Outcome::editing;
    case Escape::csi:
      if (c == '[' && csi_bytes_ == 0) {
        escape_ = Escape::console_key;
      } else if (byte >= 0x20 && byte <= 0x3F) {  // parameters, and the bytes between them
        if (c >= '0' && c <= '9' && number_ < 10000) number_ = number_ * 10 + (c - '0');
        if (c == ';') number_ = 10000;  // only the first number names a key
        ++csi_bytes_;
      } else {
        escape_ = Escape::none;
        if (byte >= 0x40 && byte <= 0x7E) key(c, number_, screen);
      }
      return Outcome::editing;
  }

  if (character_size_ > 0) {
    if (continues_character(c)) {
      character_ += c;
      if (character_.size() == character_size_) {
        insert(character_, screen);
        character_.clear();
        character_size_ = 0;
      }
      return Outcome::editing;
    }
    character_.clear();  // a broken character is dropped
    character_size_ = 0;
  }

  if (c == kEscape) {
    escape_ = Escape::escape;
    return Outcome::editing;
  }
  if (c == '\n' || c == '\r') return finish(Outcome::line, screen);
  const auto is = [byte](char key) {
    return key != '\0' && byte == static_cast<unsigned char>(key);
  };
  if (byte == 0x04 || is(keys_.end_of_input)) {
    if (line_.empty()) return finish(Outcome::end, screen);
    if (cursor_ < line_.size()) erase(cursor_, next(cursor_), screen);
    return Outcome::editing;
  }
  if (byte == 0x7F || byte == 0x08 || is(keys_.erase)) {
    if (cursor_ > 0) erase(previous(cursor_), cursor_, screen);
    return Outcome::editing;
  }
  if (byte == 0x15 || is(keys_.kill)) {
    erase(0, cursor_, screen);
    return Outcome::editing;
  }
  if (byte == 0x17 || is(keys_.word_erase)) {
    std::size_t from = cursor_;
    while (from > 0 && line_[from - 1] == ' ') --from;
    while (from > 0 && line_[from - 1] != ' ') --from;
    erase(from, cursor_, screen);
    return Outcome::editing;
  }
  switch (byte) {
    case 0x01:  // ^A
      move_to(0, screen);
      return Outcome::editing;
    case 0x05:  // ^E
      move_to(line_.size(), screen);
      return Outcome::editing;
    case 0x0B:  // ^K
      erase(cursor_, line_.size(), screen);
      return Outcome::editing;
    default:
      break;
  }
  if (byte < 0x20) return Outcome::editing;  // a control key the line has no use for
  if (byte < 0x80) {
    insert(std::string_view(&c, 1), screen);
  } else if ((character_size_ = character_size(byte)) > 0) {
    character_ = c;
  }
  return Outcome::editing;
}

}  // namespace countersink
