// The countersink dialogue: three questions, the refusal loop and the two feed depths.
#ifndef COUNTERSINK_DIALOGUE_H_
#define COUNTERSINK_DIALOGUE_H_

#include <cstdio>
#include <functional>

#include "terminal.h"

namespace countersink {

// Exit status of a run with no depth to show: a half-angle tangent of zero, infinity or NaN,
// or depths that overflow.
inline constexpr int kNoDepthStatus = 1;
// Exit status of a run whose output could not be written.
inline constexpr int kOutputFailedStatus = 2;
// Exit status of a run whose standard input could not be read (not its end: an error).
inline constexpr int kInputFailedStatus = 3;
// Exit status of a run that ran out of memory.
inline constexpr int kOutOfMemoryStatus = 4;

// The terminal's part in the dialogue: preparing the screen before the title, the editor that
// the answers are typed into, and the alert after each refusal. Empty ones are skipped, and
// without an editor the answers are read from the input stream.
struct TerminalSteps {
  std::function<void()> prepare_screen;
  std::function<void()> alert;
  AnswerEditor* editor = nullptr;
  // Whether the output is a screen, where the run ends its last line so that what follows it
  // starts on a line of its own; and whether the input is its keyboard, whose echo of an answer
  // ends the answer's line.
  bool output_is_screen = false;
  bool input_is_terminal = false;
};

// Runs the whole dialogue and returns the exit status: 0 after the two depths, kNoDepthStatus
// after one line on `err` saying that no depth exists for the angle, or kInputFailedStatus
// after one line on `err` saying that `in` could not be read; kOutputFailedStatus in place of
// either where `out` had failed before, which the caller reports, as it does a later failure.
int run_dialogue(std::FILE* in, std::FILE* out, std::FILE* err, const TerminalSteps& terminal = {});

}  // namespace countersink

#endif  // COUNTERSINK_DIALOGUE_H_
