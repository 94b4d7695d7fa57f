// A C stream for tests: what a call writes to one, and one that holds prepared input.
#ifndef COUNTERSINK_TESTS_C_STREAM_H_
#define COUNTERSINK_TESTS_C_STREAM_H_

#include <cstdio>
#include <string>

namespace testing_c_stream {

// A temporary file, closed when it goes out of scope.
class TempFile {
 public:
  explicit TempFile(const std::string& content = "") : file_(std::tmpfile()) {
    std::fwrite(content.data(), 1, content.size(), file_);
    std::rewind(file_);
  }
  ~TempFile() { std::fclose(file_); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  std::FILE* get() const { return file_; }
  // Everything written so far, read from the start.
  std::string text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string all;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file_)) > 0;) all.append(chunk, n);
    return all;
  }
  // What is left to read from the current position.
  std::string rest() const {
    std::string left;
    for (int c; (c = std::getc(file_)) != EOF;) left.push_back(static_cast<char>(c));
    return left;
  }

 private:
  std::FILE* file_;
};

}  // namespace testing_c_stream

#endif  // COUNTERSINK_TESTS_C_STREAM_H_
