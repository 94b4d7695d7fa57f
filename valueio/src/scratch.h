// A number's text while it is made: on the stack, on the heap only for a size that no
// ordinary text reaches (a width or precision in the thousands).
#ifndef VALUEIO_SRC_SCRATCH_H_
#define VALUEIO_SRC_SCRATCH_H_

#include <cstddef>
#include <memory>
#include <string_view>

namespace valueio::detail {

class Scratch {
 public:
  explicit Scratch(std::size_t capacity)
      : heap_(capacity > kInline ? new char[capacity] : nullptr),
        data_(heap_ ? heap_.get() : inline_) {}
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  char* data() { return data_; }
  std::string_view view(std::size_t size) const { return {data_, size}; }

 private:
  static constexpr std::size_t kInline = 400;
  char inline_[kInline];
  std::unique_ptr<char[]> heap_;
  char* data_;
};

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_SCRATCH_H_
