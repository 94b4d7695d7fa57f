// A user's shared library with the static valueio linked into it.
#include <valueio/valueio.h>

#include <cstdio>

extern "C" void show_feed(double feed, std::FILE* out) {
  valueio::vpr("Feed", feed, "lf in\n", out);
}
