// The terminfo reader on entries the tests write, byte by byte, into a directory of their own,
// and on the system's installed entries.
#include "terminfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pty_session.h"

namespace {

constexpr std::uint16_t kLegacy = 0432;
constexpr std::uint16_t kExtendedNumbers = 01036;

void put(std::string& bytes, std::uint32_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xff);
}

// A compiled entry with `booleans` flags, these numbers in the format's width, and no strings.
// The names and three booleans take an odd count of bytes, so that a pad byte comes before the
// numbers; two do not.
std::string compiled(std::uint16_t magic, const std::vector<std::int32_t>& numbers,
                     std::uint16_t booleans = 3, std::string names = "fixture|a test terminal") {
  names += '\0';
  std::string bytes;
  for (std::size_t value : {std::size_t{magic}, names.size(), std::size_t{booleans}, numbers.size(),
                            std::size_t{0}, std::size_t{0}}) {
    put(bytes, static_cast<std::uint32_t>(value), 2);
  }
  bytes += names;
  bytes.append(booleans, '\1');
  if (bytes.size() % 2 != 0) bytes += '\0';
  for (std::int32_t number : numbers) {
    put(bytes, static_cast<std::uint32_t>(number), magic == kLegacy ? 2 : 4);
  }
  return bytes;
}

// The numbers of an 80-column terminal up to `colors`, and pairs after it.
std::vector<std::int32_t> with_colours(std::int32_t colours) {
  std::vector<std::int32_t> numbers(13, -1);
  numbers[0] = 80;
  numbers.push_back(colours);
  numbers.push_back(64);
  return numbers;
}

std::string with_header_value(std::string bytes, std::size_t index, std::uint16_t value) {
  bytes[2 * index] = static_cast<char>(value & 0xff);
  bytes[2 * index + 1] = static_cast<char>(value >> 8);
  return bytes;
}

// A directory of the test's own, removed after it; paths are relative to it.
class Terminfo : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "terminfo-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  void place(const std::string& path, const std::string& bytes) {
    const std::filesystem::path file = root_ + "/" + path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // `text` with each "@" replaced by the directory.
  std::string at(const char* text) const {
    std::string path;
    for (; *text != '\0'; ++text) path += *text == '@' ? root_ : std::string(1, *text);
    return path;
  }

  std::string root_;
};

TEST_F(Terminfo, ReadsColorsFromBothFormats) {
  const std::string eight = compiled(kLegacy, with_colours(8));
  struct Row {
    int line;
    std::string bytes;
    std::optional<int> colours;
  };
  const Row rows[] = {
      {__LINE__, eight, 8},
      {__LINE__, compiled(kLegacy, with_colours(8), 2), 8},  // no pad byte
      {__LINE__, compiled(kLegacy, with_colours(256)), 256},
      {__LINE__, compiled(kExtendedNumbers, with_colours(256)), 256},
      {__LINE__, compiled(kExtendedNumbers, with_colours(16777216), 2), 16777216},
      {__LINE__, compiled(kLegacy, with_colours(-1)), -1},  // absent
      {__LINE__, compiled(kLegacy, with_colours(-2)), -1},  // cancelled
      {__LINE__, compiled(kExtendedNumbers, with_colours(-1)), -1},
      {__LINE__, compiled(kLegacy, std::vector<std::int32_t>(13, 80)), -1},  // too few numbers
      {__LINE__, compiled(kLegacy, {}), -1},
      // Cut short: in the header, in the names, in colors.
      {__LINE__, eight.substr(0, 11), std::nullopt},
      {__LINE__, eight.substr(0, 20), std::nullopt},
      {__LINE__, eight.substr(0, eight.size() - 3), std::nullopt},
      {__LINE__, "", std::nullopt},
      // A header that lies: not an entry's magic, sizes past the file, negative counts.
      {__LINE__, with_header_value(eight, 0, 0x011b), std::nullopt},
      {__LINE__, with_header_value(eight, 1, 30000), std::nullopt},
      {__LINE__, with_header_value(eight, 2, 0xffff), std::nullopt},
      {__LINE__, with_header_value(eight, 3, 0x8000), std::nullopt},
      {__LINE__, with_header_value(eight, 2, 1000), std::nullopt},
      // More names than one read holds.
      {__LINE__, compiled(kLegacy, with_colours(8), 3, std::string(1200, 'n')), std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    place("t/f/fixture", row.bytes);
    EXPECT_EQ(countersink::terminfo_colours("fixture", {.terminfo = at("@/t").c_str()}),
              row.colours);
  }
}

TEST_F(Terminfo, SearchesTheEnvironmentsDirectoriesInOrder) {
  struct Row {
    int line;
    std::vector<std::pair<const char*, std::int32_t>> entries;  // path, colours
    const char* terminfo;
    const char* home;
    const char* terminfo_dirs;
    std::optional<int> colours;
  };
  const char* kAll = "@/d1:@/d2";
  const Row rows[] = {
      {__LINE__, {{"t/f/fixture", 8}, {"h/.terminfo/f/fixture", 16}}, "@/t", "@/h", kAll, 8},
      {__LINE__, {{"h/.terminfo/f/fixture", 16}, {"d1/f/fixture", 32}}, "@/t", "@/h", kAll, 16},
      {__LINE__, {{"d1/f/fixture", 32}, {"d2/f/fixture", 64}}, "@/t", "@/h", kAll, 32},
      {__LINE__, {{"d2/f/fixture", 64}}, "@/t", "@/h", kAll, 64},
      {__LINE__, {{"d2/f/fixture", 64}}, nullptr, nullptr, "@/d1::@/d2", 64},
      // The entry found first decides, with colours or without.
      {__LINE__, {{"t/f/fixture", -1}, {"h/.terminfo/f/fixture", 256}}, "@/t", "@/h", kAll, -1},
      // The first character's code in hex, where its letter is not found first.
      {__LINE__, {{"t/66/fixture", 8}}, "@/t", nullptr, nullptr, 8},
      {__LINE__, {{"t/f/fixture", 8}, {"t/66/fixture", 16}}, "@/t", nullptr, nullptr, 8},
      {__LINE__, {}, "@/t", "@/h", kAll, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    std::filesystem::remove_all(root_);
    for (const auto& [path, colours] : row.entries) {
      place(path, compiled(kLegacy, with_colours(colours)));
    }
    const std::string terminfo = row.terminfo ? at(row.terminfo) : "";
    const std::string home = row.home ? at(row.home) : "";
    const std::string dirs = row.terminfo_dirs ? at(row.terminfo_dirs) : "";
    const countersink::TerminfoPlaces places{row.terminfo ? terminfo.c_str() : nullptr,
                                             row.home ? home.c_str() : nullptr,
                                             row.terminfo_dirs ? dirs.c_str() : nullptr};
    EXPECT_EQ(countersink::terminfo_colours("fixture", places), row.colours);
  }
}

TEST_F(Terminfo, PassesOverAFileThatIsNoEntry) {
  place("t/f/fixture", compiled(kLegacy, with_colours(8)).substr(0, 20));
  place("h/.terminfo/f/fixture", compiled(kLegacy, with_colours(16)));
  EXPECT_EQ(countersink::terminfo_colours(
                "fixture", {.terminfo = at("@/t").c_str(), .home = at("@/h").c_str()}),
            16);
}

// Only /usr/share/terminfo has xterm-direct, from the fuller set of entries.
TEST_F(Terminfo, AnEmptyDirectoryInTerminfoDirsIsTheSystems) {
  if (!std::filesystem::exists("/usr/share/terminfo/x/xterm-direct")) {
    GTEST_SKIP() << "no /usr/share/terminfo/x/xterm-direct";
  }
  place("d/x/xterm-direct", compiled(kLegacy, with_colours(8)));
  struct Row {
    int line;
    const char* terminfo_dirs;
    int colours;
  };
  const Row rows[] = {
      {__LINE__, ":@/d", 16777216},
      {__LINE__, "@/e::@/d", 16777216},
      {__LINE__, "@/d:", 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    EXPECT_EQ(countersink::terminfo_colours("xterm-direct",
                                            {.terminfo_dirs = at(row.terminfo_dirs).c_str()}),
              row.colours);
  }
}

TEST_F(Terminfo, ATermThatLeavesTheDirectoryHasNoEntry) {
  const std::string longest(255, 'a');
  struct Row {
    int line;
    std::string term;
    std::string path;  // where the entry that the term would reach is
    std::optional<int> colours;
  };
  const Row rows[] = {
      {__LINE__, "../fixture", "fixture", std::nullopt},  // t/./../fixture
      {__LINE__, "/fixture", "t/fixture", std::nullopt},  // t///fixture
      {__LINE__, longest, "t/a/" + longest, 8},           // as long as a file name can be
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    place(row.path, compiled(kLegacy, with_colours(8)));
    place("t/f/other", "");  // so that t/ is there to leave
    EXPECT_EQ(countersink::terminfo_colours(row.term.c_str(), {.terminfo = at("@/t").c_str()}),
              row.colours);
  }
}

// What a terminfo path may hold that is not a file: each made at `path`, true where it was.
bool make_fifo(const std::string& path) {
  return mkfifo(path.c_str(), 0600) == 0;
}
// The terminal the program runs on, which a read would take the keys typed at.
bool make_terminal(const std::string& path) {
  std::error_code error;
  std::filesystem::create_symlink("/dev/tty", path, error);
  return !error;
}
bool make_socket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int socket_fd = socket(AF_UNIX, SOCK_STREAM, 0);
  const bool made =
      socket_fd >= 0 && bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (socket_fd >= 0) close(socket_fd);
  return made;
}

// A FIFO, a terminal or a socket where an entry's file would be, at each place the environment
// names and under both spellings of the entry's folder, is no entry: on a real terminal the
// program neither waits at it nor reads from it the keys typed ahead, which are the answers,
// and the terminal's mode is as before.
TEST_F(Terminfo, WhatIsNoFileIsNoEntryOnATerminal) {
  using namespace std::chrono_literals;
  struct Kind {
    const char* name;
    bool (*make)(const std::string& path);
  };
  const Kind kinds[] = {{"FIFO", make_fifo}, {"terminal", make_terminal}, {"socket", make_socket}};
  // The places, as TERMINFO=@/t HOME=@/h TERMINFO_DIRS=@/d1:@/d2 name them.
  const char* const places[] = {"@/t", "@/h/.terminfo", "@/d1", "@/d2"};
  for (const Kind& kind : kinds) {
    for (const char* place : places) {
      for (const char* folder : {"f", "66"}) {
        const std::string path = at(place) + "/" + folder + "/fixture";
        SCOPED_TRACE(testing::Message() << "a " << kind.name << " at " << path);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(at(place) + "/" + folder);
        ASSERT_TRUE(kind.make(path));
        pty_session::PtySession session("fixture", nullptr, {COUNTERSINK_PATH},
                                        {.env = {"TERMINFO=" + at("@/t"), "HOME=" + at("@/h"),
                                                 "TERMINFO_DIRS=" + at("@/d1:@/d2")}});
        session.type("90\n0.25\n\n");  // before the program can look for its entry
        // Within 100 ms: a guard against a wait, not a measure of speed.
        EXPECT_TRUE(session.has_shown(pty_session::kAngle, 100ms)) << session.output();
        EXPECT_EQ(session.finish(), 0);
        EXPECT_TRUE(session.output().ends_with(
            pty_session::kCountersink +
            "\r\n\r\nDepth from initial contact with drilled hole = 0.1750 in"
            "\r\nDepth from surface of work = 0.3000 in\r\n"))
            << session.output();
        EXPECT_EQ(session.mode(), session.mode_before());
      }
    }
  }
}

// The system's own entries, where they are installed.
TEST(TerminfoEntries, ColourTerminalsAndMonochromeOnes) {
  struct Row {
    int line;
    const char* term;
    bool colour;
  };
  const Row rows[] = {
      {__LINE__, "xterm", true},  {__LINE__, "xterm-256color", true},
      {__LINE__, "linux", true},  {__LINE__, "screen", true},
      {__LINE__, "tmux", true},   {__LINE__, "xterm-direct", true},
      {__LINE__, "vt100", false}, {__LINE__, "xterm-mono", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line << " " << row.term);
    bool installed = false;
    for (const char* directory : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
      installed = installed || std::filesystem::exists(std::string(directory) + "/" + row.term[0] +
                                                       "/" + row.term);
    }
    if (!installed) {
      std::cout << "no entry for " << row.term << " installed: not checked\n";
      continue;
    }
    const std::optional<int> colours = countersink::terminfo_colours(row.term, {});
    ASSERT_TRUE(colours.has_value());
    EXPECT_EQ(*colours >= 8, row.colour) << *colours << " colours";
  }
}

}  // namespace
