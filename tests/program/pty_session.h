// The calculator on a real pseudo-terminal: a session that starts it there and types to it as
// an operator would.
#ifndef COUNTERSINK_TESTS_PTY_SESSION_H_
#define COUNTERSINK_TESTS_PTY_SESSION_H_

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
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

// A terminal's mode as `stty -g` writes it: the four flag words and the control characters, in
// hex, and the two speeds.
inline std::string mode_text(const termios& mode) {
  char text[32];
  std::snprintf(text, sizeof text, "%x:%x:%x:%x", mode.c_iflag, mode.c_oflag, mode.c_cflag,
                mode.c_lflag);
  std::string all = text;
  for (const cc_t c : mode.c_cc) {
    std::snprintf(text, sizeof text, ":%x", c);
    all += text;
  }
  std::snprintf(text, sizeof text, ":%x:%x", cfgetispeed(&mode), cfgetospeed(&mode));
  return all + text;
}

// How the command starts, beyond its terminal: each of its signals at its default action, and
// unblocked, but for those named here.
struct Start {
  std::vector<std::string> env = {};  // NAME=value, set in its environment
  std::string directory = {};         // its working directory, where not empty
  bool core_dumps = false;            // the core file's size limit raised to the hard limit
  std::vector<int> ignored = {};      // signals it starts with ignored
};

class PtySession {
 public:
  // Starts the program (or another command) on a new 80 x 25 terminal, with the test's
  // environment but for TERM and NO_COLOR, which are set as given when not null, and `start`'s
  // variables.
  PtySession(const char* term, const char* no_color,
             std::vector<std::string> command = {COUNTERSINK_PATH}, const Start& start = {}) {
    std::vector<std::string> env;
    auto set_here = [&start](const char* entry) {
      for (const std::string& set : start.env) {
        const std::size_t name = set.find('=') + 1;
        if (std::strncmp(entry, set.c_str(), name) == 0) return true;
      }
      return false;
    };
    for (char** entry = environ; *entry; ++entry) {
      if (std::strncmp(*entry, "TERM=", 5) != 0 && std::strncmp(*entry, "NO_COLOR=", 9) != 0 &&
          !set_here(*entry)) {
        env.emplace_back(*entry);
      }
    }
    if (term) env.push_back(std::string("TERM=") + term);
    if (no_color) env.push_back(std::string("NO_COLOR=") + no_color);
    env.insert(env.end(), start.env.begin(), start.env.end());
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    // The terminal's mode is taken before the command can change it.
    int terminal = -1;
    if (openpty(&master_, &terminal, nullptr, nullptr, &size) != 0) {
      ADD_FAILURE() << "openpty: " << std::strerror(errno);
      return;
    }
    termios mode{};
    tcgetattr(master_, &mode);
    mode_before_ = mode_text(mode);
    pid_ = fork();
    if (pid_ == 0) {
      close(master_);
      if (login_tty(terminal) != 0) _exit(126);
      for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        signal(signal_number, SIG_DFL);
      }
      for (const int signal_number : start.ignored) signal(signal_number, SIG_IGN);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      if (start.core_dumps) {
        rlimit core{};
        getrlimit(RLIMIT_CORE, &core);
        core.rlim_cur = core.rlim_max;
        setrlimit(RLIMIT_CORE, &core);
      }
      if (!start.directory.empty() && chdir(start.directory.c_str()) != 0) _exit(126);
      environ = envp.data();
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(terminal);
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
  // Reads until `text` is somewhere in the output so far.
  bool has_shown(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (output_.find(text) == std::string::npos) {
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
    if (waitpid(pid_, &status_, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
    reaped_ = true;
    return shell_status();
  }
  // Hangs the terminal up, as closing a terminal's window does, and returns the exit status of
  // the program, given 10 s to end.
  int hang_up() {
    close(master_);
    master_ = -1;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (waitpid(pid_, &status_, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        break;
      }
      std::this_thread::sleep_for(10ms);
    }
    reaped_ = true;
    return shell_status();
  }
  // The status as waitpid gave it, once the program has been waited for.
  int wait_status() const { return status_; }
  // The terminal's mode as it was before the command started, and as it is now.
  const std::string& mode_before() const { return mode_before_; }
  std::string mode() const {
    termios mode{};
    tcgetattr(master_, &mode);
    return mode_text(mode);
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

  // As a shell gives it: the exit status, or 128 and the signal's number.
  int shell_status() const {
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : 128 + WTERMSIG(status_);
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  std::string mode_before_;
  std::string output_;
};

}  // namespace pty_session

#endif  // COUNTERSINK_TESTS_PTY_SESSION_H_
