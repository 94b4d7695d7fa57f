// Where the library writes and reads, behind one small face: C streams here, C++ streams in
// streams.cpp, which only a program that uses them links in.
#ifndef VALUEIO_SRC_IO_H_
#define VALUEIO_SRC_IO_H_

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace valueio::detail {

class Output {
 public:
  virtual ~Output() = default;
  virtual void write(std::string_view text) = 0;
  virtual void flush() = 0;
};

// The characters of one source of answers, one at a time.
class Input {
 public:
  virtual ~Input() = default;
  // The next character, or EOF at the end of the input or on a read error.
  virtual int get() = 0;
  // Whether the input failed to read (an EOF from get that is not the end of the input).
  virtual bool failed() const = 0;
};

class FileOutput final : public Output {
 public:
  explicit FileOutput(std::FILE* file) : file_(file) {}
  void write(std::string_view text) override {
    if (!text.empty())
      std::fwrite(text.data(), 1, text.size(), file_);  // an empty view may be null
  }
  void flush() override { std::fflush(file_); }

 private:
  std::FILE* file_;
};

// Holds the stream's lock while an answer is read, so that each character is taken without
// locking again.
class FileInput final : public Input {
 public:
  explicit FileInput(std::FILE* file) : file_(file) { lock(); }
  FileInput(const FileInput&) = delete;
  FileInput& operator=(const FileInput&) = delete;
  ~FileInput() override { unlock(); }
#if defined(_WIN32)
  int get() override {
    return _getc_nolock(file_);
  }
  void lock() {
    _lock_file(file_);
  }
  void unlock() {
    _unlock_file(file_);
  }
#else
  int get() override {
    return getc_unlocked(file_);
  }
  void lock() {
    flockfile(file_);
  }
  void unlock() {
    funlockfile(file_);
  }
#endif
  bool failed() const override {
    return std::ferror(file_) != 0;
  }

 private:
  std::FILE* file_;
};

// What one call writes, gathered on the stack and handed to the output in one piece (in pieces
// of kSize only for a text longer than that).
class Writer {
 public:
  explicit Writer(Output& out) : out_(out) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() { flush(); }

  void put(char c) {
    if (size_ == kSize) flush();
    buffer_[size_++] = c;
  }
  void put(std::string_view text) {
    if (text.size() > kSize - size_) {
      flush();
      if (text.size() >= kSize) return out_.write(text);
    }
    text.copy(buffer_ + size_, text.size());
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
  void flush() {
    if (size_ == 0) return;
    out_.write(std::string_view(buffer_, size_));
    size_ = 0;
  }

 private:
  static constexpr std::size_t kSize = 512;
  Output& out_;
  std::size_t size_ = 0;
  char buffer_[kSize];
};

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_IO_H_
