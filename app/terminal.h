// The terminal's part in the dialogue: a cleared yellow-on-green screen at the start, the
// answers edited on their line, and the alert tone after a refusal. Each platform has its own
// layer: terminal_linux.cpp, which drives a terminal with control sequences and the console's
// speaker, with terminal_input_linux.cpp, which edits the answers there; terminal_windows.cpp,
// which fills the Windows console's cells and beeps; and terminal_web.cpp, the page's.
#ifndef COUNTERSINK_TERMINAL_H_
#define COUNTERSINK_TERMINAL_H_

#include <valueio/valueio.h>

#include <cstdint>

namespace countersink {

// Clears the screen to yellow text on green, the cursor at the top-left corner, when standard
// output is a screen that takes colour, and does nothing otherwise. Nothing restores the
// colours at exit: the dialogue stays yellow on green to its end, and after it.
void scrinit();

// Sounds `frequency` Hz for `duration` ms, where there is something to sound it on.
void tone(std::int16_t frequency, std::int32_t duration);

// Answers typed at the terminal and edited on their line before Enter: vin's line source there.
// Each answer leaves the cursor at the start of the next screen line, whatever ended it.
class AnswerEditor : public valueio::line_source {
 public:
  // The error (an errno value) of the read that failed; 0 while none has.
  virtual int read_error() const = 0;
  // Gives the terminal its own mode back, once the last answer is in: called as the program
  // ends.
  virtual void close() = 0;
};

// Whether the platform's terminal layer has an editor of answers: Linux's. Elsewhere the
// dialogue leaves out the code that would ask through one.
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
inline constexpr bool kEditsAnswers = false;
#else
inline constexpr bool kEditsAnswers = true;
#endif

// The editor, where standard input and standard output are a terminal that can take it (TERM
// set and not "dumb"), the terminal in the editor's mode from now until the program ends; null
// elsewhere, and always on Windows, whose console edits its own lines, and on the page.
AnswerEditor* answer_editor();

// Whether standard output is a screen (a terminal, a console), whose last line the run ends.
bool output_is_screen();
// Whether standard input is the terminal's keyboard, which shows each answer there as it is
// typed, Enter included.
bool input_is_terminal();

}  // namespace countersink

#endif  // COUNTERSINK_TERMINAL_H_
