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
  // wide and `rows` high (0 for a height not known, taken as endless): the prompt's bytes are
  // appended to `screen`.
  void start(std::string_view prompt, int columns, int rows, std::string& screen);

  // Takes one byte typed and appends to `screen` what the screen must be sent. `line` when Enter
  // ends the answer, which line() then holds, and the cursor stands at the start of the next
  // screen line; `end` for the end of the input (the end-of-input key on an empty line), after
  // which the cursor stands there too. `more` where further bytes are known to wait, pasted or
  // typed ahead: the characters inserted are then drawn with the ones after them, as one
  // insertion, once a byte comes without `more` or a key that is no character.
  Outcome take(unsigned char byte, std::string& screen, bool more = false);

  // The screen is `columns` wide and `rows` high from now on: the rows drawn so far are drawn
  // again for it, from the first of them still on the screen. A terminal that cuts its rows on a
  // resize keeps each row where it was, the cursor's too, which is what is counted on here.
  void resize(int columns, int rows, std::string& screen);
  // The prompt and the answer so far drawn again from the start of the cursor's line, as after
  // the program was stopped and continued, when what the screen shows is not known.
  void redraw(std::string& screen);

  const std::string& line() const { return line_; }

 private:
  static constexpr std::size_t kNothingHeld = static_cast<std::size_t>(-1);

  Outcome take_key(unsigned char byte, std::string& screen);
  void insert(std::string_view character, std::string& screen);
  void erase(std::size_t from, std::size_t to, std::string& screen);
  void move_to(std::size_t at, std::string& screen);
  void recall(bool older, std::string& screen);
  void key(char final_byte, int number, std::string& screen);
  Outcome finish(Outcome outcome, std::string& screen);

  // The screen brought up to date once the text from column `from` on has changed (or, with
  // `from` at the cursor's column, only the cursor has moved), the cursor then put at
  // cursor_column_. A column is counted from the prompt's start, on one endless row.
  void changed_from(std::size_t from, std::string& screen);
  // What was held back drawn.
  void show_held(std::string& screen);
  // The rows of the window drawn again with `first` the top one, the terminal's cursor moved
  // first to the window's top row.
  void draw_window(std::size_t first, std::string& screen);
  // Writes the text from column `from`, where the terminal's cursor stands, to the line's end or
  // to the end of row `last`, whichever comes first; at the line's end, what a longer line
  // showed after it is cleared.
  void draw_from(std::size_t from, std::size_t last, std::string& screen);
  // Moves the terminal's cursor to `column`, on a row that the screen shows.
  void place(std::size_t column, std::string& screen);
  // The terminal's cursor taken on by the columns from `from` to `to` written, and by a line end.
  void written(std::size_t from, std::size_t to);
  void new_row(std::string& screen);
  // The window's top row once `row` is to be on it after the window has moved; and the first
  // row of a window drawn anew, the most of the line above the cursor shown.
  std::size_t window_for(std::size_t row) const;
  std::size_t first_shown() const;
  // The cursor shown at cursor_column_, the window moved where it is not on it.
  void cursor_moved(std::string& screen);
  // The last row of the window: the rows from top_ that fit on the screen.
  std::size_t last_row() const;
  // top_ moved down to the first row that the screen still shows, once it has scrolled.
  void keep_window();
  // The byte of prompt_ followed by line_ at which `column` starts.
  std::size_t byte_of(std::size_t column) const;
  std::size_t previous(std::size_t at) const;
  std::size_t next(std::size_t at) const;

  // Where an escape sequence has got to: after ESC, inside "ESC [" (a CSI sequence), after
  // "ESC O", or after the Linux console's "ESC [ [" that starts its F-keys.
  enum class Escape { none, escape, csi, ss3, console_key };

  EditingKeys keys_;
  std::string prompt_;
  std::size_t prompt_columns_ = 0;
  std::size_t columns_ = 80;
  std::size_t rows_ = 0;  // 0: as many as the line needs
  std::string line_;
  std::size_t cursor_ = 0;         // a byte offset in line_, at the start of a character
  std::size_t cursor_column_ = 0;  // the column of cursor_
  std::size_t end_column_ = 0;     // the column of the line's end
  // What the screen shows, in the rows of the prompt and the line laid out from row 0: the
  // terminal's cursor (at column columns_ where it waits at the right margin for the next
  // character), the first row still on the screen, below which the screen shows the rows as
  // laid out, and the lowest row drawn on. A window that starts below row 0 shows a line taller
  // than the screen, whose rows above cannot be drawn again there.
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  std::size_t top_ = 0;
  std::size_t bottom_ = 0;
  // The column after which the screen shows nothing of the line: a line drawn to its end there
  // or further has nothing to clear.
  std::size_t shown_end_ = 0;
  // The column from which the line has changed but is not yet drawn, while more is to come.
  std::size_t held_from_ = kNothingHeld;
  bool more_ = false;
  std::string character_;  // the bytes so far of a UTF-8 character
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
