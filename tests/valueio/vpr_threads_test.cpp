// Threads that show values on one C stream: each shown text comes out whole, however long, and
// never with another thread's text inside it.
#include <gtest/gtest.h>
#include <valueio/valueio.h>

#include <cstddef>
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

}  // namespace
