// The terminal layer on Linux: a terminal's control sequences and the console's speaker.
#ifndef COUNTERSINK_TERMINAL_LINUX_H_
#define COUNTERSINK_TERMINAL_LINUX_H_

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace countersink {

// Resets the attributes, sets bright yellow text on a green background and clears the whole
// screen to those colours with the cursor at the top-left corner. The PC's text colour 14
// (yellow) is the terminal's bright yellow, SGR 93; its background 2 (green) is SGR 42.
inline constexpr std::string_view kYellowOnGreenScreen = "\x1b[0m\x1b[93;42m\x1b[2J\x1b[H";

// Whether the screen is prepared: standard output is a terminal that takes colour (TERM set and
// not "dumb", and its entry reporting at least 8 colours or not found), and NO_COLOR is not set
// to a non-empty value. `entry_colours` gives the colours of TERM's entry, as terminfo_colours
// does, or nullopt for none found; it is asked only when the rest allows colour.
bool takes_colour(bool is_terminal, const char* term, const char* no_color,
                  std::optional<int> (*entry_colours)(const char* term));

// What tone plays on.
class Sounder {
 public:
  virtual ~Sounder() = default;
  // Starts the console speaker at the timer divisor; false when there is no speaker to drive.
  virtual bool start(std::uint16_t divisor) = 0;
  virtual void stop() = 0;
  virtual void wait(std::chrono::milliseconds duration) = 0;
  // Rings the terminal's bell when there is a terminal.
  virtual void ring_bell() = 0;
};

// Drives the Linux console's speaker through standard output (KIOCSOUND): a timer divisor starts
// it at that pitch, 0 stops it. 0 where the console took it, -1 where there is none that the
// process may drive.
int console_speaker(unsigned long divisor);

// tone's Sounder on Linux: the speaker through `speaker`, console_speaker or a test's stand-in,
// and the bell of the terminal on standard output, where it is one.
class ConsoleSounder final : public Sounder {
 public:
  explicit ConsoleSounder(int (*speaker)(unsigned long divisor) = console_speaker)
      : speaker_(speaker) {}
  bool start(std::uint16_t divisor) override;
  void stop() override;
  void wait(std::chrono::milliseconds duration) override;
  void ring_bell() override;

 private:
  int (*speaker_)(unsigned long divisor);
};

// The programmable interval timer's input clock: a divisor of it sets the speaker's pitch.
inline constexpr std::int32_t kTimerClock = 1193180;

// Sounds `frequency` Hz for `duration` ms. The divisor is kTimerClock / frequency kept in 16
// bits (2711 for 440 Hz). Where the speaker starts, the tone lasts the duration (none for a
// duration of 0 or less) and stops; where it does not, the terminal's bell rings instead. A
// frequency of 0 or less has no divisor and sounds nothing.
void tone(std::int16_t frequency, std::int32_t duration, Sounder& sounder);

}  // namespace countersink

#endif  // COUNTERSINK_TERMINAL_LINUX_H_
