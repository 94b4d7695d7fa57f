// Where the library writes and reads, behind one small face: C streams here, C++ streams in
// streams.cpp, which only a program that uses them links in.
#ifndef VALUEIO_SRC_IO_H_
#define VALUEIO_SRC_IO_H_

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

class Input {
 public:
  virtual ~Input() = default;
  // The next line without its line end; false at end of input with nothing read.
  virtual bool read_line(std::string& line) = 0;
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

class FileInput final : public Input {
 public:
  explicit FileInput(std::FILE* file) : file_(file) {}
  bool read_line(std::string& line) override;

 private:
  std::FILE* file_;
};

}  // namespace valueio::detail

#endif  // VALUEIO_SRC_IO_H_
