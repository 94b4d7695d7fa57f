#include <iostream>

#include "dialogue.h"
#include "terminal.h"

int main() {
  const countersink::TerminalSteps terminal{
      [] { countersink::scrinit(); },
      [] { countersink::tone(440, 100); },
  };
  const int status = countersink::run_dialogue(std::cin, std::cout, std::cerr, terminal);
  if (!std::cout.flush()) {
    std::cerr << "countersink: cannot write to standard output\n";
    return countersink::kOutputFailedStatus;
  }
  return status;
}
