/*
 * Checks tone and takes_colour with neither a real speaker nor a real terminal. The sounder here
 * only logs its calls as strings, so a tone test compares the exact sequence of calls, and no time
 * passes. Table rows carry __LINE__, which SCOPED_TRACE prints, so a failure names its row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal_linux.h"

namespace {

// Records what tone asks of the speaker, in order.
class RecordingSounder final : public countersink::Sounder {
 public:
  explicit RecordingSounder(bool has_speaker) : has_speaker_(has_speaker) {}
  // Logged even when it reports no speaker, so the bell test can see that tone tried the speaker
  // first.
  bool start(std::uint16_t divisor) override {
    events.push_back("start " + std::to_string(divisor));
    return has_speaker_;
  }
  void stop() override { events.push_back("stop"); }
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
  // A divisor too big for 16 bits keeps its low bits: 66287 - 65536 = 751. A zero or negative
  // duration still starts and stops the speaker, with no wait between; a zero or negative
  // frequency makes no call at all, not even stop.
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
    RecordingSounder speaker(true);
    countersink::tone(row.frequency, row.duration, speaker);
    EXPECT_EQ(speaker.events, row.events);
  }
}

// Once start returns false, neither wait nor stop may follow: the bell replaces them.
TEST(Tone, RingsTheBellWithoutASpeaker) {
  RecordingSounder no_speaker(false);
  countersink::tone(440, 100, no_speaker);
  EXPECT_EQ(no_speaker.events, (std::vector<std::string>{"start 2711", "bell"}));
}

TEST(TakesColour, OnlyAColourTerminal) {
  struct Row {
    int line;
    bool is_terminal;
    const char* term;
    const char* no_color;
    bool colour;
  };
  const Row rows[] = {
      {__LINE__, true, "xterm-256color", nullptr, true},
      {__LINE__, true, "linux", "", true},  // an empty NO_COLOR does not count
      {__LINE__, false, "xterm", nullptr, false},
      {__LINE__, true, "dumb", nullptr, false},
      {__LINE__, true, nullptr, nullptr, false},
      {__LINE__, true, "", nullptr, false},
      {__LINE__, true, "xterm", "1", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    EXPECT_EQ(countersink::takes_colour(row.is_terminal, row.term, row.no_color), row.colour);
  }
}

}  // namespace
