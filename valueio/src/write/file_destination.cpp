// A shown text into a C stream.
#include "io.h"

namespace valueio {
inline namespace v3 {
namespace exported {
namespace {

// The rest of a text longer than one window, once the stream's lock is held. The destination
// goes back to hand_on_to_file with the lock let go.
void hand_on_locked(destination& self, destination::step how) {
  auto& to = static_cast<file_destination&>(self);
  const std::size_t size = to.size;
  to.size = 0;
  detail::write_unlocked(to.window, size, to.file);
  if (how == destination::step::more) return;
  detail::unlock_stream(to.file);
  to.hand_on = hand_on_to_file;
  if (how == destination::step::end_and_flush) std::fflush(to.file);
}

// A window that is full, or a text awaiting an answer: out of line, so that the common end of
// a whole text in one window needs no registers kept.
VALUEIO_NOINLINE void hand_on_rarely(file_destination& to, destination::step how) {
  const std::size_t size = to.size;
  to.size = 0;
  if (how == destination::step::more) {
    detail::lock_stream(to.file);
    to.hand_on = hand_on_locked;
    detail::write_unlocked(to.window, size, to.file);
  } else {
    if (size != 0) std::fwrite(to.window, 1, size, to.file);
    std::fflush(to.file);
  }
}

}  // namespace

void hand_on_to_file(destination& self, destination::step how) {
  auto& to = static_cast<file_destination&>(self);
  if (how != destination::step::end) return hand_on_rarely(to, how);
  // The whole text in one window: one fwrite, which holds the lock throughout.
  const std::size_t size = to.size;
  to.size = 0;
  if (size != 0) std::fwrite(to.window, 1, size, to.file);
}

}  // namespace exported
}  // namespace v3
}  // namespace valueio
