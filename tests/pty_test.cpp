// The calculator on a real pseudo-terminal, answered at its prompts as an operator would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

const std::string kScreen = "\x1b[0m\x1b[93;42m\x1b[2J\x1b[H";

class PtySession {
 public:
  // Starts the program (or another command) on a new 80 x 25 terminal, with the test's
  // environment but for TERM and NO_COLOR, which are set as given when not null.
  PtySession(const char* term, const char* no_color,
             std::vector<std::string> command = {COUNTERSINK_PATH}) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
      if (std::strncmp(*entry, "TERM=", 5) != 0 && std::strncmp(*entry, "NO_COLOR=", 9) != 0) {
        env.emplace_back(*entry);
      }
    }
    if (term) env.push_back(std::string("TERM=") + term);
    if (no_color) env.push_back(std::string("NO_COLOR=") + no_color);
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      environ = envp.data();
      execvp(argv[0], argv.data());
      _exit(127);
    }
  }
  ~PtySession() {
    if (master_ >= 0) close(master_);
    if (pid_ > 0 && !reaped_) waitpid(pid_, nullptr, 0);
  }

  // Reads until the output so far ends with `text`, which means the program wrote it and is
  // waiting: nothing of it was held back in a buffer.
  bool shows(const std::string& text, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!output_.ends_with(text)) {
      if (!read_some(deadline)) return false;
    }
    return true;
  }
  void type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // Reads everything up to the program's exit and returns its exit status.
  int finish() {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (read_some(deadline)) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  const std::string& output() const { return output_; }
  // Reads until nothing more comes for `quiet`: the program waits for its answer.
  void settle(std::chrono::milliseconds quiet = 1500ms) {
    for (std::size_t size = output_.size();; size = output_.size()) {
      read_some(std::chrono::steady_clock::now() + quiet);
      if (output_.size() == size) return;
    }
  }

 private:
  bool read_some(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left <= 0ms) return false;
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // EIO once the program has closed the terminal
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::string output_;
};

// The terminal echoes each answer and turns every line end into CR LF.
const std::string kTitle = "COUNTERSINK COMPUTATIONS\r\n\r\n";
const std::string kAngle = "Included angle of countersink [60 deg] ? ";
const std::string kHole = "Drilled hole diameter [0.5 in] ? ";
const std::string kCountersink = "Desired countersink diameter [0.6 in] ? ";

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
                                  "\r\nDepth from surface of work = 0.3451 in");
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
