// The edit-signal table: filling from signals and from nothing, building the
// new signal back, the cell texts' round trip and the clipboard columns.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/signal_grid.h"
#include "app/signal_table.h"
#include "signal/listed_signal.h"

namespace {

// Sample i of channel c is c * 100 + i + 0.125, for example 105.125 for sample 5 of channel 1. Up
// to 100 samples the channels share no value, so mixed-up columns show, and the fraction is exact
// in a float. The two floats past n are allocated but not filled, and the arrays handed to
// SetMultiData are not freed here.
std::unique_ptr<CTovSignal> make_channels(int n, int dim, float step, float origin) {
  auto sig = std::make_unique<CTovSignal>();
  std::vector<float*> arrays;
  for (int c = 0; c < dim; ++c) {
    float* a = new float[static_cast<size_t>(n) + 2];
    for (int i = 0; i < n; ++i) a[i] = static_cast<float>(c * 100 + i) + 0.125f;
    arrays.push_back(a);
  }
  sig->SetMultiData(arrays.data(), n, static_cast<int16_t>(dim));
  sig->Scale = step;
  sig->Shift = origin;
  sig->SetTitle("ECG", 0);
  return sig;
}


}  // namespace

TEST(SignalTableTest, NewTablesOfEachKind) {
  struct Case {
    // cols and channels differ because an x column is not a channel: kind 1 has two columns and
    // one channel, while both columns of kind 64 are channels. Kind 1024 has twelve columns yet
    // reports 3 channels.
    int32_t kind;
    int32_t rows, cols, channels;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {1, 12, 2, 1, {"x value", "Value 1"}},
      {0, 12, 2, 1, {"x value", "Value 1"}},  // a kind below 1 is a single channel
      {64, 12, 2, 2, {"value X", "value Y"}},
      {512, 12, 1, 1, {"value X"}},
      {1024, 12, 12, 3, {"Value 1", "Value 2", "Value 3", "Value 4", "Value 5", "Value 6", "Value 7", "Value 8",
                         "Value 9", "Value 10", "Value 11", "Value 12"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CTovSignalTable t;
    // With no signal given, the requested kind alone decides the shape of the table.
    fill_table(t, nullptr, c.kind);
    EXPECT_EQ(t.rows, c.rows);
    EXPECT_EQ(t.Columns(), c.cols);
    EXPECT_EQ(t.channels, c.channels);
    EXPECT_EQ(t.labels, c.labels);
    EXPECT_EQ(t.text, "");
  }
}

TEST(SignalTableTest, DefaultSingleChannelTableMakesTheTwelveSampleRamp) {
  CTovSignalTable t;
  fill_table(t, nullptr, 1);
  for (int r = 0; r < 12; ++r) {
    EXPECT_EQ(t.Value(r, 0), static_cast<float>(r));  // x values
    EXPECT_EQ(t.Value(r, 1), static_cast<float>(r));
  }
  // The test owns the new signal, and the unique_ptr frees it.
  std::unique_ptr<CTovSignal> sig(signal_from_table(t));
  ASSERT_TRUE(sig);
  EXPECT_EQ(sig->Type, kSigSignal);
  EXPECT_EQ(sig->Dim, 1);
  ASSERT_EQ(sig->GetSize(), 12);
  // GetData counts channels from 1, and channel 1 comes from table column 1, behind the x column.
  for (int r = 0; r < 12; ++r) EXPECT_EQ(sig->GetData(1)[r], static_cast<float>(r));
  EXPECT_EQ(sig->Scale, 1.0f);
  EXPECT_EQ(sig->Shift, 0.0f);
  EXPECT_EQ(sig->GetTitle(), "");
}

TEST(SignalTableTest, DefaultGridTableIsAPyramidWithZeroBorder) {
  CTovSignalTable t;
  fill_table(t, nullptr, kSigGrid);
  // Interior cells of row r: r up to half the rows, rows - r beyond.
  const float expected[12] = {0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 0};
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 12; ++c) {
      const bool border = r == 0 || r == 11 || c == 0 || c == 11;
      EXPECT_EQ(t.Value(r, c), border ? 0.0f : expected[r]) << r << "," << c;
    }
  std::unique_ptr<CTovSignal> sig(signal_from_table(t));
  ASSERT_TRUE(sig);
  EXPECT_EQ(sig->Type, kSigGrid);
  EXPECT_EQ(sig->Dim, 3);
  EXPECT_EQ(sig->Grid.xsize, 12);
  EXPECT_EQ(sig->Grid.ysize, 12);
  EXPECT_EQ(sig->Grid.yscale, 1.0);
  EXPECT_EQ(sig->Grid.yshift, 0.0);
  EXPECT_EQ(sig->Grid.rows[6][5], 6.0f);
  // Column 0 is border, so this cell is 0 although the interior of row 8 holds 4.
  EXPECT_EQ(sig->Grid.rows[8][0], 0.0f);
}

TEST(SignalTableTest, ColumnCountDecidesKindAndChannels) {
  struct Case {
    int32_t kind;
    // Columns added to what a new table of this kind already has. A single-channel table starts
    // with two, so 2 more make four: the x column and three channels.
    int extra_columns;
    int32_t want_kind;
    int16_t want_dim;
  };
  const Case cases[] = {
      {kSigPlot, 0, kSigPlot, 2},      {kSigPlot, 1, kSigPlot, 3},   // a third column: x/y/z
      {kSigPlot, 3, kSigPlot, 3},                                    // more than 3 are ignored
      {kSigSignal, 2, kSigChannel, 3},                               // 4 columns: 3 channels
      {kSigIbi, 2, kSigIbi, 1},
  };
  for (const Case& c : cases) {
    // Packs both inputs into one number for the failure message: kind 64 with one extra column
    // shows as 641.
    SCOPED_TRACE(c.kind * 10 + c.extra_columns);
    CTovSignalTable t;
    fill_table(t, nullptr, c.kind);
    // Inserting at Columns() appends behind the last column. The new cells are empty, yet the
    // signal still has all 12 samples.
    t.InsertColumns(t.Columns(), c.extra_columns);
    std::unique_ptr<CTovSignal> sig(signal_from_table(t));
    ASSERT_TRUE(sig);
    EXPECT_EQ(sig->Type, c.want_kind);
    EXPECT_EQ(sig->Dim, c.want_dim);
    EXPECT_EQ(sig->GetSize(), 12);
  }
}

TEST(SignalTableTest, RefusedTablesMakeNoSignal) {
  CTovSignalTable wide;
  fill_table(wide, nullptr, 1);
  // 129 columns are 128 channels beside the x column, one more than is accepted. The refusal
  // leaves the table usable: after one column is deleted, the same table makes a signal of 127
  // channels.
  wide.InsertColumns(2, 127);  // 129 columns
  EXPECT_EQ(signal_from_table(wide), nullptr);
  wide.DeleteColumns(2, 1);  // 128 columns: 127 channels
  std::unique_ptr<CTovSignal> sig(signal_from_table(wide));
  ASSERT_TRUE(sig);
  EXPECT_EQ(sig->Dim, 127);

  CTovSignalTable no_rows;
  fill_table(no_rows, nullptr, 1);
  // A table without rows or without columns gives a null result, which callers have to check
  // before using it.
  no_rows.DeleteRows(0, 12);
  EXPECT_EQ(signal_from_table(no_rows), nullptr);
  CTovSignalTable no_cols;
  fill_table(no_cols, nullptr, 64);
  no_cols.DeleteColumns(0, 2);
  EXPECT_EQ(signal_from_table(no_cols), nullptr);
}

TEST(SignalTableTest, EmptyAndMissingCellsReadZero) {
  CTovSignalTable t;
  fill_table(t, nullptr, 1);
  // The new row goes in before row 3, so the old row 3 with its value 3 becomes row 4, and the
  // signal grows to 13 samples.
  t.InsertRows(3, 1);  // a new row: every cell empty
  EXPECT_TRUE(t.IsEmpty(3, 1));
  std::unique_ptr<CTovSignal> sig(signal_from_table(t));
  ASSERT_TRUE(sig);
  ASSERT_EQ(sig->GetSize(), 13);
  EXPECT_EQ(sig->GetData(1)[3], 0.0f);
  EXPECT_EQ(sig->GetData(1)[4], 3.0f);

  // A plot table left with one column reads the missing y channel as 0.
  CTovSignalTable plot;
  fill_table(plot, nullptr, 64);
  // The kind still asks for two channels, so Dim stays 2 and channel 2 is filled with zeros
  // instead of the table being refused.
  plot.DeleteColumns(1, 1);
  std::unique_ptr<CTovSignal> p(signal_from_table(plot));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Dim, 2);
  EXPECT_EQ(p->GetData(2)[5], 0.0f);
}

TEST(SignalTableTest, SignalsFillTheTableAndComeBackUnchanged) {
  auto sig = make_channels(50, 2, 0.004f, 1.5f);
  CTovSignalTable t;
  // The kind passed in is 1, but the signal has two channels and its own kind wins.
  fill_table(t, sig.get(), 1);
  EXPECT_EQ(t.kind, kSigChannel);
  ASSERT_EQ(t.Columns(), 3);
  EXPECT_EQ(t.labels[1], "Value 1");
  EXPECT_EQ(t.labels[2], "Value 2");
  // Row 10 is 1.5 + 10 * 0.004 = 1.54.
  EXPECT_EQ(t.Value(10, 0), 1.54f);
  EXPECT_EQ(t.text, "ECG");
  std::unique_ptr<CTovSignal> back(signal_from_table(t));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Type, kSigChannel);
  EXPECT_EQ(back->Dim, 2);
  // The step must come back exactly. Subtracting neighbouring x values as floats would not do,
  // since 1.504f - 1.5f is about 0.00399995.
  EXPECT_EQ(back->Scale, 0.004f);
  EXPECT_EQ(back->Shift, 1.5f);
  EXPECT_EQ(back->GetTitle(), "ECG");
  for (int c = 1; c <= 2; ++c)
    for (int i = 0; i < 50; ++i) EXPECT_EQ(back->GetData(static_cast<int16_t>(c))[i], sig->GetData(static_cast<int16_t>(c))[i]);
}

TEST(SignalTableTest, KindsTheTableCannotShowOpenNothing) {
  for (int32_t k : {2, 4, 8, 16, 32}) EXPECT_FALSE(table_shows_kind(k)) << k;
  for (int32_t k : {1, 64, 128, 256, 512, 1024}) EXPECT_TRUE(table_shows_kind(k)) << k;
}

TEST(SignalTableTest, CellTextsReadBackAsTheSameFloat) {
  // Values "%g" would cut to 6 digits: large offsets and small magnitudes.
  const float values[] = {1e-7f, 123456.789f, 1000000.1f, -3.14159265f, 0.1f, 16777215.0f, 1.17549435e-38f, 0.0f};
  for (float v : values) {
    // Starts at -1, which is not among the values, so a call that returns true without storing
    // anything is noticed.
    float back = -1.0f;
    ASSERT_TRUE(read_cell_text(cell_text(v), &back)) << cell_text(v);
    EXPECT_EQ(back, v) << cell_text(v);
  }
  float v = 0.0f;
  EXPECT_TRUE(read_cell_text("3.40282e+38", &v));
  EXPECT_EQ(v, kUndefined);  // the undefined marker survives the text
  EXPECT_EQ(cell_text(kUndefined), "3.40282e+38");
  // Blank text is a successful read that gives NaN, while "abc" is a failed read. Callers need
  // both the result and a NaN check to tell an empty cell from a number.
  EXPECT_TRUE(read_cell_text("  ", &v));
  EXPECT_TRUE(std::isnan(v));  // an empty cell
  // A decimal comma is read without any format being passed in.
  EXPECT_TRUE(read_cell_text("2,5", &v));
  EXPECT_EQ(v, 2.5f);
  EXPECT_FALSE(read_cell_text("abc", &v));
}

// The x column counts in the decimal step and origin: its texts are the
// shortest ones, without the noise of float products.
TEST(SignalTableTest, XValuesShowTheDecimalPositions) {
  struct Case {
    float step, origin;
    int row;
    const char* text;
  };
  // Row 7 with step 0.1 and origin 0.3 is 0.3 + 0.7 and must read "1", without trailing digits. A
  // step of one third has no finite decimal form, and row 3 must still give "1".
  const Case cases[] = {{0.01f, 0.0f, 5, "0.05"},     {0.01f, 0.0f, 7, "0.07"},   {0.1f, 0.3f, 7, "1"},
                        {0.004f, 1.5f, 10, "1.54"},   {0.001f, -0.5f, 3, "-0.497"}, {0.2f, 0.0f, 3, "0.6"},
                        {1.0f / 3.0f, 0.0f, 3, "1"}};
  for (const Case& c : cases) {
    auto sig = make_channels(20, 1, c.step, c.origin);
    CTovSignalTable t;
    fill_table(t, sig.get(), 1);
    EXPECT_EQ(cell_text(t.Value(c.row, 0)), c.text) << c.step << " " << c.origin << " " << c.row;
  }
}

TEST(SignalTableTest, ClipboardColumnsKeepTheirPrecision) {
  CTovAsciiExport tab_point;
  tab_point.separator = 0;
  CTovAsciiExport semicolon_comma;
  semicolon_comma.separator = 2;
  semicolon_comma.decimal_point = false;
  struct Case {
    const char* text;
    const CTovAsciiExport* format;
    // The expected values are stored by column, then row: the first text has 1e-7 and 123456.789
    // in column 0.
    int32_t rows;
    std::vector<std::vector<float>> columns;
  };
  // Stands for a field that is missing from its line. In "1\n2\t3\n" the second column only starts
  // on the second line, so its row 0 is NaN and the 3 stays in row 1.
  const float nan = std::nanf("");
  const Case cases[] = {
      {"1e-7\t2\n123456.789\t4\n", &tab_point, 2, {{1e-7f, 123456.789f}, {2.0f, 4.0f}}},
      {"1,5;2,25\r\n3;4\n", &semicolon_comma, 2, {{1.5f, 3.0f}, {2.25f, 4.0f}}},
      {"1\n2\t3\n", &tab_point, 2, {{1.0f, 2.0f}, {nan, 3.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::vector<float>> cols;
    int32_t rows = 0;
    ASSERT_TRUE(read_number_columns(c.text, *c.format, &cols, &rows));
    EXPECT_EQ(rows, c.rows);
    // Has to stop the test on a mismatch, because the loops below index both arrays by the same
    // column.
    ASSERT_EQ(cols.size(), c.columns.size());
    for (size_t k = 0; k < cols.size(); ++k)
      for (size_t r = 0; r < cols[k].size(); ++r) {
        // NaN is not equal to itself, so EXPECT_EQ would fail on a correct result.
        if (std::isnan(c.columns[k][r]))
          EXPECT_TRUE(std::isnan(cols[k][r]));
        else
          EXPECT_EQ(cols[k][r], c.columns[k][r]);
      }
  }
  std::vector<std::vector<float>> cols;
  int32_t rows = 0;
  // Text without a single number is refused and the row count stays 0.
  EXPECT_FALSE(read_number_columns("no numbers here\n", tab_point, &cols, &rows));
  EXPECT_EQ(rows, 0);
}
