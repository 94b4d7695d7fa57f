// The answers edited on their line, on a real pseudo-terminal: each key, what the program then
// uses, the line drawn again after a resize, and the terminal's mode given back however the
// program ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "pty_session.h"
#include "vt_screen.h"

namespace {

using namespace std::chrono_literals;
using pty_session::kAngle;
using pty_session::kCountersink;
using pty_session::kHole;
using pty_session::PtySession;

const std::string kLeft = "\x1b[D";
const std::string kRight = "\x1b[C";
const std::string kUp = "\x1b[A";
const std::string kDown = "\x1b[B";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kDelete = "\x1b[3~";

// The depths of a 90-degree tool in `hole`'s answer for the default countersink of 0.6 in:
// (0.6 - hole) / 2 and 0.3.
std::string depths(const std::string& contact) {
  return "\r\nDepth from initial contact with drilled hole = " + contact +
         " in\r\nDepth from surface of work = 0.3000 in\r\n";
}

// Answers 90 to the angle, types `keys` at the hole question, and takes the countersink's
// default; the output after the hole question.
std::string hole_answered(const std::string& keys, const char* term = "xterm") {
  PtySession session(term, nullptr);
  EXPECT_TRUE(session.shows(kAngle)) << session.output();
  session.type("90\n");
  EXPECT_TRUE(session.shows(kHole)) << session.output();
  const std::size_t asked = session.output().size();
  session.type(keys);
  EXPECT_TRUE(session.shows(kCountersink)) << session.output();
  session.type("\n");
  EXPECT_EQ(session.finish(), 0);
  return session.output().substr(asked);
}

TEST(Editor, EachKeyEditsTheAnswer) {
  struct Row {
    int line;
    std::string keys;
    const char* contact;  // (0.6 - the hole used) / 2
  };
  const Row rows[] = {
      {__LINE__, "0.25\n", "0.1750"},
      {__LINE__, "0.35" + kLeft + "\x7f" + "2\n", "0.1750"},         // inserted where the cursor is
      {__LINE__, "0.3" + kLeft + kLeft + kRight + "1\n", "0.2350"},  // "0.13"
      {__LINE__, "5" + kHome + "0.2\n", "0.1750"},
      {__LINE__, ".25\x01" + std::string("0\n"), "0.1750"},  // ^A
      {__LINE__, "0.2" + kHome + "\x05" + "5\n", "0.1750"},  // ^E
      {__LINE__, "0.2" + kHome + kEnd + "5\n", "0.1750"},
      {__LINE__, "0.2\x1b[1~\x1b[4~5\n", "0.1750"},                  // Home and End of VT220
      {__LINE__, "0.2\x1bOH\x1bOF" + std::string("5\n"), "0.1750"},  // and of the keypad
      {__LINE__, "0.295" + kLeft + kLeft + kDelete + "\n", "0.1750"},
      {__LINE__, "0.295" + kLeft + kLeft + "\x04\n", "0.1750"},   // ^D deletes under the cursor
      {__LINE__, "0.257\x7f\n", "0.1750"},                        // DEL
      {__LINE__, "0.257\b\n", "0.1750"},                          // ^H
      {__LINE__, "99" + kLeft + "\x15" + "0.2\n", "0.1550"},      // ^U: "0.29"
      {__LINE__, "0.2599" + kLeft + kLeft + "\x0b\n", "0.1750"},  // ^K
      {__LINE__, "0.25 77\x17\n", "0.1750"},                      // ^W
      {__LINE__, "0.3 77  \x17\n", "0.1500"},  // the blanks after a word go with it
      // A UTF-8 character moves and goes as one.
      {__LINE__, "0.2\xc3\xa9" + kLeft + "5\n", "0.1750"},
      {__LINE__, "0.2\xc3\xa9\x7f" + std::string("5\n"), "0.1750"},
      // No escape sequence becomes part of the answer: F-keys, modified arrows, Insert, the
      // Linux console's F1, an Alt key.
      {__LINE__, "0.2\x1bOP\x1b[15~\x1b[1;5C\x1b[2~\x1b[[A\x1b" + std::string("x5\n"), "0.1750"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    const std::string output = hole_answered(row.keys);
    EXPECT_TRUE(output.ends_with(depths(row.contact))) << output;
  }
}

// The keys that stty gives to erasing keep their meaning.
TEST(Editor, TheTerminalsOwnKeysErase) {
  PtySession session(
      "xterm", nullptr,
      {"sh", "-c", "stty erase '#' kill ^X werase ^T && exec \"$0\"", COUNTERSINK_PATH});
  ASSERT_TRUE(session.shows(kAngle)) << session.output();
  session.type("9#90\n");  // "90"
  ASSERT_TRUE(session.shows(kHole)) << session.output();
  session.type("77\x18" + std::string("0.25 9\x14\n"));  // ^X, then ^T: "0.25 "
  ASSERT_TRUE(session.shows(kCountersink)) << session.output();
  session.type("\n");
  EXPECT_EQ(session.finish(), 0);
  EXPECT_TRUE(session.output().ends_with(depths("0.1750"))) << session.output();
}

// Up and Down recall this run's answers, from the second question on, and the line being typed
// is kept meanwhile; an answer is kept once however often it is given.
TEST(Editor, UpAndDownRecallEarlierAnswers) {
  PtySession session("xterm", nullptr);
  ASSERT_TRUE(session.shows(kAngle)) << session.output();
  session.type("90\n");
  ASSERT_TRUE(session.shows(kHole)) << session.output();
  session.type(kUp + "\n");  // 90: refused
  ASSERT_TRUE(session.shows(kCountersink)) << session.output();
  session.type("\n");
  ASSERT_TRUE(
      session.shows("Whoops, csk diameter smaller than drilled hole diameter\r\n\a" + kHole))
      << session.output();
  session.type(kUp + kUp + "\x15" + "0.25\n");
  ASSERT_TRUE(session.shows(kCountersink)) << session.output();
  session.type("0.7" + kUp + kUp + kDown + kDown + "\n");  // 0.25, 90, 0.25, then 0.7 again
  EXPECT_EQ(session.finish(), 0);
  EXPECT_TRUE(
      session.output().ends_with("\r\nDepth from initial contact with drilled hole = 0.2250 in"
                                 "\r\nDepth from surface of work = 0.3500 in\r\n"))
      << session.output();
}

// Ctrl-D on an empty line ends the input: it ends the screen line, and the questions left take
// their defaults, each on a line of its own.
TEST(Editor, CtrlDOnAnEmptyLineEndsTheInput) {
  PtySession session("xterm", nullptr);
  ASSERT_TRUE(session.shows(kAngle)) << session.output();
  session.type("90\n");
  ASSERT_TRUE(session.shows(kHole)) << session.output();
  session.type("\x04");
  EXPECT_EQ(session.finish(), 0);
  EXPECT_TRUE(session.output().ends_with("90\r\n" + kHole + "\r\n" + kCountersink + "\r\n" +
                                         depths("0.0500")))
      << session.output();
}

// Pasted or typed ahead, each line end ends one answer.
TEST(Editor, TypedAheadLinesAreEachAnAnswer) {
  {
    PtySession session("xterm", nullptr);
    ASSERT_TRUE(session.shows(kAngle)) << session.output();
    session.type("90\n0.25\n\n");
    EXPECT_EQ(session.finish(), 0);
    EXPECT_TRUE(session.output().ends_with(kAngle + "90\r\n" + kHole + "0.25\r\n" + kCountersink +
                                           "\r\n" + depths("0.1750")))
        << session.output();
  }
  // What is typed past the last answer is left for whatever reads the terminal next.
  {
    PtySession session("xterm", nullptr,
                       {"sh", "-c", "\"$0\"; read rest; echo \"left: $rest\"", COUNTERSINK_PATH});
    ASSERT_TRUE(session.shows(kAngle)) << session.output();
    session.type("90\n0.25\n\nls\n");
    EXPECT_EQ(session.finish(), 0);
    EXPECT_TRUE(session.output().ends_with(depths("0.1750") + "left: ls\r\n")) << session.output();
  }
  PtySession early("xterm", nullptr);
  early.type("90\n0.25\n\n");  // before the program has started
  EXPECT_EQ(early.finish(), 0);
  EXPECT_TRUE(early.output().ends_with(depths("0.1750"))) << early.output();
}

// A resize while typing: on a terminal that cuts its rows, as xterm does, the line is drawn again
// from the rows the terminal kept, the prompt's first among them, so that the lines above the
// question stay as they were and no row of the old drawing is left; the answer is the one typed.
TEST(Editor, AResizeDrawsTheLineAgainFromTheRowsTheTerminalKept) {
  PtySession session("xterm", nullptr);
  vt_screen::Screen screen(80, 25);
  std::size_t taken = 0;
  const auto take = [&] {
    screen.take(std::string_view(session.output()).substr(taken));
    taken = session.output().size();
  };
  ASSERT_TRUE(session.shows(kAngle)) << session.output();
  take();
  session.resize(40);
  screen.resize(40);
  ASSERT_TRUE(session.shows(kAngle + "\x1b[J")) << session.output();  // drawn again at 40
  session.type("90\n");
  ASSERT_TRUE(session.shows(kHole)) << session.output();
  const std::string answer = "0.25" + std::string(59, '0') + "1";  // three rows at 40
  session.type(answer);
  ASSERT_TRUE(session.shows("1")) << session.output();
  take();
  session.resize(20);
  screen.resize(20);
  ASSERT_TRUE(session.shows("1\x1b[J")) << session.output();  // drawn again at 20, 5 rows
  session.type(kHome + kDelete);                              // ".25…1": an edit after the resize
  ASSERT_TRUE(session.shows("1\x1b[J\x1b[3A\r\x1b[13C")) << session.output();
  take();
  // Wider: fewer rows, and none of the old ones left below them.
  session.resize(30);
  screen.resize(30);
  ASSERT_TRUE(session.shows("\x1b[J\x1b[2A\r\x1b[3C")) << session.output();
  session.type("\n");
  ASSERT_TRUE(session.shows(kCountersink)) << session.output();
  session.type("\n");
  EXPECT_EQ(session.finish(), 0);
  take();
  EXPECT_TRUE(session.output().ends_with(depths("0.1750"))) << session.output();

  // The rows above the question, as the cuts left them; the question and its answer at 30
  // columns, and straight after them the next question.
  std::vector<std::string> expected = {"COUNTERSINK COMPUTAT", "", "Included angle of co", " 90"};
  for (const std::string& text : {kHole + answer.substr(1), kCountersink}) {
    for (std::size_t at = 0; at < text.size(); at += 30) expected.push_back(text.substr(at, 30));
  }
  const std::vector<std::string> rows = screen.rows();
  std::string shown;
  for (const std::string& row : rows) shown += row + "|\n";
  ASSERT_GE(rows.size(), expected.size());
  for (std::size_t at = 0; at < expected.size(); ++at) {
    EXPECT_EQ(rows[at], expected[at].substr(0, expected[at].find_last_not_of(' ') + 1))
        << "row " << at << "\n"
        << shown;
  }
}

// The lines that `stty -g` wrote in a session's output.
std::vector<std::string> modes_in(const std::string& output) {
  std::vector<std::string> modes;
  for (std::size_t at = 0; at < output.size();) {
    std::size_t end = output.find("\r\n", at);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(at, end - at);
    if (std::count(line.begin(), line.end(), ':') > 20 &&
        line.find_first_not_of("0123456789abcdef:") == std::string::npos) {
      modes.push_back(line);
    }
    at = end + 2;
  }
  return modes;
}

// However the program ends, the terminal has its own mode back: at its end, at the end of its
// input, after a failure, and killed by Ctrl-C, Ctrl-\ or SIGTERM, which then end it as they end
// any program.
TEST(Editor, EveryEndGivesTheTerminalItsModeBack) {
  struct Row {
    int line;
    std::string keys;  // at the angle question
    int signal;        // sent to the program after the keys, or 0
    const char* status;
  };
  const Row rows[] = {
      {__LINE__, "\n\n\n", 0, "status 0"},     {__LINE__, "\x04", 0, "status 0"},
      {__LINE__, "0\n\n\n", 0, "status 1"},  // no depth
      {__LINE__, "12\x03", 0, "status 130"},   {__LINE__, "12\x1c", 0, "status 131"},
      {__LINE__, "12", SIGTERM, "status 143"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    PtySession session("xterm", nullptr,
                       {"sh", "-c", "trap : INT QUIT; stty -g; \"$0\"; echo \"status $?\"; stty -g",
                        COUNTERSINK_PATH});
    ASSERT_TRUE(session.shows(kAngle)) << session.output();
    session.type(row.keys);
    if (row.signal) {
      ASSERT_TRUE(session.shows(row.keys)) << session.output();
      std::ifstream children("/proc/" + std::to_string(session.pid()) + "/task/" +
                             std::to_string(session.pid()) + "/children");
      pid_t program = 0;
      ASSERT_TRUE(children >> program);
      kill(program, row.signal);
    }
    session.finish();
    EXPECT_NE(session.output().find(row.status), std::string::npos) << session.output();
    const std::vector<std::string> modes = modes_in(session.output());
    ASSERT_EQ(modes.size(), 2U) << session.output();
    EXPECT_EQ(modes[0], modes[1]);
  }
}

// Ctrl-Z stops the program with the terminal in its own mode; fg takes it up again in the
// editor's, the line drawn again.
TEST(Editor, CtrlZAndFgLeaveAndTakeUpTheLine) {
  PtySession session(
      "xterm", nullptr,
      {"bash", "--norc", "--noprofile", "-c",
       "set -m; stty -g; \"$0\"; stty -g; fg; echo \"status $?\"; stty -g", COUNTERSINK_PATH});
  ASSERT_TRUE(session.shows(kAngle)) << session.output();
  session.type("9");
  ASSERT_TRUE(session.shows(kAngle + "9")) << session.output();
  session.type("\x1a");
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (modes_in(session.output()).size() < 2 && std::chrono::steady_clock::now() < deadline) {
    session.settle(100ms);
  }
  ASSERT_EQ(modes_in(session.output()).size(), 2U) << session.output();
  const std::size_t stopped = session.output().find("Stopped");
  while (session.output().find(kAngle + "9", stopped) == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    session.settle(100ms);
  }
  ASSERT_NE(session.output().find(kAngle + "9", stopped), std::string::npos)  // drawn again
      << session.output();
  session.type("0\n\n\n");
  session.finish();
  EXPECT_NE(session.output().find(depths("0.0500")), std::string::npos) << session.output();
  EXPECT_NE(session.output().find("status 0"), std::string::npos) << session.output();
  const std::vector<std::string> modes = modes_in(session.output());
  ASSERT_EQ(modes.size(), 3U) << session.output();
  EXPECT_EQ(modes[0], modes[1]);
  EXPECT_EQ(modes[0], modes[2]);
}

}  // namespace
