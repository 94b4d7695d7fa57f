#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal_linux.h"

namespace {

// Records what tone asks of the speaker, in order.
class RecordingSounder final : public countersink::Sounder {
 public:
  explicit RecordingSounder(bool has_speaker) : has_speaker_(has_speaker) {}
  // Logs before answering, so a start that reports no speaker still appears in events.
  bool start(std::uint16_t divisor) override {
    events.push_back("start " + std::to_string(divisor));
    return has_speaker_;
  }
  void stop() override { events.push_back("stop"); }
  // Returns at once, so durations are compared as numbers and the tests take no real time.
  void wait(std::chrono::milliseconds duration) override {
    events.push_back("wait " + std::to_string(duration.count()));
  }
  void ring_bell() override { events.push_back("bell"); }
  std::vector<std::string> events;

 private:
  bool has_speaker_;
};

TEST(Tone, DrivesTheSpeakerWithTheTimerDivisor) {
  struct Row {
    int line;
    std::int16_t frequency;
    std::int32_t duration;
    std::vector<std::string> events;
  };
  const Row rows[] = {
      {__LINE__, 440, 100, {"start 2711", "wait 100", "stop"}},
      {__LINE__, 1000, 1, {"start 1193", "wait 1", "stop"}},
      {__LINE__, 440, 0, {"start 2711", "stop"}},  // on and off again at once
      {__LINE__, 440, -5, {"start 2711", "stop"}},
      {__LINE__, 18, 10, {"start 751", "wait 10", "stop"}},  // 66287 kept in 16 bits
      {__LINE__, 0, 100, {}},                                // no divisor: silence
      {__LINE__, -440, 100, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    // A new recorder for each row keeps earlier events out of the comparison.
    RecordingSounder speaker(true);
    countersink::tone(row.frequency, row.duration, speaker);
    EXPECT_EQ(speaker.events, row.events);
  }
}

TEST(Tone, RingsTheBellWithoutASpeaker) {
  RecordingSounder no_speaker(false);
  countersink::tone(440, 100, no_speaker);
  // After a start that returns false, neither wait nor stop may follow: the bell replaces both.
  EXPECT_EQ(no_speaker.events, (std::vector<std::string>{"start 2711", "bell"}));
}

// The console's speaker as ConsoleSounder drives it: each divisor asked of it, in order, and
// whether the console takes it.
std::vector<unsigned long> speaker_divisors;
int console_that_sounds(unsigned long divisor) {
  speaker_divisors.push_back(divisor);
  return 0;
}
int no_console(unsigned long divisor) {
  speaker_divisors.push_back(divisor);
  return -1;
}

// The speaker is switched off (a divisor of 0) after each tone it sounded, and left alone where
// it never started.
TEST(Tone, TheConsolesSpeakerIsSwitchedOffAfterItsTone) {
  struct Row {
    int line;
    int (*speaker)(unsigned long divisor);
    std::int32_t duration;
    std::vector<unsigned long> divisors;
  };
  const Row rows[] = {
      {__LINE__, console_that_sounds, 1, {2711, 0}},
      {__LINE__, console_that_sounds, 0, {2711, 0}},
      {__LINE__, no_console, 1, {2711}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    speaker_divisors.clear();
    countersink::ConsoleSounder console(row.speaker);
    countersink::tone(440, row.duration, console);
    EXPECT_EQ(speaker_divisors, row.divisors);
  }
}

// The entries of TakesColour's terminals, as terminfo_colours would report them, and how many
// times takes_colour asked for one.
int entries_read = 0;
std::optional<int> entry_colours(const char* term) {
  ++entries_read;
  // A null term must not get this far, since a string_view cannot be built from one; the null row
  // expects no lookup.
  const std::string_view name = term;
  if (name == "xterm-256color") return 256;
  if (name == "linux" || name == "xterm") return 8;
  if (name == "seven-colours") return 7;
  if (name == "vt100") return -1;
  // Distinct from the -1 above: no entry at all leaves colour on, while an entry without colours
  // turns it off.
  return std::nullopt;
}

TEST(TakesColour, OnlyAColourTerminal) {
  struct Row {
    int line;
    bool is_terminal;
    const char* term;
    const char* no_color;
    bool colour;
    bool entry_read;
  };
  const Row rows[] = {
      {__LINE__, true, "xterm-256color", nullptr, true, true},
      {__LINE__, true, "linux", "", true, true},  // an empty NO_COLOR does not count
      {__LINE__, true, "xterm", nullptr, true, true},
      {__LINE__, true, "seven-colours", nullptr, false, true},
      {__LINE__, true, "vt100", nullptr, false, true},         // an entry without colors
      {__LINE__, true, "not-installed", nullptr, true, true},  // no entry to go by
      {__LINE__, false, "xterm", nullptr, false, false},       // a pipe or a file pays nothing
      {__LINE__, true, "dumb", nullptr, false, false},
      {__LINE__, true, nullptr, nullptr, false, false},
      {__LINE__, true, "", nullptr, false, false},
      {__LINE__, true, "xterm", "1", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    entries_read = 0;
    EXPECT_EQ(countersink::takes_colour(row.is_terminal, row.term, row.no_color, entry_colours),
              row.colour);
    // Catches a needless lookup that the returned colour alone would not reveal, as when NO_COLOR
    // is "1".
    EXPECT_EQ(entries_read, row.entry_read ? 1 : 0);
  }
}

}  // namespace
