// The values of an edit-signal table: one float column per table column
// (an empty cell is NaN), the column labels, and the fields the grid window
// fills from a signal and reads back when it builds a new one.
//
// Cells are floats, not texts, so a table of 10^6 samples costs 4 MB per
// column and opens at once; a cell's text is the shortest form that reads
// back as the same float, so editing never loses digits silently.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CTovSignal;

struct CTovSignalTable {
  float x_step = 1.0f, x_origin = 0.0f;
  float y_step = 1.0f, y_origin = 0.0f;
  int32_t channels = 1;
  int32_t kind = 1;  // a CTovSigKind value
  std::string text;  // the title of the new signal
  int32_t rows = 0;
  std::vector<std::vector<float>> columns;  // columns[c][r]
  std::vector<std::string> labels;          // one per column ("" = the default A, B, ...)

  int32_t Columns() const { return static_cast<int32_t>(columns.size()); }
  // rows x cols empty cells with default labels.
  void Create(int32_t row_count, int32_t col_count);
  bool IsEmpty(int32_t row, int32_t col) const;
  // The cell's value; an empty cell or one outside the table reads 0.
  float Value(int32_t row, int32_t col) const;
  void InsertRows(int32_t at, int32_t n);
  void DeleteRows(int32_t at, int32_t n);
  void InsertColumns(int32_t at, int32_t n);
  void DeleteColumns(int32_t at, int32_t n);
};

// Whether the kind's table has an x-value column, and whether the table can
// show a signal of the kind at all: as the kind's row of the kind table
// (draw/signal_kinds.h) says. Plots, IBI series and grids have no x-value
// column; the wavelet transforms, the energy map and the contour are not shown.
bool has_x_column(int32_t kind);
bool table_shows_kind(int32_t kind);
// Column 0 of a kind with x-value column: label "x value", row i holds
// i * x step + x origin. Nothing for the other kinds.
void update_x_column(CTovSignalTable& table);
// Sizes, labels and fills the table from the signal, or for a new signal of
// the kind when sig is null (or of a kind the table cannot show).
void fill_table(CTovSignalTable& table, const CTovSignal* sig, int32_t kind);
// The new signal the table describes, or null: no rows or no columns, more
// than 128 columns for kinds 1 and 128, or memory short. Empty cells read 0.
CTovSignal* signal_from_table(const CTovSignalTable& table);

// The text of a cell value: the shortest form that reads back as the same
// float; the undefined marker keeps its printed form.
std::string cell_text(float value);
// Reads a cell text (',' as '.'); empty text gives an empty cell (NaN).
// false for text that is no number.
bool read_cell_text(const std::string& text, float* value);
