// The destination a shown text is written into, and its kinds: a C stream, a C++ stream, a
// caller's char array, any output iterator. Include <valueio/valueio.h>, not this header;
// nothing here is part of the library's contract.
#ifndef VALUEIO_DETAIL_DESTINATION_H_
#define VALUEIO_DETAIL_DESTINATION_H_

#include <valueio/detail/config.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <string>
#include <string_view>

namespace valueio {
inline namespace v3 {
namespace exported {

// Where a shown text goes: a window of memory that the library writes into, and a function
// that hands the window's characters on. The writers reach it only through the members below;
// what the window is and where its characters go is the kind's own (file_destination and the
// others below it, the only code that knows them). The function is called when the window is
// full (step::more: it hands on what the window holds and gives a window with room for at least
// kPiece characters), before an answer is awaited (flush(): what the window holds is handed on
// and written out), and once at the end (finish()). Whoever makes a destination finishes it,
// after the last character is put, and puts nothing after. A destination is a value of its
// maker's, made for one text, so the text is gathered with plain stores and handed on in as
// few pieces as its window allows.
inline constexpr std::size_t kPiece = 512;
class destination {
 public:
  enum class step : std::uint8_t { more, end, flush };
  using hand_on_function = void (*)(destination& self, step how);

  destination(const destination&) = delete;
  destination& operator=(const destination&) = delete;

  // The library's writing: a character, a piece of text, a run of one character, and room for
  // `count` characters written in place and kept with commit(count). reserve never fails for up
  // to kPiece characters; for more it gives null when they do not fit the window.
  void put(char c) {
    if (size_ == capacity_) next_window();
    window_[size_++] = c;
  }
  VALUEIO_ALWAYS_INLINE void put(std::string_view text) {
    if (text.size() > capacity_ - size_) return put_long(text);
    std::char_traits<char>::move(window_ + size_, text.data(), text.size());
    size_ += text.size();
  }
  void fill(char c, std::size_t count) {
    while (count > 0) {
      if (size_ == capacity_) next_window();
      const std::size_t n = count < capacity_ - size_ ? count : capacity_ - size_;
      std::char_traits<char>::assign(window_ + size_, n, c);
      size_ += n;
      count -= n;
    }
  }
  char* reserve(std::size_t count) {
    if (count > capacity_ - size_) next_window();
    return count <= capacity_ - size_ ? window_ + size_ : nullptr;
  }
  void commit(std::size_t count) { size_ += count; }
  // The characters that fit the window as it is, before it is handed on.
  std::size_t room() const { return capacity_ - size_; }
  // What is put so far handed on and written out (a stream flushed), as before an answer is
  // awaited; more may be put after it.
  void flush() { hand_on_(*this, step::flush); }
  // The text's last piece handed on. Nothing more is put.
  void finish() { hand_on_(*this, step::end); }

 protected:
  destination(char* first_window, std::size_t room, hand_on_function hand_on)
      : window_(first_window), capacity_(room), hand_on_(hand_on) {}
  ~destination() = default;

  // The kinds' own: the window, the characters put in it since it was last handed on, its size,
  // and the function that hands it on.
  char* window_;
  std::size_t size_ = 0;
  std::size_t capacity_;
  hand_on_function hand_on_;

 private:
  VALUEIO_NOINLINE void next_window() { hand_on_(*this, step::more); }
  VALUEIO_NOINLINE void put_long(std::string_view text) {
    while (!text.empty()) {
      if (size_ == capacity_) next_window();
      const std::size_t n = text.size() < capacity_ - size_ ? text.size() : capacity_ - size_;
      std::char_traits<char>::move(window_ + size_, text.data(), n);
      size_ += n;
      text.remove_prefix(n);
    }
  }
};

// A C stream: a text that fits one window goes out in one fwrite, which holds the stream's lock
// throughout; a longer one takes the lock at its first piece and keeps it to its last, so that
// no other thread's text comes between the pieces.
class file_destination final : public destination {
 public:
  explicit file_destination(std::FILE* to)
      : destination(piece_, sizeof piece_, hand_on), file_(to) {}

 private:
  VALUEIO_API static void hand_on(destination& self, step how);
  VALUEIO_NOINLINE static void hand_on_rarely(file_destination& to, step how);
  static void hand_on_locked(destination& self, step how);
  std::FILE* file_;
  char piece_[kPiece];
};

// A C++ stream, written in stream_destination.cpp, so that a program of C streams links none
// of the C++ stream library.
class stream_destination final : public destination {
 public:
  explicit stream_destination(std::ostream& to)
      : destination(piece_, sizeof piece_, hand_on), stream_(&to) {}

 private:
  VALUEIO_API static void hand_on(destination& self, step how);
  std::ostream* stream_;
  char piece_[kPiece];
};

// A caller's char array, written in place: its first `room` characters; the rest of the text is
// only counted. With no room it counts the whole text.
class memory_destination final : public destination {
 public:
  memory_destination(char* data, std::size_t room)
      : destination(room > 0 ? data : piece_, room > 0 ? room : sizeof piece_, hand_on),
        rest_(data),
        left_(room) {}
  // The size of the whole text, once it is finished.
  std::size_t total() const { return counted_ + size_; }

 private:
  static void hand_on(destination& self, step how) {
    // The common end, the whole text in the caller's array, keeps no register.
    auto& to = static_cast<memory_destination&>(self);
    if (to.window_ != to.piece_ && how != step::more) return;
    hand_on_piece(to);
  }
  VALUEIO_NOINLINE static void hand_on_piece(memory_destination& to) {
    if (to.window_ != to.piece_) {  // the caller's array is full: the rest comes in pieces now
      to.rest_ += to.size_;
      to.left_ -= to.size_;
      to.window_ = to.piece_;
      to.capacity_ = sizeof to.piece_;
    } else {
      const std::size_t kept = to.size_ < to.left_ ? to.size_ : to.left_;
      std::char_traits<char>::move(to.rest_, to.piece_, kept);
      to.rest_ += kept;
      to.left_ -= kept;
    }
    to.counted_ += to.size_;
    to.size_ = 0;
  }

  char* rest_;               // where the caller's array has room
  std::size_t left_;         // for how many characters
  std::size_t counted_ = 0;  // characters handed on before the window's
  char piece_[kPiece];
};

// Any output iterator of char, and the characters it may still take.
template <typename Out>
class iterator_destination final : public destination {
 public:
  iterator_destination(Out to, std::size_t most)
      : destination(piece_, sizeof piece_, hand_on), out_(to), room_(most) {}
  // Once finished: the iterator past the characters it took, and the size of the whole text.
  Out out() const { return out_; }
  std::size_t total() const { return counted_; }

 private:
  static void hand_on(destination& self, step) {
    auto& to = static_cast<iterator_destination&>(self);
    const std::size_t taken = to.size_ < to.room_ ? to.size_ : to.room_;
    for (std::size_t i = 0; i < taken; ++i) *to.out_++ = to.piece_[i];
    to.room_ -= taken;
    to.counted_ += to.size_;
    to.size_ = 0;
  }

  Out out_;
  std::size_t room_;
  std::size_t counted_ = 0;
  char piece_[kPiece];
};

}  // namespace exported
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_DETAIL_DESTINATION_H_
