/*
 * Reads one line without its newline; false means EOF came before any character.
 */
#include "io.h"

namespace valueio::detail {

bool FileInput::read_line(std::string& line) {
  line.clear();
  int c;
  while ((c = std::getc(file_)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  return c == '\n' || !line.empty();
}

}  // namespace valueio::detail
