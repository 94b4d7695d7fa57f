// The answer being typed at a terminal, edited on its line before Enter as a shell's line is:
// the keys in, the bytes that bring the screen up to date out. It knows nothing of the terminal
// itself, which terminal_input_linux.cpp reads and writes, so that it is tested on its own.
#ifndef COUNTERSINK_LINE_EDITOR_H_
#define COUNTERSINK_LINE_EDITOR_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace countersink {

// The keys the terminal's own settings give to editing (stty erase, kill, werase and eof); a key
// of 0 is none. DEL and ^H erase whatever erase is.
struct EditingKeys {
  char erase = '\x7f';
  char kill = '\x15';          // ^U
  char word_erase = '\x17';    // ^W
  char end_of_input = '\x04';  // ^D
};

class LineEditor {
 public:
  enum class Outcome { editing, line, end };

  explicit LineEditor(EditingKeys keys = {}) : keys_(keys) {}

  // A new answer to `prompt`, drawn from the start of the cursor's line on a screen `columns`
  // wide: the prompt's bytes are appended to `screen`.
  void start(std::string_view prompt, int columns, std::string& screen);

  // Takes one byte typed and appends to `screen` what the screen must be sent. `line` when Enter
  // ends the answer, which line() then holds, and the cursor stands at the start of the next
  // screen line; `end` for the end of the input (the end-of-input key on an empty line), after
  // which the cursor stands there too.
  Outcome take(unsigned char byte, std::string& screen);

  // The screen is `columns` wide from now on.
  void resize(int columns);
  // The prompt and the answer so far drawn again from the start of the cursor's line, as after
  // the program was stopped and continued, when what the screen shows is not known.
  void redraw(std::string& screen);

  const std::string& line() const { return line_; }

 private:
  void insert(std::string_view character, std::string& screen);
  void erase(std::size_t from, std::size_t to, std::string& screen);
  void move_to(std::size_t at, std::string& screen);
  void recall(bool older, std::string& screen);
  void key(char final_byte, int number, std::string& screen);
  Outcome finish(Outcome outcome, std::string& screen);
  // The prompt and the line rewritten, the cursor then put at cursor_.
  void refresh(std::string& screen);
  void end_row(std::string& screen);
  std::size_t column_of(std::size_t at) const;
  std::size_t previous(std::size_t at) const;
  std::size_t next(std::size_t at) const;

  // Where an escape sequence has got to: after ESC, inside "ESC [" (a CSI sequence), after
  // "ESC O", or after the Linux console's "ESC [ [" that starts its F-keys.
  enum class Escape { none, escape, csi, ss3, console_key };

  EditingKeys keys_;
  std::string prompt_;
  std::size_t prompt_columns_ = 0;
  std::size_t columns_ = 80;
  std::string line_;
  std::size_t cursor_ = 0;      // a byte offset in line_, at the start of a character
  std::size_t cursor_row_ = 0;  // the screen rows from the prompt's first one to the cursor's
  std::string character_;       // the bytes so far of a UTF-8 character
  std::size_t character_size_ = 0;
  Escape escape_ = Escape::none;
  int number_ = 0;  // the first number of a CSI sequence
  int csi_bytes_ = 0;
  // The answers of this run, oldest first. recalled_ is the one shown; at history_.size() it is
  // the line being typed, which typed_ keeps while an older one is shown.
  std::vector<std::string> history_;
  std::size_t recalled_ = 0;
  std::string typed_;
};

}  // namespace countersink

#endif  // COUNTERSINK_LINE_EDITOR_H_
