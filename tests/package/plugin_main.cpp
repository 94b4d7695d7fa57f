/*
 * Calls show_feed once with 1234.5 and standard output.
 */
#include <cstdio>

extern "C" void show_feed(double feed, std::FILE* out);

int main() {
  show_feed(1234.5, stdout);
  return 0;
}
