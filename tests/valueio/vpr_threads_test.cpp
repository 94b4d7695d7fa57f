// Threads that show values on one C stream: each shown text comes out whole, however long, and
// never with another thread's text inside it.
#include <gtest/gtest.h>
#include <valueio/valueio.h>

#include <cstddef>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>

#include "c_stream.h"

namespace {

TEST(Threads, EachShownTextIsWrittenWhole) {
  constexpr int kLines = 20000;
  const std::string label(200, 'L');
  // Over 600 bytes: longer than the text the library gathers before it writes.
  std::ostringstream long_line;
  valueio::vpr(label, 1e300, "lf\n", long_line);
  ASSERT_GT(long_line.str().size(), 600u);
  const testing_c_stream::TempFile file;
  std::thread long_lines([&] {
    for (int i = 0; i < kLines; ++i) valueio::vpr(label, 1e300, "lf\n", file.get());
  });
  std::thread short_lines([&] {
    for (int i = 0; i < kLines; ++i) valueio::vpr("short", 1.5, "lf\n", file.get());
  });
  long_lines.join();
  short_lines.join();

  std::istringstream written(file.text());
  int longs = 0, shorts = 0, split = 0;
  for (std::string line; std::getline(written, line);) {
    if (line + '\n' == long_line.str()) {
      ++longs;
    } else if (line == "short = 1.5") {
      ++shorts;
    } else {
      ++split;
    }
  }
  EXPECT_EQ(split, 0) << "lines that are neither whole text";
  EXPECT_EQ(longs, kLines);
  EXPECT_EQ(shorts, kLines);
}

// A prompt longer than the text the library gathers before it writes holds the C stream's lock
// from its first window to its last, and then gives it back once: another thread writes next,
// and after it the first. A lock given back twice is not free afterwards: glibc's count of the
// holds goes below zero, and the next thread to take the lock, the other one here, keeps it when
// it ends. So the first asks with ftrylockfile before it writes, and a lock kept fails the test
// where a write would wait for ever; the stream is then left open, as closing it would wait too.
TEST(Threads, APromptLongerThanAWindowGivesTheStreamBack) {
  const std::string label(600, 'L');
  const testing_c_stream::TempFile in("0.25\n");
  std::FILE* const out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  double depth = 0;
  valueio::vin(label, depth, "lf", 0.5, "in", in.get(), out);
  EXPECT_EQ(depth, 0.25);
  std::thread other([out] { valueio::vpr("other", 1.5, "lf\n", out); });
  other.join();
  ASSERT_EQ(ftrylockfile(out), 0) << "the stream's lock is held after the prompt";
  funlockfile(out);
  valueio::vpr("first", 2.5, "lf\n", out);
  std::rewind(out);
  std::string written;
  for (int c; (c = std::getc(out)) != EOF;) written.push_back(static_cast<char>(c));
  std::fclose(out);
  EXPECT_EQ(written, label + " [0.5 in] ? other = 1.5\nfirst = 2.5\n");
}

}  // namespace
