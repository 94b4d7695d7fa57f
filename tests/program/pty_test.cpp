// The calculator on a real pseudo-terminal, answered at its prompts as an operator would.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#if defined(__x86_64__)
#include <sys/ptrace.h>
#include <sys/user.h>
#endif

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "pty_session.h"

namespace {

using namespace std::chrono_literals;
using pty_session::kAngle;
using pty_session::kCountersink;
using pty_session::kHole;
using pty_session::kScreen;
using pty_session::kTitle;
using pty_session::PtySession;

TEST(Pty, StartsOnAClearedYellowOnGreenScreenAndShowsEachPromptBeforeItsAnswer) {
  PtySession session("xterm-256color", nullptr);
  ASSERT_TRUE(session.shows(kScreen + kTitle + kAngle)) << session.output();
  session.type("82\n");
  ASSERT_TRUE(session.shows("82\r\n" + kHole)) << session.output();
  session.type("\n");
  ASSERT_TRUE(session.shows("\r\n" + kCountersink)) << session.output();
  session.type("\n");
  EXPECT_EQ(session.finish(), 0);
  EXPECT_EQ(session.output(), kScreen + kTitle + kAngle + "82\r\n" + kHole + "\r\n" + kCountersink +
                                  "\r\n\r\nDepth from initial contact with drilled hole = 0.0575 in"
                                  "\r\nDepth from surface of work = 0.3451 in\r\n");
}

TEST(Pty, ARefusalRingsTheBell) {
  PtySession session("xterm", nullptr);
  ASSERT_TRUE(session.shows(kAngle));
  session.type("\n");
  ASSERT_TRUE(session.shows(kHole));
  session.type("0.5\n");
  ASSERT_TRUE(session.shows(kCountersink));
  session.type("0.5\n");
  ASSERT_TRUE(
      session.shows("Whoops, csk diameter smaller than drilled hole diameter\r\n\a" + kHole))
      << session.output();
  session.type("\n\n");
  EXPECT_EQ(session.finish(), 0);
}

TEST(Pty, ATerminalWithoutColoursOrNoColorGetsNoControlSequence) {
  const char* const settings[][2] = {{"dumb", nullptr},
                                     {nullptr, nullptr},
                                     {"xterm", "1"},
                                     {"vt100", nullptr},
                                     {"xterm-mono", nullptr}};
  for (const auto& setting : settings) {
    SCOPED_TRACE(testing::Message() << "TERM=" << (setting[0] ? setting[0] : "(unset)")
                                    << " NO_COLOR=" << (setting[1] ? setting[1] : "(unset)"));
    PtySession session(setting[0], setting[1]);
    ASSERT_TRUE(session.shows(kTitle + kAngle)) << session.output();
    session.type("\n\n\n");
    EXPECT_EQ(session.finish(), 0);
    EXPECT_TRUE(session.output().starts_with(kTitle)) << session.output();
    EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << session.output();
  }
}

// On a terminal the run ends its last line, so that the shell's prompt starts a line of its own:
// after the depths, and before a failure's report where the cursor stands after a question (the
// input ended where no editor ends its line, or the answers come from a pipe and are not shown).
TEST(Pty, TheRunEndsItsLastLine) {
  const std::string no_depth = "countersink: no depth exists for an included angle of 0 deg\r\n";
  struct Row {
    int line;
    const char* term;
    std::vector<std::string> command;
    std::string keys;
    std::string tail;
  };
  const Row rows[] = {
      {__LINE__, "xterm", {COUNTERSINK_PATH}, "\n\n\n", "surface of work = 0.5196 in\r\n"},
      {__LINE__, "dumb", {COUNTERSINK_PATH}, "\n\n\n", "surface of work = 0.5196 in\r\n"},
      {__LINE__, "dumb", {COUNTERSINK_PATH}, "0\n\x04", kHole + kCountersink + "\r\n" + no_depth},
      {__LINE__,
       "xterm",
       {COUNTERSINK_PATH},
       "0\n\x04",
       kHole + "\r\n" + kCountersink + "\r\n" + no_depth},
      {__LINE__, "xterm", {COUNTERSINK_PATH}, "0\n\n\n", kCountersink + "\r\n" + no_depth},
      {__LINE__,
       "xterm",
       {"sh", "-c", "printf '0\\n' | \"$0\"", COUNTERSINK_PATH},
       "",
       kAngle + kHole + kCountersink + "\r\n" + no_depth},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    PtySession session(row.term, nullptr, row.command);
    ASSERT_TRUE(row.keys.empty() || session.shows(kAngle)) << session.output();
    session.type(row.keys);
    session.finish();
    EXPECT_TRUE(session.output().ends_with(row.tail)) << session.output();
  }
}

// The signals whose default action ends a process (signal(7)), and whether it makes a core:
// all but SIGKILL, which no program can catch, and the real-time ones, which the table adds.
struct EndingSignal {
  int number;
  bool core;
};
std::vector<EndingSignal> ending_signals() {
  std::vector<EndingSignal> signals = {
      {SIGHUP, false},    {SIGINT, false},    {SIGQUIT, true},  {SIGILL, true},   {SIGTRAP, true},
      {SIGABRT, true},    {SIGBUS, true},     {SIGFPE, true},   {SIGUSR1, false}, {SIGSEGV, true},
      {SIGUSR2, false},   {SIGPIPE, false},   {SIGALRM, false}, {SIGTERM, false}, {SIGXCPU, true},
      {SIGXFSZ, true},    {SIGVTALRM, false}, {SIGPROF, false}, {SIGIO, false},   {SIGSYS, true},
#ifdef SIGSTKFLT
      {SIGSTKFLT, false},
#endif
#ifdef SIGPWR
      {SIGPWR, false},
#endif
  };
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) signals.push_back({number, false});
  return signals;
}

// Under AddressSanitizer the program keeps the core that a signal makes, and leaves the
// signals of faults to the program (the sanitizer takes them itself otherwise, even one that
// was ignored).
std::string sanitizer_options() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (options ? options : "") +
         ":disable_coredump=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0";
}

// Whether a core is written where the program runs: the kernel names a file for it (not a
// program to pipe it to) and the core's size may be raised from 0.
bool cores_written_here() {
  std::ifstream pattern("/proc/sys/kernel/core_pattern");
  std::string name;
  rlimit core{};
  return std::getline(pattern, name) && !name.empty() && name[0] != '|' &&
         getrlimit(RLIMIT_CORE, &core) == 0 && core.rlim_max != 0;
}

// A directory of the test's own, removed with what the program left there (its cores).
class Scratch {
 public:
  Scratch() {
    std::string pattern = testing::TempDir() + "pty-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Scratch() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Each signal that would end the program gives the terminal its own mode back first, and then
// ends it as it would have ended: by that signal, with a core where the signal makes one.
TEST(Pty, EachEndingSignalGivesTheModeBackAndEndsTheProgramByItself) {
  const bool cores = cores_written_here();
  if (!cores) std::cout << "no core file can be written here: WCOREDUMP not checked\n";
  for (const EndingSignal& row : ending_signals()) {
    SCOPED_TRACE(testing::Message()
                 << "signal " << row.number << " (" << strsignal(row.number) << ")");
    const Scratch scratch;
    ASSERT_FALSE(scratch.path().empty());
    PtySession session(
        "xterm", nullptr, {COUNTERSINK_PATH},
        {.env = {sanitizer_options()}, .directory = scratch.path(), .core_dumps = cores});
    ASSERT_TRUE(session.shows(kAngle)) << session.output();
    session.type("12");
    ASSERT_TRUE(session.shows(kAngle + "12")) << session.output();
    kill(session.pid(), row.number);
    session.finish();
    const int status = session.wait_status();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), row.number);
    if (cores) {
      EXPECT_EQ(WCOREDUMP(status) != 0, row.core);
    }
    EXPECT_EQ(session.mode(), session.mode_before());
  }
}

// A SIGSEGV where the stack has no room left, as after an overflow: its handler runs on a stack
// of its own and gives the mode back. The program is stopped, its stack pointer moved to a page
// that is never mapped, and SIGSEGV sent as it goes on.
TEST(Pty, ASegmentationFaultWithNoStackLeftGivesTheModeBack) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "the stack pointer is moved on x86-64 only";
#else
  PtySession session("xterm", nullptr, {COUNTERSINK_PATH}, {.env = {sanitizer_options()}});
  ASSERT_TRUE(session.shows(kAngle)) << session.output();
  const pid_t program = session.pid();
  if (ptrace(PTRACE_SEIZE, program, nullptr, nullptr) != 0) {
    GTEST_SKIP() << "no ptrace here: " << std::strerror(errno);
  }
  ASSERT_EQ(ptrace(PTRACE_INTERRUPT, program, nullptr, nullptr), 0);
  int stop = 0;
  ASSERT_EQ(waitpid(program, &stop, 0), program);
  user_regs_struct registers{};
  ASSERT_EQ(ptrace(PTRACE_GETREGS, program, nullptr, &registers), 0);
  registers.rsp = 4096;  // below the lowest address a process may map
  ASSERT_EQ(ptrace(PTRACE_SETREGS, program, nullptr, &registers), 0);
  ASSERT_EQ(ptrace(PTRACE_DETACH, program, nullptr, reinterpret_cast<void*>(SIGSEGV)), 0);
  session.finish();
  const int status = session.wait_status();
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_EQ(session.mode(), session.mode_before());
#endif
}

// A signal ignored from the start stays ignored: the run goes on to its depths.
TEST(Pty, ASignalIgnoredAtTheStartStaysIgnored) {
  std::vector<int> all;
  for (const EndingSignal& ending : ending_signals()) all.push_back(ending.number);
  PtySession session("xterm", nullptr, {COUNTERSINK_PATH},
                     {.env = {sanitizer_options()}, .ignored = all});
  ASSERT_TRUE(session.shows(kAngle)) << session.output();
  for (const int number : all) kill(session.pid(), number);
  session.type("90\n\n\n");
  EXPECT_EQ(session.finish(), 0);
  EXPECT_TRUE(session.output().ends_with("Depth from surface of work = 0.3000 in\r\n"))
      << session.output();
  EXPECT_EQ(session.mode(), session.mode_before());
}

// A hang-up ends the program by SIGHUP; with SIGHUP ignored, the terminal can be neither read
// nor written, and the read, which failed first, gives the status: 3.
TEST(Pty, AHangUpEndsTheRun) {
  struct Row {
    int line;
    std::vector<int> ignored;
    int status;
  };
  const Row rows[] = {
      {__LINE__, {}, 128 + SIGHUP},
      {__LINE__, {SIGHUP}, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    PtySession session("xterm", nullptr, {COUNTERSINK_PATH}, {.ignored = row.ignored});
    ASSERT_TRUE(session.shows(kAngle)) << session.output();
    session.type("12");
    ASSERT_TRUE(session.shows(kAngle + "12")) << session.output();
    EXPECT_EQ(session.hang_up(), row.status);
  }
}

// Without TERM, or with it empty or "dumb", the terminal keeps its own mode and edits the line
// itself: Ctrl-A is a character of the answer there, not a move to its start.
TEST(Pty, WithoutATermTheTerminalEditsTheLine) {
  for (const char* term : {static_cast<const char*>(nullptr), "", "dumb"}) {
    SCOPED_TRACE(testing::Message() << "TERM=" << (term ? term : "(unset)"));
    PtySession session(term, nullptr);
    ASSERT_TRUE(session.shows(kAngle)) << session.output();
    EXPECT_EQ(session.mode(), session.mode_before());
    session.type("90\n");
    ASSERT_TRUE(session.shows("90\r\n" + kHole)) << session.output();
    session.type(
        "0.2\x01"
        "5\n");
    ASSERT_TRUE(session.shows("0.2^A5\r\n" + kCountersink)) << session.output();
    session.type("\n");
    EXPECT_EQ(session.finish(), 0);
    EXPECT_TRUE(session.output().ends_with(
        "\r\n\r\nDepth from initial contact with drilled hole = 0.2000 in"
        "\r\nDepth from surface of work = 0.3000 in\r\n"))
        << session.output();
  }
}

// An answer in millimetres or with a decimal comma: echoed as typed, the depths in inches.
TEST(Pty, AnAnswerInTheUnitTypedOrWithADecimalCommaIsEchoedAsTyped) {
  struct Row {
    int line;
    std::string hole;
    std::string countersink;
    std::string depths;
  };
  const Row rows[] = {
      {__LINE__, "12mm", "20mm",
       "Depth from initial contact with drilled hole = 0.1812 in"
       "\r\nDepth from surface of work = 0.4529 in\r\n"},
      {__LINE__, "0,5", "1,5",
       "Depth from initial contact with drilled hole = 0.5752 in"
       "\r\nDepth from surface of work = 0.8628 in\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    PtySession session("xterm", nullptr);
    ASSERT_TRUE(session.shows(kAngle)) << session.output();
    session.type("82\n");
    ASSERT_TRUE(session.shows(kHole)) << session.output();
    session.type(row.hole + "\n");
    ASSERT_TRUE(session.shows(row.hole + "\r\n" + kCountersink)) << session.output();
    session.type(row.countersink + "\n");
    EXPECT_EQ(session.finish(), 0);
    EXPECT_TRUE(session.output().ends_with(row.countersink + "\r\n\r\n" + row.depths))
        << session.output();
  }
}

// The Windows program on wine's console, which draws the console's cells with control
// sequences: attribute 2Eh shows as bright yellow (93) on green (42). Runs where the test
// command gives COUNTERSINK_WINE_PROGRAM, the cross-built countersink.exe.
// What wine's console drew: the text, without its control sequences and carriage returns, and
// the parameters of each SGR sequence, as ";93;" or ";93;42;".
struct Drawn {
  std::string text;
  std::vector<std::string> colours;
};

Drawn drawn(const std::string& output) {
  Drawn screen;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] != '\x1b' || i + 1 >= output.size() || output[i + 1] != '[') {
      if (output[i] != '\r') screen.text += output[i];
      continue;
    }
    std::size_t end = i + 2;
    while (end < output.size() && !std::isalpha(static_cast<unsigned char>(output[end]))) ++end;
    if (end < output.size() && output[end] == 'm') {
      screen.colours.push_back(";" + output.substr(i + 2, end - i - 2) + ";");
    }
    i = end;
  }
  return screen;
}

TEST(WineConsole, TheDialogueIsYellowOnGreen) {
  const char* program = std::getenv("COUNTERSINK_WINE_PROGRAM");
  if (!program) GTEST_SKIP() << "no COUNTERSINK_WINE_PROGRAM";
  PtySession session("xterm", nullptr, {"wine", program});
  // Wine's console drops keys typed before the program reads: each answer waits for its
  // question on the screen, and then for quiet.
  const std::pair<const char*, const char*> answers[] = {
      {"Included angle of countersink [60 deg] ? ", "82\r"},
      {"Drilled hole diameter [0.5 in] ? ", "\r"},
      {"Desired countersink diameter [0.6 in] ? ", "\r"},
  };
  std::size_t asked = 0;
  for (const auto& [question, answer] : answers) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    std::size_t at;
    while ((at = drawn(session.output()).text.find(question, asked)) == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      session.settle(200ms);
    }
    ASSERT_NE(at, std::string::npos) << question << " not in " << session.output();
    asked = at + 1;
    session.settle(800ms);
    session.type(answer);
  }
  EXPECT_EQ(session.finish(), 0);
  const Drawn screen = drawn(session.output());
  auto sets = [&screen](const std::string& colour) {
    for (const std::string& parameters : screen.colours) {
      if (parameters.find(";" + colour + ";") != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(sets("93")) << "no bright yellow text in " << session.output();
  EXPECT_TRUE(sets("42")) << "no green background in " << session.output();
  for (const char* shown :
       {"COUNTERSINK COMPUTATIONS", "Included angle of countersink [60 deg] ? 82",
        "Depth from initial contact with drilled hole = 0.0575 in",
        "Depth from surface of work = 0.3451 in"}) {
    EXPECT_NE(screen.text.find(shown), std::string::npos) << shown << " not in " << screen.text;
  }
}

}  // namespace
