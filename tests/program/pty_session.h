// The calculator on a real pseudo-terminal: a session that starts it there and types to it as
// an operator would.
#ifndef COUNTERSINK_TESTS_PTY_SESSION_H_
#define COUNTERSINK_TESTS_PTY_SESSION_H_

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace pty_session {

using namespace std::chrono_literals;

inline const std::string kScreen = "\x1b[0m\x1b[93;42m\x1b[2J\x1b[H";
// The terminal turns every line end into CR LF.
inline const std::string kTitle = "COUNTERSINK COMPUTATIONS\r\n\r\n";
inline const std::string kAngle = "Included angle of countersink [60 deg] ? ";
inline const std::string kHole = "Drilled hole diameter [0.5 in] ? ";
inline const std::string kCountersink = "Desired countersink diameter [0.6 in] ? ";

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
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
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
  // A program still running then, waiting for what never comes, is killed: a test that fails
  // does not hang.
  int finish() {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (read_some(deadline)) {
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // The terminal made `columns` wide and `rows` high, which sends the program SIGWINCH.
  void resize(unsigned short columns, unsigned short rows = 25) {
    winsize size{};
    size.ws_row = rows;
    size.ws_col = columns;
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  }
  const std::string& output() const { return output_; }
  pid_t pid() const { return pid_; }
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

}  // namespace pty_session

#endif  // COUNTERSINK_TESTS_PTY_SESSION_H_
