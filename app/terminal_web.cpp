// The terminal layer on the page: the page's script colours its screen and sounds the tone
// (app/web/library.js hands both to it).
#include "terminal.h"

extern "C" {
void countersink_page_prepare_screen();
void countersink_page_tone(int frequency, int duration);
}

namespace countersink {

void scrinit() {
  countersink_page_prepare_screen();
}

// The page's tone does not hold the dialogue up: the browser plays it while the next question
// is asked, as the speaker of a terminal would have to be waited for.
void tone(std::int16_t frequency, std::int32_t duration) {
  if (frequency <= 0 || duration <= 0) return;
  countersink_page_tone(frequency, duration);
}

// The page's input is the browser's own, and it shows what the program writes into a pipe.
AnswerEditor* answer_editor() {
  return nullptr;
}
bool output_is_screen() {
  return false;
}
bool input_is_terminal() {
  return false;
}

}  // namespace countersink
