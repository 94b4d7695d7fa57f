// What the line editor sends the screen: a line typed at its end echoes as a terminal would,
// an edit elsewhere rewrites the prompt and the line from the prompt's first row, and a line
// longer than the screen is wide keeps its rows counted.
#include "line_editor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using countersink::LineEditor;

struct Typed {
  std::string last;  // what the last key sent the screen
  std::string line;
  LineEditor::Outcome outcome = LineEditor::Outcome::editing;
};

Typed type(LineEditor& editor, const std::string& before, const std::string& last) {
  std::string screen;
  for (const char c : before) editor.take(static_cast<unsigned char>(c), screen);
  Typed typed;
  for (const char c : last) typed.outcome = editor.take(static_cast<unsigned char>(c), typed.last);
  typed.line = editor.line();
  return typed;
}

TEST(LineEditor, SendsTheScreenWhatEachKeyChanges) {
  struct Row {
    int line;
    int columns;
    std::string before;
    std::string last;
    std::string screen;
  };
  const Row rows[] = {
      // Typed at the end: the character alone, and a line end once the right margin is reached.
      {__LINE__, 80, "8", "2", "2"},
      {__LINE__, 10, "12345", "6", "6\n"},
      {__LINE__, 80, "82", "\n", "\n"},
      // Elsewhere: back to the prompt's first row, all again, the rest erased, the cursor put.
      {__LINE__, 80, "13\x1b[D", "2", "\rQ ? 123\x1b[J\r\x1b[6C"},
      {__LINE__, 80, "123", "\x7f", "\rQ ? 12\x1b[J\r\x1b[6C"},
      {__LINE__, 10, "123456", "\x7f", "\x1b[1A\rQ ? 12345\x1b[J\r\x1b[9C"},
      {__LINE__, 10, "1234567890ab", "\x1b[H", "\x1b[1A\rQ ? 1234567890ab\x1b[J\x1b[1A\r\x1b[4C"},
      {__LINE__, 10, "1234567890ab\x1b[H", "\x1b[F", "\rQ ? 1234567890ab\x1b[J\r\x1b[6C"},
      {__LINE__, 10, "123456\x1b[D", "\x1b[C", "\rQ ? 123456\n\x1b[J\r"},
      // Enter away from the end takes the cursor there first.
      {__LINE__, 80, "82\x1b[D", "\n", "\rQ ? 82\x1b[J\r\x1b[6C\n"},
      // Keys that change nothing send nothing.
      {__LINE__, 80, "", "\x7f\x1b[D\x1b[C\x1b[3~\x0b\x15\x17\x1b[A\x1b[B\t", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "line " << row.line);
    LineEditor editor;
    std::string screen;
    editor.start("Q ? ", row.columns, screen);
    EXPECT_EQ(screen, "Q ? ");
    EXPECT_EQ(type(editor, row.before, row.last).last, row.screen);
  }
}

TEST(LineEditor, APromptThatEndsAtTheMarginStartsTheNextRow) {
  LineEditor editor;
  std::string screen;
  editor.start("Q ? ", 4, screen);
  EXPECT_EQ(screen, "Q ? \n");
  EXPECT_EQ(type(editor, "1", "\x7f").last, "\x1b[1A\rQ ? \n\x1b[J\r");
}

TEST(LineEditor, RedrawnFromTheCursorsRowAfterAStopOrAResize) {
  LineEditor editor;
  std::string screen;
  editor.start("Q ? ", 80, screen);
  type(editor, "0.25\x1b[D", "");
  screen.clear();
  editor.redraw(screen);
  EXPECT_EQ(screen, "\rQ ? 0.25\x1b[J\r\x1b[7C");
  editor.resize(5);  // the cursor now on the prompt's second row
  EXPECT_EQ(type(editor, "", "\x1b[H").last, "\x1b[1A\rQ ? 0.25\x1b[J\x1b[1A\r\x1b[4C");
}

TEST(LineEditor, EndsWithEnterOrTheEndOfInput) {
  LineEditor editor;
  std::string screen;
  editor.start("Q ? ", 80, screen);
  Typed typed = type(editor, "82", "\r");
  EXPECT_EQ(typed.outcome, LineEditor::Outcome::line);
  EXPECT_EQ(typed.line, "82");
  editor.start("Q ? ", 80, screen);
  typed = type(editor, "1\x04", "");  // not on a line with text
  EXPECT_EQ(typed.outcome, LineEditor::Outcome::editing);
  typed = type(editor, "\x7f", "\x04");
  EXPECT_EQ(typed.outcome, LineEditor::Outcome::end);
  EXPECT_EQ(typed.last, "\n");
  // A broken UTF-8 character is dropped; a whole one is kept whole.
  editor.start("Q ? ", 80, screen);
  EXPECT_EQ(type(editor,
                 "\xc3"
                 "5\xe2\x82\xac\xff\x80",
                 "\n")
                .line,
            "5\xe2\x82\xac");
}

}  // namespace
