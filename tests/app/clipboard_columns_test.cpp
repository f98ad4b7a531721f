// Clipboard text read as number columns: rows are the lines with numbers,
// the column count is the shortest such line's, capped at 128.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/clipboard_columns.h"
#include "signal/listed_signal.h"

namespace {

struct ColumnsCase {
  const char* name;
  std::string text;
  bool decimal_point;
  bool read;
  std::vector<std::vector<float>> columns;  // expected values, column by column
};

std::string many_numbers(int n) {
  std::string line;
  for (int i = 0; i < n; ++i) line += std::to_string(i) + " ";
  return line;
}

class ClipboardColumnsTable : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(ClipboardColumnsTable, ReadsTheColumns) {
  const ColumnsCase& c = GetParam();
  CTovClipboardColumns columns;
  ASSERT_EQ(columns.Read(c.text, c.decimal_point), c.read);
  ASSERT_EQ(columns.Columns(), static_cast<int16_t>(c.columns.size()));
  for (size_t k = 0; k < c.columns.size(); ++k) {
    ASSERT_EQ(columns.Rows(), static_cast<int32_t>(c.columns[k].size()));
    for (size_t r = 0; r < c.columns[k].size(); ++r)
      EXPECT_FLOAT_EQ(columns.Value(static_cast<int>(k), static_cast<int32_t>(r)), c.columns[k][r])
          << "column " << k << " row " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ClipboardColumnsTable,
    ::testing::Values(
        // The shortest line decides: 3, 2 and 3 numbers give two columns.
        ColumnsCase{"three_two_three", "1 2 3\n4 5\n7 8 9\n", true, true, {{1, 4, 7}, {2, 5, 8}}},
        ColumnsCase{"tabs_and_spaces", "1.5\t-2\n  3e2 \t 0.25\n", true, true, {{1.5f, 300}, {-2, 0.25f}}},
        ColumnsCase{"decimal_comma", "1,5 2,25\n-3,5 4\n", false, true, {{1.5f, -3.5f}, {2.25f, 4}}},
        // Lines without numbers (a header, an empty line) are no rows.
        ColumnsCase{"header_and_gaps", "time value\n\n0 10\n1 20\n", true, true, {{0, 1}, {10, 20}}},
        ColumnsCase{"carriage_returns", "1 2\r\n3 4\r\n", true, true, {{1, 3}, {2, 4}}},
        ColumnsCase{"no_final_line_feed", "5 6\n7 8", true, true, {{5, 7}, {6, 8}}},
        ColumnsCase{"one_column", "1\n2\n3\n", true, true, {{1, 2, 3}}},
        ColumnsCase{"empty_text", "", true, false, {}},
        ColumnsCase{"no_numbers", "abc\ndef\n", true, false, {}}),
    [](const ::testing::TestParamInfo<ColumnsCase>& i) { return std::string(i.param.name); });

TEST(ClipboardColumns, KeepsAtMost128ColumnsAndTheFirst999CharactersOfALine) {
  CTovClipboardColumns columns;
  ASSERT_TRUE(columns.Read(many_numbers(200) + "\n" + many_numbers(200) + "\n", true));
  EXPECT_EQ(columns.Columns(), 128);
  EXPECT_EQ(columns.Rows(), 2);
  EXPECT_EQ(columns.Value(127, 1), 127.0f);
  // 998 spaces, then "1 2": only the first 999 characters count, so the
  // first line holds the 1 alone and the text has a single column.
  ASSERT_TRUE(columns.Read(std::string(998, ' ') + "1 2\n3 4\n", true));
  EXPECT_EQ(columns.Columns(), 1);
  EXPECT_EQ(columns.Value(0, 0), 1.0f);
  EXPECT_EQ(columns.Value(0, 1), 3.0f);
}

TEST(ClipboardColumns, HandsTheColumnsToASignalAndKeepsNone) {
  CTovClipboardColumns columns;
  ASSERT_TRUE(columns.Read("1 2\n3 4\n5 6\n", true));
  CTovSignal signal;
  columns.HandTo(signal);
  EXPECT_EQ(columns.Columns(), 0);
  EXPECT_EQ(columns.Rows(), 0);
  ASSERT_EQ(signal.Dim, 2);
  EXPECT_EQ(signal.GetChannel(1)->Size, 3);
  EXPECT_EQ(signal.Type, kSigChannel);
  EXPECT_EQ(signal.GetChannel(2)->Data[2], 6.0f);
  // A failed read leaves nothing behind.
  ASSERT_TRUE(columns.Read("1 2\n", true));
  EXPECT_FALSE(columns.Read("none", true));
  EXPECT_EQ(columns.Columns(), 0);
}

}  // namespace
