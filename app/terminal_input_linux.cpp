// The answers edited on their line at a Linux terminal: the terminal in a mode of the editor's
// (no line of its own, no echo), the keys read as they are typed and handed to the LineEditor,
// and the terminal's own mode given back at every end of the program.
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "line_editor.h"
#include "terminal.h"

namespace countersink {
namespace {

// The terminal's own mode and the editor's. Signal handlers read them: they are set before any
// handler is installed and not changed after.
termios own_mode;
termios editing_mode;
// Set by a handler, for the editor to draw its line again or take the new width.
volatile std::sig_atomic_t continued = 0;
volatile std::sig_atomic_t resized = 0;
// Set once the program has given the terminal its mode back for good.
volatile std::sig_atomic_t closed = 0;

void give_back_mode() {
  tcsetattr(STDIN_FILENO, TCSANOW, &own_mode);
}

void take_editing_mode() {
  if (!closed) tcsetattr(STDIN_FILENO, TCSANOW, &editing_mode);
}

// The handler of a signal, with no other signal held off while it runs (the mask is zeroed).
// Restarted, so that a write to the screen that a resize interrupts is no write error; the
// editor waits in poll, which a signal always interrupts.
void handle(int signal_number, void (*handler)(int), int flags = SA_RESTART) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigaction(signal_number, &action, nullptr);
}

bool ignored(int signal_number);

// Ends the program by the signal, as it would have ended without the editor, once the terminal
// has its own mode back: the signal, blocked while this runs, is taken at its default on return,
// which writes a core where the signal makes one. Only calls that are safe in a handler.
void end_by(int signal_number) {
  give_back_mode();
  handle(signal_number, SIG_DFL);
  raise(signal_number);
}

// The signals whose default action ends the program, but for the real-time ones, SIGRTMIN to
// SIGRTMAX, which all do, and SIGKILL, which no handler sees. The others stop it (SIGTSTP has a
// handler of its own), continue it, or are ignored.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// The stack the handlers of those signals run on, so that one that comes of a stack overflow
// (SIGSEGV) still has room to run. Enough for the kernel's frame with the widest registers and
// the few calls of end_by.
alignas(16) unsigned char signal_stack[1 << 16];

// Each of those signals gives the terminal its mode back and then ends the program, but for one
// ignored from the start, which stays ignored.
void handle_ending_signals() {
  stack_t stack{};
  stack.ss_sp = signal_stack;
  stack.ss_size = sizeof signal_stack;
  sigaltstack(&stack, nullptr);
  auto take = [](int signal_number) {
    if (!ignored(signal_number)) handle(signal_number, end_by, SA_RESTART | SA_ONSTACK);
  };
  for (const int signal_number : kEndingSignals) take(signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    take(signal_number);
  }
}

// Stopped (Ctrl-Z): the terminal in its own mode while the program waits, and the editor's again
// when it goes on. The handler runs with its signal let through (SA_NODEFER), so that the stop
// it raises at the default takes effect at once.
void stop(int) {
  const int error = errno;
  give_back_mode();
  handle(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);  // stops here; without a shell to continue it, the signal is dropped
  handle(SIGTSTP, stop, SA_RESTART | SA_NODEFER);
  take_editing_mode();
  continued = 1;
  errno = error;
}

void go_on(int) {
  const int error = errno;
  take_editing_mode();
  continued = 1;
  errno = error;
}

void note_resize(int) {
  resized = 1;
}

bool ignored(int signal_number) {
  struct sigaction current {};
  return sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// The screen's width (80 where it is not told) and height (0 where it is not told).
winsize screen_size() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
    size.ws_col = 80;
    size.ws_row = 0;
  }
  return size;
}

// All screen output goes through standard output, so that it keeps its order with the
// dialogue's own.
void show(const std::string& screen) {
  if (screen.empty()) return;
  std::fwrite(screen.data(), 1, screen.size(), stdout);
  std::fflush(stdout);
}

class TerminalAnswers final : public AnswerEditor {
 public:
  // Puts the terminal in the editor's mode, its handlers of signals first; false where it cannot
  // (the handlers then give back a mode that was never left).
  bool open() {
    if (tcgetattr(STDIN_FILENO, &own_mode) != 0) return false;
    editing_mode = own_mode;
    // The line and its echo are the editor's; the keys that send signals and the output's line
    // ends stay the terminal's.
    editing_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    editing_mode.c_cc[VMIN] = 1;
    editing_mode.c_cc[VTIME] = 0;
    editor_ = LineEditor(
        {static_cast<char>(own_mode.c_cc[VERASE]), static_cast<char>(own_mode.c_cc[VKILL]),
         static_cast<char>(own_mode.c_cc[VWERASE]), static_cast<char>(own_mode.c_cc[VEOF])});
    handle_ending_signals();
    if (!ignored(SIGTSTP)) handle(SIGTSTP, stop, SA_RESTART | SA_NODEFER);
    handle(SIGCONT, go_on);
    handle(SIGWINCH, note_resize);
    // TCSANOW: what was typed ahead stays to be read.
    return tcsetattr(STDIN_FILENO, TCSANOW, &editing_mode) == 0;
  }

  valueio::source_line read_line(std::string_view prompt) override {
    std::string screen;
    if (ended_ != valueio::line_status::line) {
      // The questions left take their defaults, each on a line of its own.
      screen.assign(prompt);
      screen += '\n';
      show(screen);
      return {ended_, {}};
    }
    const winsize size = screen_size();
    editor_.start(prompt, size.ws_col, size.ws_row, screen);
    for (;;) {
      unsigned char key;
      if (!wait_for_key(key, screen)) return end(valueio::line_status::error);
      const LineEditor::Outcome outcome = editor_.take(key, screen, waiting_ > 0);
      if (outcome == LineEditor::Outcome::editing) continue;
      show(screen);
      if (outcome == LineEditor::Outcome::line) return {valueio::line_status::line, editor_.line()};
      return end(valueio::line_status::end);
    }
  }

  void write(std::string_view text) override { show(std::string(text)); }

  int read_error() const override { return error_; }

  void close() override {
    closed = 1;
    give_back_mode();
  }

 private:
  valueio::source_line end(valueio::line_status how) {
    ended_ = how;
    return {how, {}};
  }

  // Reads the next byte typed, drawing the line again after the program was continued and
  // taking a new size; false, and the line ended on the screen, when the terminal cannot be
  // read (its end, once it is hung up, counts as an error). One byte at a time, so that what is
  // typed ahead past the last answer stays with the terminal for whatever reads it next. What
  // the keys before drew, `screen`, is sent once none is left waiting, so that a paste is drawn
  // in a few writes; the editor is told while more wait, to draw them as one.
  bool wait_for_key(unsigned char& key, std::string& screen) {
    for (;;) {
      if (resized || continued || waiting_ == 0 || screen.size() >= kBatch) {
        show(screen);
        screen.clear();
      }
      if (resized) {
        resized = 0;
        const winsize size = screen_size();
        editor_.resize(size.ws_col, size.ws_row, screen);
        show(screen);
        screen.clear();
      }
      if (continued) {
        continued = 0;
        waiting_ = 0;  // what waited may have gone to whatever read the terminal meanwhile
        editor_.redraw(screen);
        show(screen);
        screen.clear();
      }
      if (waiting_ == 0) {
        // A signal interrupts the wait; one that came just before it began is seen at the next
        // look, a fifth of a second on at most.
        pollfd keys{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&keys, 1, kLook);
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        if (ready < 0) return failed(errno, screen);
      }
      const ssize_t n = ::read(STDIN_FILENO, &key, 1);
      if (n == 1) {
        int left = 0;
        if (waiting_ > 0) --waiting_;
        if (waiting_ == 0 && ioctl(STDIN_FILENO, FIONREAD, &left) == 0 && left > 0) waiting_ = left;
        return true;
      }
      waiting_ = 0;
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      return failed(n == 0 ? EIO : errno, screen);
    }
  }

  bool failed(int error, std::string& screen) {
    error_ = error;
    screen += '\n';
    show(screen);
    return false;
  }

  static constexpr int kLook = 200;             // ms
  static constexpr std::size_t kBatch = 65536;  // bytes held for the screen at most

  LineEditor editor_;
  valueio::line_status ended_ = valueio::line_status::line;
  int error_ = 0;
  int waiting_ = 0;  // the bytes typed that are known to wait, to be read without a wait
};

}  // namespace

// The one editor lives to the end of the program, which closes it; it is made in place, without
// the guard and the destructor that a static object would bring and every run pay for at its
// start. Speed only, for bench/run.sh's start-up figure (1.): a static object costs some 700
// instructions a run (the lookups of __cxa_atexit and syscall), 1.049 over the floor.
AnswerEditor* answer_editor() {
  if (isatty(STDOUT_FILENO) != 1 || isatty(STDIN_FILENO) != 1) return nullptr;
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0' || std::string_view(term) == "dumb") return nullptr;
  alignas(TerminalAnswers) static unsigned char room[sizeof(TerminalAnswers)];
  auto* answers = new (room) TerminalAnswers;
  return answers->open() ? answers : nullptr;
}

}  // namespace countersink
