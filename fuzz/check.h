// A fuzz target's own findings: a broken promise stops the run like a crash does.
#ifndef COUNTERSINK_FUZZ_CHECK_H_
#define COUNTERSINK_FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void require(bool kept, const char* promise) {
  if (kept) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

}  // namespace fuzz

#endif  // COUNTERSINK_FUZZ_CHECK_H_
