// The Windows console's part in the dialogue, over a small face of the console so that it can
// be tested anywhere: terminal_windows.cpp puts the real console behind it.
#ifndef COUNTERSINK_CONSOLE_H_
#define COUNTERSINK_CONSOLE_H_

#include <cstdint>
#include <optional>

namespace countersink {

// The PC's text attribute of yellow (14) text on a green (2) background.
inline constexpr std::uint16_t kYellowOnGreen = 0x2E;

struct CellExtent {
  std::int16_t columns;
  std::int16_t rows;
};

class Console {
 public:
  virtual ~Console() = default;
  // The size of the screen buffer; none when standard output is not a console.
  virtual std::optional<CellExtent> screen() = 0;
  // Makes every cell of the extent, from the top-left corner, a blank of the attribute.
  virtual void fill(std::uint16_t attribute, CellExtent extent) = 0;
  virtual void move_cursor(std::int16_t column, std::int16_t row) = 0;
  // The attribute of the text written from now on.
  virtual void set_text_attribute(std::uint16_t attribute) = 0;
  virtual void beep(std::uint32_t frequency, std::uint32_t duration) = 0;
};

// scrinit on a console: every cell of the buffer a yellow-on-green blank, the cursor home and
// the text written afterwards yellow on green; nothing when NO_COLOR is set to a non-empty
// value or standard output is not a console.
void prepare_console(Console& console, const char* no_color);

// tone on a console: Beep for the duration; nothing for a duration or frequency of 0 or less,
// or when standard output is not a console.
void sound_console(Console& console, std::int16_t frequency, std::int32_t duration);

}  // namespace countersink

#endif  // COUNTERSINK_CONSOLE_H_
