#include <iostream>

#include "dialogue.h"

int main() {
  return countersink::run_dialogue(std::cin, std::cout, std::cerr);
}
