// Where the library writes and reads. A C stream is written directly, within one hold of its
// lock for a whole shown text; a C++ stream through a function that streams.cpp supplies, so
// that a program using only C streams links none of the C++ stream library.
#ifndef VALUEIO_SRC_IO_H_
#define VALUEIO_SRC_IO_H_

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace valueio::detail {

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

// What one call writes, gathered on the stack and handed on in pieces of kSize. On a C stream
// a text that fits one piece goes out in one fwrite, which holds the stream's lock throughout;
// a longer one takes the lock at its first piece and keeps it to its last, so that no other
// thread's text comes between the pieces.
class Writer {
 public:
  explicit Writer(std::FILE* file) : file_(file), sink_{} {}
  explicit Writer(const StreamSink& sink) : file_(nullptr), sink_(sink) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() { end_text(); }

  void put(char c) {
    if (size_ == kSize) flush();
    buffer_[size_++] = c;
  }
  void put(std::string_view text) {
    if (text.size() > kSize - size_) return put_long(text);
    std::copy_n(text.data(), text.size(), buffer_ + size_);
    size_ += text.size();
  }
  void fill(char c, std::size_t count) {
    while (count > 0) {
      if (size_ == kSize) flush();
      const std::size_t n = std::min(count, kSize - size_);
      std::fill_n(buffer_ + size_, n, c);
      size_ += n;
      count -= n;
    }
  }
  // Room for `count` characters, written in place and then kept with commit(count); null
  // when a text that long does not fit the buffer.
  char* reserve(std::size_t count) {
    if (count > kSize - size_) flush();
    return count <= kSize ? buffer_ + size_ : nullptr;
  }
  void commit(std::size_t count) { size_ += count; }

  // Makes the stream write out all that is gathered and lets go of it: before an answer is
  // read, so that other threads may write while the answer is awaited. Nothing more is put.
  void release() {
    end_text();
    if (file_) {
      std::fflush(file_);
      file_ = nullptr;
    } else {
      sink_.flush(sink_.stream);
    }
  }

 private:
  // Hands on a piece that more of the same text will follow.
  void flush() {
    if (size_ == 0) return;
    if (file_) {
      if (!locked_) lock_stream(file_);
      locked_ = true;
      write_unlocked(buffer_, size_, file_);
    } else {
      sink_.write(sink_.stream, buffer_, size_);
    }
    size_ = 0;
  }
  // Hands on the last piece and lets go of the lock.
  void end_text() {
    if (file_ && !locked_) {
      if (size_ != 0) std::fwrite(buffer_, 1, size_, file_);
      size_ = 0;
      return;
    }
    flush();
    if (locked_) unlock_stream(file_);
    locked_ = false;
  }

  void put_long(std::string_view text) {
    while (!text.empty()) {
      if (size_ == kSize) flush();
      const std::size_t n = std::min(text.size(), kSize - size_);
      std::copy_n(text.data(), n, buffer_ + size_);
      size_ += n;
      text.remove_prefix(n);
    }
  }

  static constexpr std::size_t kSize = 512;
  std::FILE* file_;
  StreamSink sink_;
  bool locked_ = false;
  std::size_t size_ = 0;
  char buffer_[kSize];
};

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
