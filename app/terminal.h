// The terminal's part in the dialogue: a cleared yellow-on-green screen at the start, and the
// alert tone after a refusal. Each platform has its own layer: terminal_linux.cpp, which drives
// a terminal with control sequences and the console's speaker, and terminal_windows.cpp, which
// fills the Windows console's cells and beeps.
#ifndef COUNTERSINK_TERMINAL_H_
#define COUNTERSINK_TERMINAL_H_

#include <cstdint>

namespace countersink {

// Clears the screen to yellow text on green, the cursor at the top-left corner, when standard
// output is a screen that takes colour, and does nothing otherwise. Nothing restores the
// colours at exit: the dialogue stays yellow on green to its end, and after it.
void scrinit();

// Sounds `frequency` Hz for `duration` ms, where there is something to sound it on.
void tone(std::int16_t frequency, std::int32_t duration);

}  // namespace countersink

#endif  // COUNTERSINK_TERMINAL_H_
