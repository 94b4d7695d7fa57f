#include <iostream>

#include "dialogue.h"
#include "terminal.h"

int main() {
  const countersink::TerminalSteps terminal{
      [] { countersink::scrinit(); },
      [] { countersink::tone(440, 100); },
  };
  return countersink::run_dialogue(std::cin, std::cout, std::cerr, terminal);
}
