// A text gathered whole for a caller that takes it at once: vin's prompt for a line source.
#ifndef VALUEIO_SRC_WRITE_GATHERED_DESTINATION_H_
#define VALUEIO_SRC_WRITE_GATHERED_DESTINATION_H_

#include <valueio/valueio.h>

#include <string>
#include <string_view>

namespace valueio {
inline namespace v3 {
namespace detail {

// On the stack, and on the heap only when it is longer than a piece; text() once it is finished.
class gathered_destination final : public exported::destination {
 public:
  gathered_destination() : destination(piece_, sizeof piece_, hand_on) {}
  std::string_view text() const {
    if (longer_.empty()) return {piece_, size_};
    return longer_;
  }

 private:
  static void hand_on(exported::destination& self, step how) {
    auto& gathered = static_cast<gathered_destination&>(self);
    if (how != step::more && gathered.longer_.empty()) return;  // the whole text is in the piece
    gathered.longer_.append(gathered.piece_, gathered.size_);
    gathered.size_ = 0;
  }

  char piece_[exported::kPiece];
  std::string longer_;
};

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_WRITE_GATHERED_DESTINATION_H_
