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

// Compared a byte at a time: the answers are short, and the program's start does not pay for
// looking up memcmp, which it would not otherwise call.
bool same(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

void move(std::string& screen, std::size_t count, char direction) {
  if (count == 0) return;
  screen += kEscape;
  screen += '[';
  screen += std::to_string(count);
  screen += direction;
}

}  // namespace

void LineEditor::start(std::string_view prompt, int columns, std::string& screen) {
  prompt_ = prompt;
  prompt_columns_ = columns_of(prompt_);
  columns_ = static_cast<std::size_t>(std::max(columns, 1));
  line_.clear();
  cursor_ = 0;
  character_.clear();
  escape_ = Escape::none;
  recalled_ = history_.size();
  typed_.clear();
  screen += prompt_;
  end_row(screen);
}

void LineEditor::resize(int columns) {
  columns_ = static_cast<std::size_t>(std::max(columns, 1));
  cursor_row_ = column_of(cursor_) / columns_;
}

void LineEditor::redraw(std::string& screen) {
  cursor_row_ = 0;
  refresh(screen);
}

// A text that ends at the right margin leaves the cursor there, on its last row, until the next
// character: a line end takes it to the start of the next row, where the rows are counted from.
void LineEditor::end_row(std::string& screen) {
  const std::size_t end = column_of(line_.size());
  if (end > 0 && end % columns_ == 0) screen += '\n';
  cursor_row_ = end / columns_;
}

void LineEditor::refresh(std::string& screen) {
  move(screen, cursor_row_, 'A');
  screen += '\r';
  screen += prompt_;
  screen += line_;
  end_row(screen);
  screen += kEscape;
  screen += "[J";  // what a longer line showed before
  const std::size_t at = column_of(cursor_);
  move(screen, cursor_row_ - at / columns_, 'A');
  screen += '\r';
  move(screen, at % columns_, 'C');
  cursor_row_ = at / columns_;
}

// The columns from the prompt's start to the byte `at` of the line, on one endless row.
std::size_t LineEditor::column_of(std::size_t at) const {
  return prompt_columns_ + columns_of(std::string_view(line_).substr(0, at));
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
  line_.insert(cursor_, character);
  cursor_ += character.size();
  if (cursor_ != line_.size()) return refresh(screen);
  // Typed at the end: echoed as the terminal itself would.
  screen += character;
  end_row(screen);
}

void LineEditor::erase(std::size_t from, std::size_t to, std::string& screen) {
  if (from == to) return;
  line_.erase(from, to - from);
  cursor_ = from;
  refresh(screen);
}

void LineEditor::move_to(std::size_t at, std::string& screen) {
  if (at == cursor_) return;
  cursor_ = at;
  refresh(screen);
}

void LineEditor::recall(bool older, std::string& screen) {
  if (older ? recalled_ == 0 : recalled_ == history_.size()) return;
  if (recalled_ == history_.size()) typed_ = line_;
  recalled_ = older ? recalled_ - 1 : recalled_ + 1;
  line_ = recalled_ == history_.size() ? typed_ : history_[recalled_];
  cursor_ = line_.size();
  refresh(screen);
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
  move_to(line_.size(), screen);
  const std::size_t end = column_of(line_.size());
  if (end == 0 || end % columns_ != 0) screen += '\n';  // else there already
  cursor_row_ = 0;
  if (outcome == Outcome::line && !line_.empty() &&
      (history_.empty() || !same(history_.back(), line_))) {
    history_.push_back(line_);
  }
  return outcome;
}

LineEditor::Outcome LineEditor::take(unsigned char byte, std::string& screen) {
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
