// How much of a random sweep a build runs: all of it, or one COUNTERSINK_SWEEP_DIVISOR-th where
// the tests run many times slower, under an emulator.
#ifndef COUNTERSINK_TESTS_SWEEP_H_
#define COUNTERSINK_TESTS_SWEEP_H_

#ifndef COUNTERSINK_SWEEP_DIVISOR
#define COUNTERSINK_SWEEP_DIVISOR 1
#endif

namespace sweep {

constexpr int count(int full) {
  return full / COUNTERSINK_SWEEP_DIVISOR;
}

}  // namespace sweep

#endif  // COUNTERSINK_TESTS_SWEEP_H_
