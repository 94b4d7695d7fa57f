#include <cstdio>
#include <new>

#include "dialogue.h"
#include "terminal.h"

int main() {
  const countersink::TerminalSteps terminal{
      [] { countersink::scrinit(); },
      [] { countersink::tone(440, 100); },
  };
  int status;
  try {
    status = countersink::run_dialogue(stdin, stdout, stderr, terminal);
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fputs("countersink: out of memory\n", stderr);
    return countersink::kOutOfMemoryStatus;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("countersink: cannot write to standard output\n", stderr);
    return countersink::kOutputFailedStatus;
  }
  return status;
}
