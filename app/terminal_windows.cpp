// The terminal layer on Windows: the console's own cells and attributes, and Beep.
#include <windows.h>

#include <cstdlib>

#include "console.h"
#include "terminal.h"

namespace countersink {
namespace {

// scrinit and tone each build a short-lived WindowsConsole on the standard output handle and pass
// it to prepare_console or sound_console, which do their work through the Console interface.
class WindowsConsole final : public Console {
 public:
  WindowsConsole() : handle_(GetStdHandle(STD_OUTPUT_HANDLE)) {}

  std::optional<CellExtent> screen() override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(handle_, &info)) return std::nullopt;
    // dwSize is the whole screen buffer, scrollback included, not just the visible window.
    return CellExtent{info.dwSize.X, info.dwSize.Y};
  }
  void fill(std::uint16_t attribute, CellExtent extent) override {
    const auto cells = static_cast<DWORD>(extent.columns) * static_cast<DWORD>(extent.rows);
    DWORD written = 0;
    // A run of cells wraps from row to row, so one call from the origin covers the extent;
    // characters and attributes are stored apart and need a fill each.
    FillConsoleOutputCharacterA(handle_, ' ', cells, COORD{0, 0}, &written);
    FillConsoleOutputAttribute(handle_, attribute, cells, COORD{0, 0}, &written);
  }
  void move_cursor(std::int16_t column, std::int16_t row) override {
    SetConsoleCursorPosition(handle_, COORD{column, row});
  }
  void set_text_attribute(std::uint16_t attribute) override {
    SetConsoleTextAttribute(handle_, attribute);
  }
  void beep(std::uint32_t frequency, std::uint32_t duration) override { Beep(frequency, duration); }

 private:
  // Not closed here: GetStdHandle returns the process's shared handle.
  HANDLE handle_;
};

}  // namespace

void scrinit() {
  WindowsConsole console;
  prepare_console(console, std::getenv("NO_COLOR"));
}

void tone(std::int16_t frequency, std::int32_t duration) {
  WindowsConsole console;
  sound_console(console, frequency, duration);
}

// The console edits its own lines (arrows, F7's recall of earlier lines and more).
AnswerEditor* answer_editor() {
  return nullptr;
}

bool output_is_screen() {
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle, so output redirected to a file or pipe gives
  // false; the mode itself is unused.
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

bool input_is_terminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

}  // namespace countersink
