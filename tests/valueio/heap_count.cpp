/*
 * A Counting switches a per-thread tally on and off, and the replaced operator new advances it.
 */
#include "heap_count.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool counting = false;
thread_local int taken = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++taken;
  // malloc(0) may return null, which would read as exhaustion.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace heap_count {

Counting::Counting() {
  // Counting objects on one thread share this tally, so a nested one restarts it.
  taken = 0;
  counting = true;
}
Counting::~Counting() {
  counting = false;
}
int Counting::blocks() const {
  return taken;
}

}  // namespace heap_count
