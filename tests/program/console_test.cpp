// The Windows console layer through a fake console that records what is asked of it.
#include "console.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using countersink::CellExtent;

// Fills and beeps are kept in a list, so a call too many shows up; of the cursor and the text
// attribute only the last setting is kept.
struct FakeConsole final : countersink::Console {
  std::optional<CellExtent> buffer;  // none: standard output is not a console
  struct Fill {
    std::uint16_t attribute;
    std::int16_t columns, rows;
  };
  std::vector<Fill> fills;
  // Empty until the cursor is moved, which tells "left alone" from "moved to 0, 0".
  std::optional<std::pair<int, int>> cursor;
  std::optional<std::uint16_t> text_attribute;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> beeps;

  std::optional<CellExtent> screen() override { return buffer; }
  void fill(std::uint16_t attribute, CellExtent extent) override {
    fills.push_back({attribute, extent.columns, extent.rows});
  }
  void move_cursor(std::int16_t column, std::int16_t row) override { cursor = {column, row}; }
  void set_text_attribute(std::uint16_t attribute) override { text_attribute = attribute; }
  void beep(std::uint32_t frequency, std::uint32_t duration) override {
    beeps.emplace_back(frequency, duration);
  }
};

TEST(Console, ScrinitMakesTheWholeBufferYellowOnGreenWithTheCursorHome) {
  FakeConsole console;
  // The height is that of a long scrollback buffer, far more than a window shows, so filling just
  // the visible part would fail.
  console.buffer = CellExtent{120, 9001};
  countersink::prepare_console(console, nullptr);
  // An ASSERT, as the lines below index the first fill.
  ASSERT_EQ(console.fills.size(), 1u);
  // The high four bits, 2, are the green background and the low four, E, the bright yellow text.
  EXPECT_EQ(console.fills[0].attribute, 0x2E);
  EXPECT_EQ(console.fills[0].columns, 120);
  EXPECT_EQ(console.fills[0].rows, 9001);
  EXPECT_EQ(console.cursor, std::make_pair(0, 0));
  EXPECT_EQ(console.text_attribute, 0x2E);
  EXPECT_TRUE(console.beeps.empty());
}

TEST(Console, NoColorOrNoConsoleLeavesItAlone) {
  // Two values, because any text that is not empty must count, not just "1".
  for (const char* no_color : {"1", "yes"}) {
    FakeConsole console;
    console.buffer = CellExtent{80, 25};
    countersink::prepare_console(console, no_color);
    EXPECT_TRUE(console.fills.empty());
    EXPECT_FALSE(console.cursor || console.text_attribute);
  }
  FakeConsole empty_no_color;  // NO_COLOR set but empty counts as unset
  empty_no_color.buffer = CellExtent{80, 25};
  countersink::prepare_console(empty_no_color, "");
  EXPECT_EQ(empty_no_color.fills.size(), 1u);
  // `buffer` stays empty here, so screen() reports no console, and neither setting up nor sounding
  // may touch it.
  FakeConsole piped;
  countersink::prepare_console(piped, nullptr);
  countersink::sound_console(piped, 440, 100);
  EXPECT_TRUE(piped.fills.empty() && piped.beeps.empty());
  EXPECT_FALSE(piped.cursor || piped.text_attribute);
}

TEST(Console, ToneBeepsForItsDuration) {
  FakeConsole console;
  console.buffer = CellExtent{80, 25};
  countersink::sound_console(console, 440, 100);
  // A duration of zero or less, or a frequency of zero, must make no beep; a duration of 1 is the
  // least that does. So of the five calls only the first and the last are recorded.
  countersink::sound_console(console, 440, 0);
  countersink::sound_console(console, 440, -5);
  countersink::sound_console(console, 0, 100);
  countersink::sound_console(console, 440, 1);
  EXPECT_EQ(console.beeps,
            (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{440, 100}, {440, 1}}));
}

}  // namespace
