// Where the library writes and reads: the platform's calls on a C stream, and the characters
// of one source of answers.
#ifndef VALUEIO_SRC_IO_H_
#define VALUEIO_SRC_IO_H_

#include <valueio/valueio.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace valueio {
inline namespace v3 {
namespace detail {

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
#if defined(_MSC_VER) || defined(_UCRT)
  _fwrite_nolock(text, 1, size, file);
#else
  std::fwrite(text, 1, size, file);  // msvcrt has none; the lock is held already, and recursive
#endif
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

// The characters of one source of answers, one at a time: a C stream read under one hold of
// its lock, or a C++ stream through read/vin_streams.cpp.
class Input {
 public:
  // `asked`: the unit text of the question whose answers these are, which names the unit a
  // length or an angle typed in another is converted into.
  explicit Input(std::FILE* file, std::string_view asked = {}) : file_(file), asked_(asked) {
    lock_stream(file_);
  }
  Input(void* stream, int (*get_from)(void*), bool (*failed_to_read)(void*),
        std::string_view asked = {})
      : file_(nullptr), stream_(stream), get_(get_from), failed_(failed_to_read), asked_(asked) {}
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  ~Input() {
    if (file_) unlock_stream(file_);
  }
  // The next character, or EOF at the end of the input or on a read error.
  int get() { return file_ ? get_unlocked(file_) : get_(stream_); }
  // Whether the input failed to read (an EOF from get that is not the end of the input).
  bool failed() const { return file_ ? std::ferror(file_) != 0 : failed_(stream_); }
  std::string_view asked() const { return asked_; }

 private:
  std::FILE* file_;
  // A C stream's input reads none of these.
  void* stream_;
  int (*get_)(void*);
  bool (*failed_)(void*);
  std::string_view asked_;
};

}  // namespace detail
}  // namespace v3
}  // namespace valueio

#endif  // VALUEIO_SRC_IO_H_
