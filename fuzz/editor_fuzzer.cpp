// The answers' line editor on any keys at any size of screen, typed or pasted: every answer it
// gives holds only whole UTF-8 characters and no control character, whatever escape sequences were
// typed around it, and each key sends the screen a bounded number of bytes: no more than the line,
// nor than twice the screen's rows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.h"
#include "line_editor.h"

namespace {

using fuzz::require;

bool is_answer(const std::string& line) {
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    if (lead < 0x20 || lead == 0x7F) return false;
    const std::size_t size = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4)) return false;
    if (i + size > line.size()) return false;
    for (std::size_t k = 1; k < size; ++k) {
      if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) return false;
    }
    i += size;
  }
  return true;
}

// Every move of the cursor stays within `rows` rows, and on a row's `columns`.
bool moves_within(const std::string& screen, std::size_t rows, std::size_t columns) {
  for (std::size_t at = screen.find("\x1b["); at != std::string::npos;
       at = screen.find("\x1b[", at + 1)) {
    std::size_t count = 0;
    std::size_t end = at + 2;
    for (; end < screen.size() && screen[end] >= '0' && screen[end] <= '9'; ++end) {
      if (count > rows + columns) return false;
      count = count * 10 + static_cast<std::size_t>(screen[end] - '0');
    }
    if (end == screen.size()) return false;
    if ((screen[end] == 'A' || screen[end] == 'B') && count > rows) return false;
    if (screen[end] == 'C' && count >= columns) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  int columns = data[0] % 100;                // 0 stands for a width the terminal does not tell
  int rows = data[1] % 32;                    // and 0 for a height not told, taken as endless
  const bool pasted = (data[1] & 0x80) != 0;  // every byte but the last with more waiting
  countersink::LineEditor editor;
  std::string screen;
  const std::string prompt = "Drilled hole diameter [0.5 in] ? ";
  editor.start(prompt, columns, rows, screen);
  int width = std::max(columns, 1);
  // The longest the line has been in this answer, and the narrowest screen it was drawn on.
  std::size_t longest = 0;
  auto narrowest = static_cast<std::size_t>(width);
  for (std::size_t i = 2; i < size; ++i) {
    screen.clear();
    if (data[i] == 0xFF && i + 2 < size) {  // a resize, now and then
      columns = data[i + 1] % 100;
      width = std::max(columns, 1);
      narrowest = std::min(narrowest, static_cast<std::size_t>(width));
      rows = data[i + 2] % 32;
      editor.resize(columns, rows, screen);
      i += 2;
      continue;
    }
    const auto outcome = editor.take(data[i], screen, pasted && i + 1 < size);
    // A full redraw at most: the prompt, the line and a few moves of the cursor; and on a
    // screen of known height, twice its rows.
    require(screen.size() <= 2 * (prompt.size() + editor.line().size()) + 64,
            "a key sends the screen a bounded number of bytes");
    require(rows == 0 || screen.size() <= 4 * static_cast<std::size_t>((2 * rows + 2) * width) + 64,
            "a key sends at most the screen's rows");
    longest = std::max(longest, editor.line().size());
    require(moves_within(screen, (prompt.size() + longest) / narrowest + 1,
                         static_cast<std::size_t>(width)),
            "the cursor moves over the rows of the line as it has been, and its columns");
    if (outcome != countersink::LineEditor::Outcome::editing) {
      require(is_answer(editor.line()), "an answer holds whole characters and no control");
      screen.clear();
      editor.start(prompt, columns, rows, screen);
      longest = 0;
      narrowest = static_cast<std::size_t>(width);
    }
  }
  return 0;
}
