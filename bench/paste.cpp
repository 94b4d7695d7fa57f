// A long answer pasted to the calculator: the same dialogue through a pipe and through an 80 x 25
// pseudo-terminal, where the line editor takes and echoes each byte, timed from the start of the
// program to its end. bench/paste.sh builds it and the program and runs it.
//   paste PROGRAM [BYTES]
// Prints both times and whether the terminal costs under 2 x the pipe's time plus 1 s.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double seconds = 0;
  std::string output;
  int status = -1;
};

// Writes `input` to `to` and reads `from` until it ends, both at once, so that neither side
// waits for the other's buffer.
void exchange(int to, int from, const std::string& input, std::string& output) {
  std::size_t written = 0;
  fcntl(to, F_SETFL, fcntl(to, F_GETFL) | O_NONBLOCK);
  for (;;) {
    pollfd fds[2] = {{from, POLLIN, 0}, {written < input.size() ? to : -1, POLLOUT, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) {
      const ssize_t n = write(to, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN) written = input.size();
    }
    if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
      char buffer[65536];
      const ssize_t n = read(from, buffer, sizeof buffer);
      if (n <= 0) return;  // the end, or EIO once the program has closed the terminal
      output.append(buffer, static_cast<std::size_t>(n));
    }
  }
}

Run through_pipe(const char* program, const std::string& input) {
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) std::exit(2);
  Run run;
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  exchange(in[1], out[0], input, run.output);
  close(in[1]);
  close(out[0]);
  waitpid(pid, &run.status, 0);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return run;
}

Run through_terminal(const char* program, const std::string& input) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  Run run;
  const auto start = Clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    setenv("TERM", "xterm", 1);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  exchange(master, master, input, run.output);
  waitpid(pid, &run.status, 0);
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  close(master);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: paste PROGRAM [BYTES]\n");
    return 2;
  }
  const std::size_t bytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1000000;
  // The hole's answer: 0.25 and zeros, `bytes` long; the angle 90, the countersink's default.
  std::string answer = "0.25";
  answer.resize(std::max<std::size_t>(bytes, answer.size()), '0');
  const std::string input = "90\n" + answer + "\n\n";
  const char* const depth = "Depth from initial contact with drilled hole = 0.1750 in";
  const Run pipe = through_pipe(argv[1], input);
  const Run terminal = through_terminal(argv[1], input);
  for (const Run* run : {&pipe, &terminal}) {
    if (!WIFEXITED(run->status) || WEXITSTATUS(run->status) != 0 ||
        run->output.find(depth) == std::string::npos) {
      std::fprintf(stderr, "paste: the program failed (%s)\n", run == &pipe ? "pipe" : "terminal");
      return 2;
    }
  }
  const double goal = 2 * pipe.seconds + 1;
  std::printf(
      "a %zu-byte answer: pipe %.3f s, terminal %.3f s (goal < 2 x pipe + 1 s = %.3f s): %s\n",
      answer.size(), pipe.seconds, terminal.seconds, goal,
      terminal.seconds < goal ? "met" : "MISSED");
  std::printf("terminal output: %zu bytes\n", terminal.output.size());
  return terminal.seconds < goal ? 0 : 1;
}
