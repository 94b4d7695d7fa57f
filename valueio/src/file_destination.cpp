// A shown text into a C stream.
#include "io.h"

namespace valueio::compiled {

void hand_on_to_file(destination& self, destination::step how) {
  auto& to = static_cast<file_destination&>(self);
  if (how == destination::step::more) {
    // A text longer than one window: the lock is held from its first piece to its last.
    if (!to.locked) detail::lock_stream(to.file);
    to.locked = true;
    detail::write_unlocked(to.window, to.size, to.file);
  } else if (!to.locked) {
    if (to.size != 0) std::fwrite(to.window, 1, to.size, to.file);
  } else {
    detail::write_unlocked(to.window, to.size, to.file);
    detail::unlock_stream(to.file);
    to.locked = false;
  }
  to.size = 0;
  if (how == destination::step::end_and_flush) std::fflush(to.file);
}

}  // namespace valueio::compiled
