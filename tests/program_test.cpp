// The calculator as a user runs it: prepared standard input in, exact output and status out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

// The status is the exit code, or 128 plus the signal number when a signal ended the program.
struct Outcome {
  std::string out;
  std::string err;
  int status;
};

// Reads until read() gives 0 or fails, then closes fd. End of file comes only once no process
// holds the pipe's write end, so the caller must close its own copy first or this blocks for good.
std::string drain(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  close(fd);
  return text;
}

// Runs the program with `input` as its standard input. The input is written whole before any
// output is read, which the pipe's capacity allows for these small inputs.
Outcome run(const std::string& input) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) ADD_FAILURE() << "pipe";
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // The child drops the original pipe ends once they are copied to 0, 1 and 2. If it kept in[1],
    // it would itself hold its input open and never see the end of it.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    // execl returns only when it fails, and the test then sees status 127.
    execl(COUNTERSINK_PATH, "countersink", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (write(in[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    ADD_FAILURE() << "short write";
  }
  // Closing the pipe gives the program its end of input. The rows with fewer answers than
  // questions depend on it.
  close(in[1]);
  Outcome result;
  // Standard output is read to its end before standard error, so the error text has to fit in its
  // pipe: a child blocked on a full one would not exit and close its output.
  result.out = drain(out[0]);
  result.err = drain(err[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A program killed by signal 11, for example, gives 139, which none of the expected statuses
  // match.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

const std::string kTitle = "COUNTERSINK COMPUTATIONS\n\n";
const std::string kAngle = "Included angle of countersink [60 deg] ? ";
// Both questions stand on one line because input from a pipe is not echoed, so no line end comes
// between them.
const std::string kDiameters =
    "Drilled hole diameter [0.5 in] ? Desired countersink diameter [0.6 in] ? ";
const std::string kRefusal = "Whoops, csk diameter smaller than drilled hole diameter\n";

// The depths are passed as text, so that a sign on zero, "inf" and the four decimals are compared
// exactly. No line end follows the last "in".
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
  // The finite depths are half the difference of the diameters, and half the countersink diameter,
  // each over the tangent of half the angle. For 82, 0.5 and 0.6 that is 0.05 / 0.8693 = 0.0575
  // and 0.3 / 0.8693 = 0.3451.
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
  // The answers are used up in order: angle, hole, countersink, then hole and countersink again
  // after each refusal. In the third row 1 and 1 are refused, then 2 and 1, and 0.25 and 0.5 are
  // taken. A hole of nan is refused too, and the end of input then supplies the defaults.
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
  // In the last row the difference of the diameters is 2e308, past the largest double of about
  // 1.8e308, although each diameter can be held.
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
    // Both diameter questions are still asked after a bad angle, and no part of the depths is
    // printed.
    EXPECT_EQ(result.out, kTitle + kAngle + kDiameters);
    EXPECT_EQ(result.err, row.err);
    EXPECT_EQ(result.status, 1);
  }
}

}  // namespace
