#include "terminal_linux.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "terminal.h"
#include "terminfo.h"

namespace countersink {

// The speaker of the Linux virtual console the program runs on, and the bell of any other
// terminal. Both go through standard output, the terminal the operator sees.
int console_speaker(unsigned long divisor) {
  return ioctl(STDOUT_FILENO, KIOCSOUND, divisor);
}

bool ConsoleSounder::start(std::uint16_t divisor) {
  return speaker_(divisor) == 0;
}

void ConsoleSounder::stop() {
  speaker_(0);
}

void ConsoleSounder::wait(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

void ConsoleSounder::ring_bell() {
  if (!isatty(STDOUT_FILENO)) return;
  std::fputs("\a", stdout);
  std::fflush(stdout);
}

bool takes_colour(bool is_terminal, const char* term, const char* no_color,
                  std::optional<int> (*entry_colours)(const char* term)) {
  const bool colour_refused = no_color != nullptr && *no_color != '\0';
  if (!is_terminal || term == nullptr || *term == '\0' || std::string_view(term) == "dumb" ||
      colour_refused) {
    return false;
  }
  // Yellow and green are among the eight colours of the least colour terminal. A terminal
  // that has no entry to go by keeps the colours it always had.
  const std::optional<int> colours = entry_colours(term);
  return !colours || *colours >= 8;
}

// Asked once: the screen set-up, the dialogue and the editor all want to know.
bool output_is_screen() {
  static int screen = -1;
  if (screen < 0) screen = isatty(STDOUT_FILENO) == 1;
  return screen == 1;
}

bool input_is_terminal() {
  return isatty(STDIN_FILENO) == 1;
}

// Prepares standard output when takes_colour says so for it, the process's environment and
// TERM's terminfo entry. The environment and the entry are read only for a terminal: into a
// pipe or a file, the usual case in a script, the run does not pay for looking them up.
void scrinit() {
  if (!output_is_screen()) return;
  if (takes_colour(true, std::getenv("TERM"), std::getenv("NO_COLOR"), terminfo_colours)) {
    std::fwrite(kYellowOnGreenScreen.data(), 1, kYellowOnGreenScreen.size(), stdout);
  }
}

void tone(std::int16_t frequency, std::int32_t duration, Sounder& sounder) {
  if (frequency <= 0) return;
  const auto divisor = static_cast<std::uint16_t>(kTimerClock / frequency);
  if (!sounder.start(divisor)) {
    sounder.ring_bell();
    return;
  }
  if (duration > 0) sounder.wait(std::chrono::milliseconds(duration));
  sounder.stop();
}

// On the Linux console's speaker where the process may drive it (KIOCSOUND on standard output),
// else one BEL to standard output when it is a terminal.
void tone(std::int16_t frequency, std::int32_t duration) {
  ConsoleSounder console;
  tone(frequency, duration, console);
}

}  // namespace countersink
