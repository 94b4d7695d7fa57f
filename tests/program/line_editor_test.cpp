// What the line editor sends the screen: a line typed at its end echoes as a terminal would, an
// edit elsewhere rewrites the line from the edit on, a move of the cursor moves it alone, and a
// line longer than the screen is wide keeps its rows counted; a line taller than the screen is
// shown through a window of its rows. The bytes are checked, and what they show through a model
// of an xterm-like screen.
#include "line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "vt_screen.h"

namespace {

using countersink::LineEditor;

struct Typed {
  std::string last;  // what the last key sent the screen
  std::string line;
  LineEditor::Outcome outcome = LineEditor::Outcome::editing;
};

Typed type(LineEditor& editor, const std::string& before, const std::string& last,
           std::string* all = nullptr) {
  std::string screen;
  for (const char c : before) editor.take(static_cast<unsigned char>(c), screen);
  Typed typed;
  for (const char c : last) typed.outcome = editor.take(static_cast<unsigned char>(c), typed.last);
  typed.line = editor.line();
  if (all) *all += screen + typed.last;
  return typed;
}

// The rows of `text` laid out `columns` wide, one a character, and an empty one after a text
// that ends at the margin, where the cursor then stands.
std::vector<std::string> layout(const std::string& text, std::size_t columns) {
  std::vector<std::string> rows(1);
  std::size_t in_row = 0;
  for (const char c : text) {
    const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (starts && in_row == columns) {
      rows.emplace_back();
      in_row = 0;
    }
    rows.back() += c;
    if (starts) ++in_row;
  }
  if (in_row == columns) rows.emplace_back();
  return rows;
}

// The screen's rows from the first, as many as `expected` holds, then blank ones to the end.
void expect_rows(const vt_screen::Screen& screen, const std::vector<std::string>& expected) {
  const std::vector<std::string> rows = screen.rows();
  for (std::size_t at = 0; at < rows.size(); ++at) {
    const std::string row = at < expected.size() ? expected[at] : "";
    EXPECT_EQ(rows[at], row.substr(0, row.find_last_not_of(' ') + 1)) << "row " << at;
  }
}

TEST(LineEditor, SendsTheScreenWhatEachKeyChanges) {
  struct Row {
    int line;
    int columns;
    std::string before;
    std::string last;
    std::string screen;
    std::size_t cursor;  // the cursor's column then, from the prompt's start
  };
  const Row rows[] = {
      // Typed at the end: the character alone, and a line end once the right margin is reached.
      {__LINE__, 80, "8", "2", "2", 6},
      {__LINE__, 10, "12345", "6", "6\n", 10},
      {__LINE__, 80, "82", "\n", "\n", 0},
      // Elsewhere: the line from the edit on, the rest erased where the line is shorter, the
      // cursor put.
      {__LINE__, 80, "13\x1b[D", "2", "23\r\x1b[6C", 6},
      {__LINE__, 80, "123", "\x7f", "\r\x1b[6C\x1b[J", 6},
      {__LINE__, 10, "123456", "\x7f", "\x1b[1A\r\x1b[9C\x1b[J", 9},
      {__LINE__, 10, "12345\x1b[H", "0", "012345\n\x1b[1A\r\x1b[5C", 5},
      // A move: the cursor alone, over the rows.
      {__LINE__, 10, "1234567890ab", "\x1b[H", "\x1b[1A\r\x1b[4C", 4},
      {__LINE__, 10, "1234567890ab\x1b[H", "\x1b[F", "\x1b[1B\r\x1b[6C", 16},
      {__LINE__, 10, "123456\x1b[D", "\x1b[C", "\x1b[1B\r", 10},
      // Enter away from the end takes the cursor there first.
      {__LINE__, 80, "82\x1b[D", "\n", "\r\x1b[6C\n", 0},
      // Keys that change nothing send nothing.
      {__LINE__, 80, "", "\x7f\x1b[D\x1b[C\x1b[3~\x0b\x15\x17\x1b[A\x1b[B\t", "", 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    LineEditor editor;
    std::string screen;
    editor.start("Q ? ", row.columns, 0, screen);
    EXPECT_EQ(screen, "Q ? ");
    const Typed typed = type(editor, row.before, row.last, &screen);
    EXPECT_EQ(typed.last, row.screen);
    // What the screen shows: the prompt and the line, the cursor where it is in the line.
    vt_screen::Screen shown(static_cast<std::size_t>(row.columns), 5);
    shown.take(screen);
    const auto width = static_cast<std::size_t>(row.columns);
    if (typed.outcome == LineEditor::Outcome::editing) {
      expect_rows(shown, layout("Q ? " + typed.line, width));
      EXPECT_EQ(shown.cursor_row(), row.cursor / width);
      EXPECT_EQ(shown.cursor_column(), row.cursor % width);
    } else {
      expect_rows(shown, {"Q ? " + typed.line});
      EXPECT_EQ(shown.cursor_row(), 1U);
      EXPECT_EQ(shown.cursor_column(), 0U);
    }
  }
}

TEST(LineEditor, APromptThatEndsAtTheMarginStartsTheNextRow) {
  LineEditor editor;
  std::string screen;
  editor.start("Q ? ", 4, 0, screen);
  EXPECT_EQ(screen, "Q ? \n");
  EXPECT_EQ(type(editor, "1", "\x7f").last, "\r\x1b[J");
}

// Enter with the line's end at the right margin: the cursor is at the next row's start already,
// and a second line end would leave a blank row.
TEST(LineEditor, EnterAtTheRightMarginEndsTheLineOnce) {
  LineEditor editor;
  std::string screen;
  const std::string prompt(41, 'Q');
  editor.start(prompt, 80, 25, screen);
  const std::string answer(39, '7');
  const Typed last_key = type(editor, answer.substr(1), answer.substr(0, 1), &screen);
  EXPECT_EQ(last_key.last, "7\n");
  const Typed enter = type(editor, "", "\r", &screen);
  EXPECT_EQ(enter.outcome, LineEditor::Outcome::line);
  EXPECT_EQ(enter.last, "");
  screen += "next";
  vt_screen::Screen shown(80, 25);
  shown.take(screen);
  expect_rows(shown, {prompt + answer, "next"});
}

TEST(LineEditor, RedrawnAfterAStopOrAResize) {
  LineEditor editor;
  std::string screen;
  editor.start("Q ? ", 80, 0, screen);
  type(editor, "0.25\x1b[D", "");
  screen.clear();
  editor.redraw(screen);
  EXPECT_EQ(screen, "\rQ ? 0.25\x1b[J\r\x1b[7C");
  // From the row the cursor was on, which a terminal that cuts its rows keeps.
  screen.clear();
  editor.resize(5, 0, screen);
  EXPECT_EQ(screen, "\rQ ? 0.25\x1b[J\r\x1b[2C");
  EXPECT_EQ(type(editor, "", "\x1b[H").last, "\x1b[1A\r\x1b[4C");
  screen.clear();
  editor.resize(5, 0, screen);  // the same size: nothing to draw
  EXPECT_EQ(screen, "");
}

TEST(LineEditor, EndsWithEnterOrTheEndOfInput) {
  LineEditor editor;
  std::string screen;
  editor.start("Q ? ", 80, 0, screen);
  Typed typed = type(editor, "82", "\r");
  EXPECT_EQ(typed.outcome, LineEditor::Outcome::line);
  EXPECT_EQ(typed.line, "82");
  editor.start("Q ? ", 80, 0, screen);
  typed = type(editor, "1\x04", "");  // not on a line with text
  EXPECT_EQ(typed.outcome, LineEditor::Outcome::editing);
  typed = type(editor, "\x7f", "\x04");
  EXPECT_EQ(typed.outcome, LineEditor::Outcome::end);
  EXPECT_EQ(typed.last, "\n");
  // A broken UTF-8 character is dropped; a whole one is kept whole.
  editor.start("Q ? ", 80, 0, screen);
  EXPECT_EQ(type(editor,
                 "\xc3"
                 "5\xe2\x82\xac\xff\x80",
                 "\n")
                .line,
            "5\xe2\x82\xac");
}

// The lead bytes of UTF-8 at the edges of each length: each starts a character of its length,
// kept whole; C0, C1 (which would only spell an ASCII character the long way) and F5 on (past
// U+10FFFF) start none, and neither they nor the bytes after them become part of the answer.
TEST(LineEditor, TakesTheLeadBytesOfUtf8AndNoOthers) {
  struct Row {
    std::string typed;
    std::string answer;
  };
  const Row rows[] = {
      {"\xc2\xb0", "\xc2\xb0"},                  // "82°"
      {"\xdf\xbf", "\xdf\xbf"},                  // the last two-byte lead
      {"\xe0\xa0\x80", "\xe0\xa0\x80"},          // the first three-byte lead
      {"\xef\xbf\xbd", "\xef\xbf\xbd"},          // the last
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},  // "82😀", the first four-byte lead
      {"\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},  // the last: U+10FFFF
      {"\xc0\x80", ""},
      {"\xc1\xbf", ""},
      {"\xf5\x80\x80\x80", ""},
      {"\xff\x80", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.typed));
    LineEditor editor;
    std::string screen;
    editor.start("Q ? ", 80, 0, screen);
    const Typed typed = type(editor, "82" + row.typed, "\n", &screen);
    EXPECT_EQ(typed.line, "82" + row.answer);
    EXPECT_EQ(screen, "Q ? 82" + row.answer + "\n");
  }
}

// A long line: a key at its end sends the character alone whatever the length, a move sends a
// few bytes, and an edit inside it sends at most the rows from the cursor to the screen's end,
// or, where the cursor leaves the rows on the screen, the screen's rows again.
TEST(LineEditor, ALongLineCostsTheRowsOnTheScreen) {
  constexpr std::size_t kColumns = 80;
  constexpr std::size_t kRows = 25;
  constexpr std::size_t kLength = 100000;
  const std::string prompt = "Q ? ";
  LineEditor editor;
  std::string all;
  editor.start(prompt, kColumns, kRows, all);
  for (std::size_t typed = 0; typed < kLength; ++typed) {
    std::string screen;
    editor.take(static_cast<unsigned char>('0' + typed % 10), screen);
    const bool at_margin = (prompt.size() + typed + 1) % kColumns == 0;
    ASSERT_EQ(screen, std::string(1, static_cast<char>('0' + typed % 10)) + (at_margin ? "\n" : ""))
        << typed;
    all += screen;
  }
  const std::string text = prompt + editor.line();
  const std::vector<std::string> rows = layout(text, kColumns);
  vt_screen::Screen shown(kColumns, kRows);
  const auto window = [&](std::size_t first) {
    return std::vector<std::string>(rows.begin() + static_cast<std::ptrdiff_t>(first),
                                    rows.begin() + static_cast<std::ptrdiff_t>(first + kRows));
  };
  const std::size_t end_row = text.size() / kColumns;  // the last row, where the cursor stands
  shown.take(all);
  expect_rows(shown, window(end_row - kRows + 1));

  const auto key = [&](const std::string& keys) {
    std::string screen;
    for (const char c : keys) editor.take(static_cast<unsigned char>(c), screen);
    shown.take(screen);
    return screen.size();
  };
  // On the screen's rows: a move is a move, an insertion and a deletion redraw from the cursor's
  // row (the last but two) to the screen's end.
  for (std::size_t i = 0; i < 2 * kColumns; ++i) EXPECT_LE(key("\x1b[D"), 32U);
  EXPECT_LE(key("5"), 3 * kColumns + 32);
  EXPECT_LE(key("\x7f"), 3 * kColumns + 32);
  expect_rows(shown, window(end_row - kRows + 1));
  // Home, and the window shows the first rows: the screen's rows once, then a move again.
  EXPECT_LE(key("\x1b[H"), kRows * kColumns + 32);
  expect_rows(shown, window(0));
  EXPECT_EQ(shown.cursor_row(), 0U);
  EXPECT_EQ(shown.cursor_column(), prompt.size());
  EXPECT_LE(key("\x1b[C"), 32U);
  EXPECT_LE(key("9"), kRows * kColumns + 32);
  EXPECT_LE(key("\x7f"), kRows * kColumns + 32);
  EXPECT_LE(key("\x1b[3~"), kRows * kColumns + 32);
  EXPECT_LE(key("1"), kRows * kColumns + 32);  // the line as it was
  expect_rows(shown, window(0));
  // A row down past the window's bottom: that row drawn, the screen scrolled.
  for (std::size_t at = prompt.size() + 2; at < kRows * kColumns; ++at) {
    EXPECT_LE(key("\x1b[C"), at + 1 < kRows * kColumns ? 32U : 2 * kColumns + 32);
  }
  expect_rows(shown, window(1));
  EXPECT_EQ(shown.cursor_row(), kRows - 1);
  EXPECT_EQ(shown.cursor_column(), 0U);
  // End, and Enter: the last rows shown, the cursor on the next row.
  EXPECT_LE(key("\x1b[F"), kRows * kColumns + 32);
  expect_rows(shown, window(end_row - kRows + 1));
  EXPECT_EQ(key("\n"), 1U);
  EXPECT_EQ(editor.line().size(), kLength);
}

// An edit that makes the line end at the right margin of the window's last row: the end stands
// on the row after it, off the window, and the screen does not scroll for it.
TEST(LineEditor, ALineEndingAtTheWindowsLastMarginKeepsTheWindow) {
  LineEditor editor;
  std::string all;
  editor.start("Q ? ", 10, 2, all);
  type(editor, "1234567890123456\x1b[H\x1b[3~", "x", &all);
  vt_screen::Screen shown(10, 2);
  shown.take(all);
  expect_rows(shown, {"Q ? x23456", "7890123456"});
  EXPECT_EQ(shown.cursor_row(), 0U);
  EXPECT_EQ(shown.cursor_column(), 5U);
  all.clear();
  type(editor, "\x1b[F", "", &all);  // the end: the window a row down
  shown.take(all);
  expect_rows(shown, {"7890123456", ""});
  EXPECT_EQ(shown.cursor_row(), 1U);
  EXPECT_EQ(shown.cursor_column(), 0U);
}

// Pasted or typed ahead, with more bytes known to wait: the characters are drawn once, when the
// last has come, as one insertion; a long paste only through the window of rows the screen has.
TEST(LineEditor, APasteIsDrawnAsOneInsertion) {
  constexpr std::size_t kColumns = 80;
  constexpr std::size_t kRows = 25;
  const auto paste = [](LineEditor& editor, const std::string& keys) {
    std::string screen;
    for (std::size_t at = 0; at < keys.size(); ++at) {
      const std::size_t before = screen.size();
      editor.take(static_cast<unsigned char>(keys[at]), screen, at + 1 < keys.size());
      if (at + 1 < keys.size()) {
        EXPECT_EQ(screen.size(), before) << at;
      }
    }
    return screen;
  };
  LineEditor editor;
  std::string all;
  editor.start("Q ? ", kColumns, kRows, all);
  std::string screen = paste(editor, "0.25");
  EXPECT_EQ(screen, "0.25");  // as if typed
  all += screen;
  const std::string zeros(3000, '0');
  screen = paste(editor, zeros);
  EXPECT_LE(screen.size(), kRows * kColumns + 32);
  all += screen;
  vt_screen::Screen shown(kColumns, kRows);
  shown.take(all);
  const std::vector<std::string> rows = layout("Q ? 0.25" + zeros, kColumns);
  ASSERT_EQ(rows.size(), 38U);
  expect_rows(shown, std::vector<std::string>(rows.begin() + 13, rows.end()));
  EXPECT_EQ(shown.cursor_row(), kRows - 1);
  EXPECT_EQ(shown.cursor_column(), (4 + 4 + zeros.size()) % kColumns);
  // Inside the line: drawn from there to the screen's end.
  std::string keys = "\x1b[D\x1b[D";
  for (const char c : keys) editor.take(static_cast<unsigned char>(c), all);
  screen = paste(editor, "123");
  EXPECT_LE(screen.size(), kColumns + 32);
  all += screen;
  shown = vt_screen::Screen(kColumns, kRows);
  shown.take(all);
  const std::vector<std::string> edited =
      layout("Q ? 0.25" + zeros.substr(2) + "123" + "00", kColumns);
  expect_rows(shown, std::vector<std::string>(edited.begin() + 13, edited.end()));
  EXPECT_EQ(editor.line(), "0.25" + zeros.substr(2) + "12300");
}

// The row of `laid` that the screen shows at its top, where all its rows show the rows from there
// on, and blank ones after the last.
std::optional<std::size_t> offset_of(const vt_screen::Screen& shown,
                                     const std::vector<std::string>& laid, std::size_t rows) {
  for (std::size_t first = 0; first < laid.size(); ++first) {
    bool all = true;
    for (std::size_t at = 0; at < rows && all; ++at) {
      const std::string want = first + at < laid.size() ? laid[first + at] : "";
      all = shown.row(at) == want.substr(0, want.find_last_not_of(' ') + 1);
    }
    if (all) return first;
  }
  return std::nullopt;
}

// Random keys, typed and pasted, on screens from wide to tiny: after each key the screen shows
// the rows of the prompt and the line laid out at its width, offset by the same count of rows
// for all (a window of them, where the line is taller), blank after the line's end, and the
// cursor where it is in the line.
// Up recalls the answers of earlier questions, the last first: an answer given twice in a row is
// kept once, and an empty one not at all.
TEST(LineEditor, UpRecallsEachEarlierAnswerOnce) {
  LineEditor editor;
  for (const char* answer : {"90", "0.25", "0.25", "", "0.7"}) {
    std::string screen;
    editor.start("Q ? ", 80, 25, screen);
    ASSERT_EQ(type(editor, answer, "\r").outcome, LineEditor::Outcome::line) << answer;
  }
  std::string screen;
  editor.start("Q ? ", 80, 25, screen);
  std::vector<std::string> recalled;
  for (int up = 0; up < 4; ++up) recalled.push_back(type(editor, "", "\x1b[A").line);
  EXPECT_EQ(recalled, (std::vector<std::string>{"0.7", "0.25", "90", "90"}));
}

TEST(LineEditor, ShowsTheLineAfterAnyKeys) {
  // Characters, moves and single deletions, and the deletions of many.
  const std::string keys[] = {"7",      "0",    ".",       "\xc3\xa9", "\x1b[D", "\x1b[C", "\x1b[H",
                              "\x1b[F", "\x7f", "\x1b[3~", " ",        "\x15",   "\x0b",   "\x17"};
  std::mt19937 random(38);
  std::size_t longest = 0;  // rows
  for (const auto& [columns, rows] : {std::pair{80, 25}, {20, 5}, {7, 3}, {10, 2}}) {
    for (int sequence = 0; sequence < 20; ++sequence) {
      SCOPED_TRACE(testing::Message() << columns << " x " << rows << ", sequence " << sequence);
      LineEditor editor;
      std::string screen;
      editor.start("Q ? ", columns, rows, screen);
      vt_screen::Screen shown(static_cast<std::size_t>(columns), static_cast<std::size_t>(rows));
      shown.take(screen);
      std::string typed;
      for (int key = 0; key < 300; ++key) {
        // Now and then a paste of a few keys, drawn once.
        const std::size_t run = random() % 8 == 0 ? 1 + random() % 40 : 1;
        std::string bytes;
        for (std::size_t i = 0; i < run; ++i) {
          // Mostly characters, so that the line grows past the screen.
          const std::size_t pick = random() % 100;
          bytes += keys[pick < 75 ? pick % 4 : pick < 98 ? 4 + pick % 7 : 11 + pick % 3];
        }
        typed += bytes;
        screen.clear();
        for (std::size_t i = 0; i < bytes.size(); ++i) {
          editor.take(static_cast<unsigned char>(bytes[i]), screen, i + 1 < bytes.size());
        }
        shown.take(screen);
        const auto width = static_cast<std::size_t>(columns);
        const std::vector<std::string> laid = layout("Q ? " + editor.line(), width);
        const std::optional<std::size_t> offset =
            offset_of(shown, laid, static_cast<std::size_t>(rows));
        ASSERT_TRUE(offset) << testing::PrintToString(typed) << "\n"
                            << testing::PrintToString(shown.rows());
        ASSERT_LT(*offset + shown.cursor_row(), laid.size()) << testing::PrintToString(typed);
        longest = std::max(longest, laid.size());
      }
      // Home and End take the cursor to the line's start and end, where the screen shows it.
      const auto width = static_cast<std::size_t>(columns);
      for (const auto& [key, column] :
           {std::pair{std::string("\x1b[H"), std::size_t{4}},
            std::pair{std::string("\x1b[F"), layout("Q ? " + editor.line(), 1).size() - 1}}) {
        screen.clear();
        for (const char c : key) editor.take(static_cast<unsigned char>(c), screen);
        shown.take(screen);
        const std::vector<std::string> laid = layout("Q ? " + editor.line(), width);
        const std::optional<std::size_t> first =
            offset_of(shown, laid, static_cast<std::size_t>(rows));
        ASSERT_TRUE(first) << testing::PrintToString(typed);
        EXPECT_EQ((*first + shown.cursor_row()) * width + shown.cursor_column(), column)
            << testing::PrintToString(typed);
      }
    }
  }
  EXPECT_GT(longest, 40U);  // lines taller than every screen were drawn
}

// Where the screen's height is not known, the line's rows are all taken as shown: a move still
// costs a few bytes, however far.
TEST(LineEditor, AMoveOnALongLineSendsAFewBytes) {
  LineEditor editor;
  std::string screen;
  editor.start("Q ? ", 80, 0, screen);
  const std::string long_line(1000000, '7');
  type(editor, long_line, "");
  EXPECT_EQ(type(editor, "", "\x1b[H").last, "\x1b[12500A");  // the same column
  EXPECT_LE(type(editor, "", "\x1b[F").last.size(), 32U);
  EXPECT_LE(type(editor, "", "\x01").last.size(), 32U);
}

}  // namespace
