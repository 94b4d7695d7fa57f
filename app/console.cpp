/*
 * Carries out the console's colouring and its tone through the Console interface, once screen()
 * has shown that a console is there.
 */
#include "console.h"

namespace countersink {

void prepare_console(Console& console, const char* no_color) {
  if (no_color != nullptr && *no_color != '\0') return;
  const std::optional<CellExtent> screen = console.screen();
  if (!screen) return;
  console.fill(kYellowOnGreen, *screen);
  console.move_cursor(0, 0);
  console.set_text_attribute(kYellowOnGreen);
}

void sound_console(Console& console, std::int16_t frequency, std::int32_t duration) {
  // Refused before the casts below, which would turn -1 into 4294967295.
  if (frequency <= 0 || duration <= 0 || !console.screen()) return;
  console.beep(static_cast<std::uint32_t>(frequency), static_cast<std::uint32_t>(duration));
}

}  // namespace countersink
