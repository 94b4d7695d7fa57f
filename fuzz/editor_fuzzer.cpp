// The answers' line editor on any keys at any width: every answer it gives holds only whole
// UTF-8 characters and no control character, whatever escape sequences were typed around it,
// and each key sends the screen a bounded number of bytes.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int columns = data[0] % 100;  // 0 stands for a width the terminal does not tell
  countersink::LineEditor editor;
  std::string screen;
  const std::string prompt = "Drilled hole diameter [0.5 in] ? ";
  editor.start(prompt, columns, rows, screen);
  for (std::size_t i = 1; i < size; ++i) {
    screen.clear();
    if (data[i] == 0xFF && i + 1 < size) {  // a resize, now and then
      editor.resize(data[++i] % 100, rows, screen);
      continue;
    }
    const auto outcome = editor.take(data[i], screen);
    // A full redraw at most: the prompt, the line and a few moves of the cursor.
    require(screen.size() <= 2 * (prompt.size() + editor.line().size()) + 64,
            "a key sends the screen a bounded number of bytes");
    if (outcome != countersink::LineEditor::Outcome::editing) {
      require(is_answer(editor.line()), "an answer holds whole characters and no control");
      screen.clear();
      editor.start(prompt, columns, rows, screen);
    }
  }
  return 0;
}
