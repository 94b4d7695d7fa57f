// A shown text into a C stream.
#include "io.h"

namespace valueio {
inline namespace v3 {
namespace exported {

// The rest of a text longer than one window, once the stream's lock is held. The destination
// goes back to hand_on with the lock let go.
void file_destination::hand_on_locked(destination& self, step how) {
  auto& to = static_cast<file_destination&>(self);
  const std::size_t size = to.size_;
  to.size_ = 0;
  detail::write_unlocked(to.window_, size, to.file_);
  if (how == step::more) return;
  detail::unlock_stream(to.file_);
  to.hand_on_ = hand_on;
  if (how == step::flush) std::fflush(to.file_);
}

// A window that is full, or a text awaiting an answer: out of line, so that the common end of
// a whole text in one window needs no registers kept.
void file_destination::hand_on_rarely(file_destination& to, step how) {
  const std::size_t size = to.size_;
  to.size_ = 0;
  if (how == step::more) {
    detail::lock_stream(to.file_);
    to.hand_on_ = hand_on_locked;
    detail::write_unlocked(to.window_, size, to.file_);
  } else {
    if (size != 0) std::fwrite(to.window_, 1, size, to.file_);
    std::fflush(to.file_);
  }
}

void file_destination::hand_on(destination& self, step how) {
  auto& to = static_cast<file_destination&>(self);
  if (how != step::end) return hand_on_rarely(to, how);
  // The whole text in one window: one fwrite, which holds the lock throughout.
  const std::size_t size = to.size_;
  to.size_ = 0;
  if (size != 0) std::fwrite(to.window_, 1, size, to.file_);
}

}  // namespace exported
}  // namespace v3
}  // namespace valueio
