// Where the library writes and reads. A C stream is written directly, within one hold of its
// lock for a whole shown text; a C++ stream through a function that streams.cpp supplies, so
// that a program using only C streams links none of the C++ stream library.
#ifndef VALUEIO_SRC_IO_H_
#define VALUEIO_SRC_IO_H_

#include <valueio/valueio.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <type_traits>

namespace valueio::detail {

// Where the compiler is told what to inline: the writer's set-up and last piece into each entry
// point, and never its slow paths into the code that puts characters, which would then keep
// their registers for every call.
#if defined(__GNUC__)
#define VALUEIO_INLINE [[gnu::always_inline]] inline
#define VALUEIO_NOINLINE [[gnu::noinline]]
#else
#define VALUEIO_INLINE inline
#define VALUEIO_NOINLINE
#endif

// The platform's names for a C stream's lock and its unlocked calls.
#if defined(_WIN32)
inline void lock_stream(std::FILE* file) {
  _lock_file(file);
}
inline void unlock_stream(std::FILE* file) {
  _unlock_file(file);
}
inline int get_unlocked(std::FILE* file) {
  return _getc_nolock(file);
}
inline void write_unlocked(const char* text, std::size_t size, std::FILE* file) {
  std::fwrite(text, 1, size, file);  // the lock is held already, and it is recursive
}
#else
inline void lock_stream(std::FILE* file) {
  flockfile(file);
}
inline void unlock_stream(std::FILE* file) {
  funlockfile(file);
}
inline int get_unlocked(std::FILE* file) {
  return getc_unlocked(file);
}
inline void write_unlocked(const char* text, std::size_t size, std::FILE* file) {
#if defined(__GLIBC__)
  fwrite_unlocked(text, 1, size, file);
#else
  std::fwrite(text, 1, size, file);  // the lock is held already, and it is recursive
#endif
}
#endif

// A C++ output stream, seen from here: the stream and the function that writes to it.
struct StreamSink {
  void* stream;
  void (*write)(void* stream, const char* text, std::size_t size);
  void (*flush)(void* stream);
};

// What one call writes, gathered in a window of memory and handed on in pieces. On a C stream
// or a C++ stream the window is a piece of kSize on the stack: a text that fits one piece goes
// out in one fwrite, which holds the stream's lock throughout; a longer one takes the lock at
// its first piece and keeps it to its last, so that no other thread's text comes between the
// pieces. Into a caller's buffer the window is the buffer itself, and once it is full the rest
// goes through a piece on the stack to the buffer's `more`, or is only counted.
//
// finish() hands on the last piece: it is called on the way out of every call, never from the
// destructor, so that a C++ stream or an iterator that throws lets its exception leave the call
// and no text is left behind in a buffer of the library's.
class Writer {
 public:
  explicit Writer(std::FILE* file) : target_(Target::file), file_(file) {}
  explicit Writer(const StreamSink& sink) : target_(Target::sink), sink_(sink) {}
  explicit Writer(const compiled::Buffer& buffer)
      : target_(Target::buffer), direct_(buffer.capacity > 0), buffer_(buffer) {
    if (direct_) {
      window_ = buffer.data;
      capacity_ = buffer.capacity;
    }
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() {
    if (locked_) unlock_stream(file_);
  }

  void put(char c) {
    if (size_ == capacity_) next_window();
    window_[size_++] = c;
  }
  void put(std::string_view text) {
    if (text.size() > capacity_ - size_) return put_long(text);
    std::copy_n(text.data(), text.size(), window_ + size_);
    size_ += text.size();
  }
  void fill(char c, std::size_t count) {
    while (count > 0) {
      if (size_ == capacity_) next_window();
      const std::size_t n = std::min(count, capacity_ - size_);
      std::fill_n(window_ + size_, n, c);
      size_ += n;
      count -= n;
    }
  }
  // Room for `count` characters, written in place and then kept with commit(count); never null
  // for up to kSize characters, null when a text that long does not fit a piece.
  char* reserve(std::size_t count) {
    if (count > capacity_ - size_) next_window();
    return count <= capacity_ - size_ ? window_ + size_ : nullptr;
  }
  void commit(std::size_t count) { size_ += count; }

  // Hands on the last piece of the text. Nothing more is put.
  void finish() {
    switch (target_) {
      case Target::file:
        return finish_file();
      case Target::sink:
        return finish_sink();
      case Target::buffer:
        return finish_buffer();
    }
  }
  // The same, for a writer known to write to a C stream, a sink or a buffer.
  void finish_file() {
    if (!locked_) {
      if (size_ != 0) std::fwrite(window_, 1, size_, file_);
    } else {
      write_unlocked(window_, size_, file_);
      unlock_stream(file_);
      locked_ = false;
    }
    size_ = 0;
  }
  void finish_sink() {
    if (size_ != 0) sink_.write(sink_.stream, window_, size_);
    size_ = 0;
  }
  void finish_buffer() {
    if (!direct_) return hand_on();
    handed_ += size_;  // written in place already
    size_ = 0;
  }
  // finish(), and makes the stream write out what it holds: before an answer is read, so that
  // the prompt shows and other threads may write while the answer is awaited.
  void release() {
    finish();
    if (target_ == Target::file) {
      std::fflush(file_);
    } else if (target_ == Target::sink) {
      sink_.flush(sink_.stream);
    }
  }
  // The size of the whole text handed on into a buffer, the characters past its capacity too.
  std::size_t size() const { return handed_; }

 private:
  enum class Target : std::uint8_t { file, sink, buffer };

  // The window is full: hands it on, and gathers the rest in a piece of the library's own.
  VALUEIO_NOINLINE void next_window() {
    hand_on();
    window_ = piece_;
    capacity_ = kSize;
    size_ = 0;
  }
  void hand_on() {
    switch (target_) {
      case Target::file:
        if (size_ == 0) return;
        if (!locked_) lock_stream(file_);
        locked_ = true;
        write_unlocked(window_, size_, file_);
        break;
      case Target::sink:
        if (size_ != 0) sink_.write(sink_.stream, window_, size_);
        break;
      case Target::buffer:
        if (direct_) {  // the text is in the caller's buffer already
          buffer_.data += size_;
          buffer_.capacity -= size_;
          direct_ = false;
        } else {
          const std::size_t kept = std::min(size_, buffer_.capacity);
          buffer_.data = std::copy_n(window_, kept, buffer_.data);
          buffer_.capacity -= kept;
          if (size_ > kept && buffer_.more)
            buffer_.more(buffer_.target, window_ + kept, size_ - kept);
        }
        handed_ += size_;
        break;
    }
    size_ = 0;
  }

  VALUEIO_NOINLINE void put_long(std::string_view text) {
    while (!text.empty()) {
      if (size_ == capacity_) next_window();
      const std::size_t n = std::min(text.size(), capacity_ - size_);
      std::copy_n(text.data(), n, window_ + size_);
      size_ += n;
      text.remove_prefix(n);
    }
  }

  static constexpr std::size_t kSize = 512;
  Target target_;
  bool direct_ = false;  // the window is the caller's buffer
  bool locked_ = false;
  union {  // the one of target_
    std::FILE* file_;
    StreamSink sink_;
    compiled::Buffer buffer_;  // what is left of the caller's buffer
  };
  std::size_t handed_ = 0;
  char* window_ = piece_;
  std::size_t capacity_ = kSize;
  std::size_t size_ = 0;
  char piece_[kSize];
};

// Writes one whole text, write(writer), into `to` and hands it on; the size handed on into a
// buffer. Inlined into each entry point, so that the writer's set-up and its last piece are
// those of its one destination.
template <typename To, typename Write>
VALUEIO_INLINE std::size_t write_text(const To& to, Write&& write) {
  Writer writer(to);
  write(writer);
  if constexpr (std::is_same_v<To, std::FILE*>) {
    writer.finish_file();
  } else if constexpr (std::is_same_v<To, StreamSink>) {
    writer.finish_sink();
  } else {
    writer.finish_buffer();
  }
  return writer.size();
}

// The characters of one source of answers, one at a time: a C stream read under one hold of
// its lock, or a C++ stream through streams.cpp.
class Input {
 public:
  explicit Input(std::FILE* file) : file_(file) { lock_stream(file_); }
  Input(void* stream, int (*get_from)(void*), bool (*failed_to_read)(void*))
      : file_(nullptr), stream_(stream), get_(get_from), failed_(failed_to_read) {}
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  ~Input() {
    if (file_) unlock_stream(file_);
  }
  // The next character, or EOF at the end of the input or on a read error.
  int get() { return file_ ? get_unlocked(file_) : get_(stream_); }
  // Whether the input failed to read (an EOF from get that is not the end of the input).
  bool failed() const { return file_ ? std::ferror(file_) != 0 : failed_(stream_); }

 private:
  std::FILE* file_;
  void* stream_ = nullptr;
  int (*get_)(void*) = nullptr;
  bool (*failed_)(void*) = nullptr;
};

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_IO_H_
