// The heap blocks a call takes, for the calls that promise to take none: heap_count.cpp
// replaces the global operator new of the test program.
#ifndef COUNTERSINK_TESTS_HEAP_COUNT_H_
#define COUNTERSINK_TESTS_HEAP_COUNT_H_

namespace heap_count {

// Counts the blocks taken on this thread while it lives.
class Counting {
 public:
  Counting();
  ~Counting();
  Counting(const Counting&) = delete;
  Counting& operator=(const Counting&) = delete;
  int blocks() const;
};

}  // namespace heap_count

#endif  // COUNTERSINK_TESTS_HEAP_COUNT_H_
