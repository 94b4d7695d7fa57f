// The calculator as a user runs it: prepared standard input in, exact output and status out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
  std::string out;
  std::string err;
  int status;
};

std::string drain(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  close(fd);
  return text;
}

// The program's command line: COUNTERSINK_LAUNCHER, when set, goes before it (a memory checker).
std::vector<std::string> command() {
  std::vector<std::string> words;
  if (const char* launcher = std::getenv("COUNTERSINK_LAUNCHER")) {
    std::istringstream split(launcher);
    for (std::string word; split >> word;) words.push_back(word);
  }
  const char* program = std::getenv("COUNTERSINK_PROGRAM");  // another build, under the launcher
  words.emplace_back(program ? program : COUNTERSINK_PATH);
  return words;
}

// What a program whose line ends are CR LF (a Windows one, in text mode) wrote, with LF alone.
std::string with_line_feeds(std::string text) {
  if (!std::getenv("COUNTERSINK_TEXT_MODE")) return text;
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) plain += text[i];
  }
  return plain;
}

// kFull: a device that takes no byte (/dev/full).
enum class Output { kPipe, kClosed, kFull };
// kFailing gives the input's lines and then a read error: a socket whose peer went away with
// data of its own unread.
enum class Input { kPipe, kDirectory, kClosed, kFailing };

struct Setting {
  Output output = Output::kPipe;
  Input input = Input::kPipe;
  rlim_t memory = RLIM_INFINITY;  // the program's address space, in bytes
};

// Runs the program with `input` as its standard input, fed by a writer process so that inputs
// of any size pass while the output is read.
Outcome run(const std::string& input, Setting setting = {}) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) ADD_FAILURE() << "pipe";
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    if (setting.output == Output::kClosed) close(1);
    if (setting.output == Output::kFull) dup2(open("/dev/full", O_WRONLY), 1);
    if (setting.input == Input::kClosed) close(0);
    if (setting.input == Input::kDirectory) dup2(open("/", O_RDONLY | O_DIRECTORY), 0);
    if (setting.input == Input::kFailing) {
      int pair[2];
      if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0 ||
          write(pair[1], input.data(), input.size()) != static_cast<ssize_t>(input.size()) ||
          write(pair[0], "?", 1) != 1) {
        _exit(126);
      }
      close(pair[1]);
      dup2(pair[0], 0);
      close(pair[0]);
    }
    const rlimit memory{setting.memory, setting.memory};
    setrlimit(RLIMIT_AS, &memory);
    std::vector<std::string> words = command();
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  const pid_t writer = fork();
  if (writer == 0) {
    close(out[0]);
    close(err[0]);
    std::size_t done = setting.input == Input::kPipe ? 0 : input.size();
    while (done < input.size()) {
      const ssize_t n = write(in[1], input.data() + done, input.size() - done);
      if (n <= 0) break;  // the program stopped reading
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(in[1]);
  Outcome result;
  result.out = with_line_feeds(drain(out[0]));
  result.err = with_line_feeds(drain(err[0]));
  int status = 0;
  waitpid(writer, nullptr, 0);
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

const std::string kTitle = "COUNTERSINK COMPUTATIONS\n\n";
const std::string kAngle = "Included angle of countersink [60 deg] ? ";
const std::string kDiameters =
    "Drilled hole diameter [0.5 in] ? Desired countersink diameter [0.6 in] ? ";
const std::string kRefusal = "Whoops, csk diameter smaller than drilled hole diameter\n";

std::string depths(const std::string& contact, const std::string& surface) {
  return "\nDepth from initial contact with drilled hole = " + contact +
         " in\nDepth from surface of work = " + surface + " in";
}

struct DialogueRow {
  int line;
  std::string input;
  std::string out;
};

TEST(Program, ComputesBothDepths) {
  const DialogueRow rows[] = {
      {__LINE__, "\n\n\n", kTitle + kAngle + kDiameters + depths("0.0866", "0.5196")},
      {__LINE__, "82\n0.5\n0.6\n", kTitle + kAngle + kDiameters + depths("0.0575", "0.3451")},
      {__LINE__, "90\n0.25\n0.5\n", kTitle + kAngle + kDiameters + depths("0.1250", "0.2500")},
      {__LINE__, "100\n0.201\n0.375\n", kTitle + kAngle + kDiameters + depths("0.0730", "0.1573")},
      // The degree factor puts 180 just past a right angle: a huge negative tangent.
      {__LINE__, "180\n\n\n", kTitle + kAngle + kDiameters + depths("-0.0000", "-0.0000")},
      {__LINE__, "270\n\n\n", kTitle + kAngle + kDiameters + depths("-0.0500", "-0.3000")},
      // Unreadable answers and end of input take the defaults.
      {__LINE__, "sixty\nhalf\n?\n", kTitle + kAngle + kDiameters + depths("0.0866", "0.5196")},
      {__LINE__, "", kTitle + kAngle + kDiameters + depths("0.0866", "0.5196")},
      {__LINE__, "82", kTitle + kAngle + kDiameters + depths("0.0575", "0.3451")},
      {__LINE__, "60\n0.5\n1e999\n", kTitle + kAngle + kDiameters + depths("inf", "inf")},
      // Inch sizes as fractions: a countersink of 5/8 is 0.3125 / tan(41 deg) deep from the
      // surface; "5/0" is no fraction, and reads as 5.
      {__LINE__, "82\n.5\n5/8\n", kTitle + kAngle + kDiameters + depths("0.0719", "0.3595")},
      {__LINE__, "82\n.5\n1-1/4\n", kTitle + kAngle + kDiameters + depths("0.4314", "0.7190")},
      {__LINE__, "82\n1/2\n5/0\n", kTitle + kAngle + kDiameters + depths("2.5883", "2.8759")},
      // A length in the unit typed, in inches; the angle in degrees, typed so or not.
      {__LINE__, "82\n12mm\n20mm\n", kTitle + kAngle + kDiameters + depths("0.1812", "0.4529")},
      {__LINE__, "60\n16 mm\n20 MM\n", kTitle + kAngle + kDiameters + depths("0.1364", "0.6819")},
      {__LINE__, "82\n12.7mm\n0.025 m\n",
       kTitle + kAngle + kDiameters + depths("0.2785", "0.5661")},
      {__LINE__, "90\xc2\xb0\n1/2in\n5/8\"\n",
       kTitle + kAngle + kDiameters + depths("0.0625", "0.3125")},
      {__LINE__, "82 deg\n0.5 mm/s\n0.6\n",
       kTitle + kAngle + kDiameters + depths("0.0575", "0.3451")},
      // A decimal comma.
      {__LINE__, "82\n0.5\n1,5\n", kTitle + kAngle + kDiameters + depths("0.5752", "0.8628")},
      {__LINE__, "82\n0.5\n12,75\n", kTitle + kAngle + kDiameters + depths("7.0460", "7.3336")},
      {__LINE__, "\n0,5\n1\n", kTitle + kAngle + kDiameters + depths("0.4330", "0.8660")},
      {__LINE__, "82\n0,5\n0,6\n", kTitle + kAngle + kDiameters + depths("0.0575", "0.3451")},
      // Thousands are not separated.
      {__LINE__, "\n0\n2000000\n",
       kTitle + kAngle + kDiameters + depths("1732050.8076", "1732050.8076")},
  };
  for (const DialogueRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    const Outcome result = run(row.input);
    EXPECT_EQ(result.out, row.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
  }
}

TEST(Program, RefusesACountersinkNotLargerThanTheHole) {
  const DialogueRow rows[] = {
      // Equal diameters are refused; both questions come back with their fixed defaults.
      {__LINE__, "\n0.5\n0.5\n\n\n",
       kTitle + kAngle + kDiameters + kRefusal + kDiameters + depths("0.0866", "0.5196")},
      {__LINE__, "\n0.75\n\n\n\n",
       kTitle + kAngle + kDiameters + kRefusal + kDiameters + depths("0.0866", "0.5196")},
      // The angle is asked once and its tangent kept.
      {__LINE__, "90\n1\n1\n2\n1\n0.25\n0.5\n",
       kTitle + kAngle + kDiameters + kRefusal + kDiameters + kRefusal + kDiameters +
           depths("0.1250", "0.2500")},
      {__LINE__, "\nnan\n\n",
       kTitle + kAngle + kDiameters + kRefusal + kDiameters + depths("0.0866", "0.5196")},
  };
  for (const DialogueRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    const Outcome result = run(row.input);
    EXPECT_EQ(result.out, row.out);
    EXPECT_EQ(result.status, 0);
  }
}

TEST(Program, ReportsAnAngleWithNoDepth) {
  struct Row {
    int line;
    std::string input;
    std::string err;
  };
  const Row rows[] = {
      {__LINE__, "0\n\n\n", "countersink: no depth exists for an included angle of 0 deg\n"},
      {__LINE__, "-0\n\n\n", "countersink: no depth exists for an included angle of -0 deg\n"},
      {__LINE__, "1e999\n\n\n", "countersink: no depth exists for an included angle of inf deg\n"},
      {__LINE__, "inf\n", "countersink: no depth exists for an included angle of inf deg\n"},
      {__LINE__, "nan\n", "countersink: no depth exists for an included angle of nan deg\n"},
      {__LINE__, "1e-320\n",
       "countersink: the depths are beyond the range of numbers for an included angle of "
       "9.99989e-321 deg\n"},
      {__LINE__, "\n-1e308\n1e308\n",
       "countersink: the depths are beyond the range of numbers for an included angle of 60 deg\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    const Outcome result = run(row.input);
    EXPECT_EQ(result.out, kTitle + kAngle + kDiameters);
    EXPECT_EQ(result.err, row.err);
    EXPECT_EQ(result.status, 1);
  }
}

// Whatever a user or a script hands it, the program answers, ends, and keeps each line to its
// own question.
TEST(Program, BadInput) {
  struct Row {
    int line;
    std::string input;
    std::string out;
    std::string err;
    int status;
  };
  const std::string no_depth = "countersink: no depth exists for an included angle of ";
  const std::string asked = kTitle + kAngle + kDiameters;
  const std::string defaults = asked + depths("0.0866", "0.5196");
  const Row rows[] = {
      // End of input at each of the three questions.
      {__LINE__, "", defaults, "", 0},
      {__LINE__, "82\n", asked + depths("0.0575", "0.3451"), "", 0},
      {__LINE__, "82\n0.5\n", asked + depths("0.0575", "0.3451"), "", 0},
      {__LINE__, "82\n0.75\n", asked + kRefusal + kDiameters + depths("0.0575", "0.3451"), "", 0},
      {__LINE__,
       std::string("8\0"
                   "2\n\n\n",
                   6),
       asked + depths("0.7150", "4.2902"), "", 0},
      {__LINE__, std::string(100000, 'x') + "\n0.25\n0.5\n", asked + depths("0.2165", "0.4330"), "",
       0},
      {__LINE__, std::string(100000, ' ') + "82\n", asked + depths("0.0575", "0.3451"), "", 0},
      {__LINE__, "82\r\n0.5\r\n0.6\r\n", asked + depths("0.0575", "0.3451"), "", 0},
      {__LINE__, "\xff\xfe\x80\n\xc3\n\n", defaults, "", 0},
      {__LINE__, "nan\n\n\n", asked, no_depth + "nan deg\n", 1},
      {__LINE__, "-nan\n\n\n", asked, no_depth + "-nan deg\n", 1},
      {__LINE__, "inf\n\n\n", asked, no_depth + "inf deg\n", 1},
      {__LINE__, "-inf\n\n\n", asked, no_depth + "-inf deg\n", 1},
      {__LINE__, "-0\n\n\n", asked, no_depth + "-0 deg\n", 1},
      {__LINE__, "1e999\n\n\n", asked, no_depth + "inf deg\n", 1},
      {__LINE__, "1e-999\n\n\n", asked, no_depth + "0 deg\n", 1},
      {__LINE__, "0x1p3\n\n\n", asked + depths("0.7150", "4.2902"), "", 0},
      {__LINE__, "+82\n\n\n", asked + depths("0.0575", "0.3451"), "", 0},
      {__LINE__, "1,5\n\n\n", asked + depths("3.8195", "22.9170"), "", 0},  // a decimal comma
      {__LINE__, "   \n \t \n  \n", defaults, "", 0},
      {__LINE__, "\n0.5\n-inf\n\n\n", asked + kRefusal + kDiameters + depths("0.0866", "0.5196"),
       "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    const Outcome result = run(row.input);
    EXPECT_EQ(result.out, row.out);
    EXPECT_EQ(result.err, row.err);
    EXPECT_EQ(result.status, row.status);
  }
}

TEST(Program, AClosedStandardOutputIsAnError) {
  const Outcome result = run("\n\n\n", {.output = Output::kClosed});
  EXPECT_EQ(result.err, "countersink: cannot write to standard output\n");
  EXPECT_EQ(result.status, 2);
}

const std::string kReadFailed = "countersink: cannot read standard input: ";
const std::string kWriteFailed = "countersink: cannot write to standard output\n";

// The words of glibc's strerror: a Windows C library has its own.
bool glibc_words() {
  return !std::getenv("COUNTERSINK_TEXT_MODE");
}

// A read error is not the end of the input: one line on standard error (with the platform's
// words for the error) and status 3, not the default depths.
TEST(Program, AnUnreadableStandardInputIsAnError) {
  struct Row {
    int line;
    Input input;
    std::string answers;  // the lines read before the error
    std::string out;
    std::string error;  // the error's words
  };
  const Row rows[] = {
      {__LINE__, Input::kDirectory, "", kTitle + kAngle, "Is a directory"},
      {__LINE__, Input::kClosed, "", kTitle + kAngle, "Bad file descriptor"},
      {__LINE__, Input::kFailing, "82\n", kTitle + kAngle + "Drilled hole diameter [0.5 in] ? ",
       "Connection reset by peer"},
      {__LINE__, Input::kFailing, "82\n0.5\n", kTitle + kAngle + kDiameters,
       "Connection reset by peer"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    const Outcome result = run(row.answers, {.input = row.input});
    EXPECT_EQ(result.out, row.out);
    if (glibc_words()) {
      EXPECT_EQ(result.err, kReadFailed + row.error + "\n");
    } else {
      EXPECT_TRUE(result.err.starts_with(kReadFailed)) << result.err;
      EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    }
    EXPECT_EQ(result.status, 3);
  }
}

// When two failures come in one run, each says so on standard error, and the status is that of
// the first: here the output's, as the title and the first question are written before any
// answer is read.
TEST(Program, TheFirstFailuresStatusStands) {
  struct Row {
    int line;
    Input input;
    std::string answers;
    std::string err;
  };
  const Row rows[] = {
      {__LINE__, Input::kPipe, "\n\n\n", kWriteFailed},
      {__LINE__, Input::kDirectory, "", kReadFailed + "Is a directory\n" + kWriteFailed},
      {__LINE__, Input::kPipe, "0\n\n\n",
       "countersink: no depth exists for an included angle of 0 deg\n" + kWriteFailed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    const Outcome result = run(row.answers, {.output = Output::kFull, .input = row.input});
    if (glibc_words()) {
      EXPECT_EQ(result.err, row.err);
    } else {
      EXPECT_TRUE(result.err.ends_with(kWriteFailed)) << result.err;
    }
    EXPECT_EQ(result.status, 2);
  }
}

// An answer line is read in bounded memory: one far longer than the program's whole address
// space still gives the value the whole line gives.
TEST(Program, ALongAnswerLineTakesBoundedMemory) {
#if COUNTERSINK_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#else
  if (std::getenv("COUNTERSINK_LAUNCHER")) GTEST_SKIP() << "a memory checker needs more room";
  constexpr rlim_t kAddressSpace = 48 << 20;
  const std::string digits = "82." + std::string(64 << 20, '0') + "1";
  const Outcome result = run(digits + "\n\n\n", {.memory = kAddressSpace});
  EXPECT_EQ(result.out, kTitle + kAngle + kDiameters + depths("0.0575", "0.3451"));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
#endif
}

}  // namespace
