/*
 * Converts signals to a table of equally long float columns and back, with NaN as the mark of an
 * empty cell. fill_table copies a signal in, or makes sample data without one; the insert and
 * delete methods then keep columns, labels and row count in step. signal_from_table builds a new
 * signal from the result. Where a kind has an x column it is column 0, computed from step and
 * origin. Two helpers turn a single cell into text and back.
 */
#include "app/signal_table.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <new>

#include "draw/signal_kinds.h"
#include "signal/listed_signal.h"
#include "signal/number_text.h"

namespace {

// NaN is not equal even to itself, so an empty cell must be found with isnan, not by comparing.
constexpr float kEmpty = std::numeric_limits<float>::quiet_NaN();
constexpr int32_t kMaxChannelColumns = 128;

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

// The channel count of the signal the table builds and its first data column.
struct Channels {
  int32_t kind;
  int32_t count;
  int32_t first;
};

Channels channels_of(const CTovSignalTable& t) {
  const int32_t cols = t.Columns();
  switch (t.kind) {
    // A plot takes two or three columns and ignores further ones; with a single column, the second
    // reads as empty.
    case kSigPlot: return {t.kind, cols > 2 ? 3 : 2, 0};
    case kSigIbi: return {t.kind, 1, 0};
    case kSigComplex: return {t.kind, 2, 1};
    case kSigChannel: return {t.kind, cols - 1, 1};
    // More than one value column turns other kinds into a channel signal: an x column and three
    // value columns give three channels.
    default: return cols > 2 ? Channels{kSigChannel, cols - 1, 1} : Channels{t.kind, 1, 1};
  }
}

}  // namespace

// Drops all earlier cells and labels; negative counts become 0.
void CTovSignalTable::Create(int32_t row_count, int32_t col_count) {
  rows = row_count < 0 ? 0 : row_count;
  columns.assign(static_cast<size_t>(col_count < 0 ? 0 : col_count), std::vector<float>(static_cast<size_t>(rows), kEmpty));
  labels.assign(columns.size(), std::string());
}

// Positions outside the table count as empty, so Value can be called with any row and column.
bool CTovSignalTable::IsEmpty(int32_t row, int32_t col) const {
  if (row < 0 || row >= rows || col < 0 || col >= Columns()) return true;
  return std::isnan(columns[static_cast<size_t>(col)][static_cast<size_t>(row)]);
}

float CTovSignalTable::Value(int32_t row, int32_t col) const {
  // Empty cells give 0, which is also what they become in a signal.
  return IsEmpty(row, col) ? 0.0f : columns[static_cast<size_t>(col)][static_cast<size_t>(row)];
}

void CTovSignalTable::InsertRows(int32_t at, int32_t n) {
  if (n <= 0) return;
  // A position outside the table appends, while DeleteRows ignores one.
  if (at < 0 || at > rows) at = rows;
  for (auto& c : columns) c.insert(c.begin() + at, static_cast<size_t>(n), kEmpty);
  rows += n;
}

void CTovSignalTable::DeleteRows(int32_t at, int32_t n) {
  if (at < 0 || at >= rows || n <= 0) return;
  // Compared with the rows left, since at + n could overflow.
  if (n > rows - at) n = rows - at;
  for (auto& c : columns) c.erase(c.begin() + at, c.begin() + at + n);
  rows -= n;
}

void CTovSignalTable::InsertColumns(int32_t at, int32_t n) {
  if (n <= 0) return;
  if (at < 0 || at > Columns()) at = Columns();
  columns.insert(columns.begin() + at, static_cast<size_t>(n), std::vector<float>(static_cast<size_t>(rows), kEmpty));
  // Labels move with their columns, so both vectors keep the same length.
  labels.insert(labels.begin() + at, static_cast<size_t>(n), std::string());
}

void CTovSignalTable::DeleteColumns(int32_t at, int32_t n) {
  if (at < 0 || at >= Columns() || n <= 0) return;
  if (n > Columns() - at) n = Columns() - at;
  columns.erase(columns.begin() + at, columns.begin() + at + n);
  labels.erase(labels.begin() + at, labels.begin() + at + n);
}

// Also true for a kind that no table shows; table_shows_kind tells those apart.
bool has_x_column(int32_t kind) { return signal_kind(kind).table != CTovTableUse::kNoXColumn; }

bool table_shows_kind(int32_t kind) { return signal_kind(kind).table != CTovTableUse::kNone; }

namespace {

// The decimal number a float was written as: its shortest text read back in
// double (0.01f gives 0.01, not 0.0099999998).
double decimal_of(float value) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  // Starts as the plain value, which stays if the text cannot be read.
  double d = value;
  std::from_chars(buf, r.ptr, d);
  return d;
}

}  // namespace

void update_x_column(CTovSignalTable& t) {
  if (!has_x_column(t.kind) || t.Columns() < 1) return;
  t.labels[0] = "x value";
  std::vector<float>& x = t.columns[0];
  // In decimal, so that the x of row 5 with a step of 0.01 is the float
  // nearest 0.05 (shown "0.05"), not float rounding noise (0.049999997).
  const double step = decimal_of(t.x_step), origin = decimal_of(t.x_origin);
  // Each x comes from its row number and not from adding up steps, so rounding errors do not grow
  // down the column.
  for (int32_t i = 0; i < t.rows; ++i) x[static_cast<size_t>(i)] = static_cast<float>(i * step + origin);
}

void fill_table(CTovSignalTable& t, const CTovSignal* sig, int32_t kind) {
  // A signal of a kind the table cannot show is treated as no signal, and the sample data for the
  // given kind appears.
  if (sig && !table_shows_kind(sig->Type)) sig = nullptr;
  int32_t rows = 12, cols = 2;
  t.text.clear();
  if (sig) {
    t.x_step = sig->Scale;
    t.x_origin = sig->Shift;
    t.channels = sig->Dim;
    t.kind = sig->Type;
    t.text = sig->GetTitle();
    rows = sig->GetSize();
    t.y_step = 1.0f;
    t.y_origin = 0.0f;
    switch (t.kind) {
      case kSigPlot: cols = sig->Dim; break;
      case kSigIbi: cols = 1; break;
      case kSigGrid:
        cols = sig->Grid.xsize;
        rows = sig->Grid.ysize;
        t.y_step = static_cast<float>(sig->Grid.yscale);
        t.y_origin = static_cast<float>(sig->Grid.yshift);
        break;
      default: cols = sig->Dim + 1;
    }
  } else {
    t.kind = kind < 1 ? 1 : kind;
    t.x_step = t.y_step = 1.0f;
    t.x_origin = t.y_origin = 0.0f;
    t.channels = 1;
    if (t.kind == kSigPlot) t.channels = 2;
    if (t.kind == kSigIbi) cols = 1;
    if (t.kind == kSigGrid) t.channels = 3, cols = 12;
  }
  t.Create(rows, cols);
  update_x_column(t);
  static const char* const kPlotLabels[3] = {"value X", "value Y", "value Z"};
  if (t.kind == kSigGrid) {
    for (int32_t c = 0; c < cols; ++c) {
      t.labels[static_cast<size_t>(c)] = numbered("Value ", c + 1);
      std::vector<float>& col = t.columns[static_cast<size_t>(c)];
      for (int32_t r = 0; r < rows; ++r) {
        if (sig) {
          col[static_cast<size_t>(r)] = sig->Grid.rows[r][c];
        } else {
          // The sample grid is a ridge with a zero border: of its 12 rows, inner row 3 holds 3,
          // row 6 holds 6 and row 9 holds 3 again.
          const bool border = r == 0 || r == rows - 1 || c == 0 || c == cols - 1;
          col[static_cast<size_t>(r)] = border ? 0.0f : static_cast<float>(r <= rows / 2 ? r : rows - r);
        }
      }
    }
    return;
  }
  const bool data_from_zero = !has_x_column(t.kind);
  for (int32_t ch = 0; ch < t.channels; ++ch) {
    const int32_t c = data_from_zero ? ch : ch + 1;
    // Channels beyond the last column are left out.
    if (c >= cols) break;
    t.labels[static_cast<size_t>(c)] = data_from_zero ? (ch < 3 ? kPlotLabels[ch] : "") : numbered("Value ", ch + 1);
    std::vector<float>& col = t.columns[static_cast<size_t>(c)];
    // Signal channels count from 1. Without data the column is filled with its row numbers 0, 1, 2
    // and so on.
    const float* data = sig ? sig->GetData(static_cast<int16_t>(ch + 1)) : nullptr;
    for (int32_t r = 0; r < rows; ++r) col[static_cast<size_t>(r)] = data ? data[r] : static_cast<float>(r);
  }
}

// The caller owns the returned signal; null means an empty table, too many columns or no memory.
CTovSignal* signal_from_table(const CTovSignalTable& t) {
  if (t.rows < 1 || t.Columns() < 1) return nullptr;
  // The x column counts as well, which leaves at most 127 channels.
  if ((t.kind == kSigSignal || t.kind == kSigChannel) && t.Columns() > kMaxChannelColumns) return nullptr;
  auto* sig = new (std::nothrow) CTovSignal;
  if (!sig) return nullptr;
  sig->Scale = t.x_step;
  sig->Shift = t.x_origin;
  sig->Type = t.kind;
  sig->SetTitle(t.text, 0);
  if (t.kind == kSigGrid) {
    sig->Grid.yscale = t.y_step;
    sig->Grid.yshift = t.y_origin;
    float** cells = sig->Grid.Alloc(t.Columns(), t.rows);
    if (!cells) {
      delete sig;
      return nullptr;
    }
    sig->Grid.yscale = t.y_step;
    sig->Grid.yshift = t.y_origin;
    sig->Dim = 3;
    for (int32_t r = 0; r < t.rows; ++r)
      for (int32_t c = 0; c < t.Columns(); ++c) cells[r][c] = t.Value(r, c);
    return sig;
  }
  const Channels ch = channels_of(t);
  sig->Type = ch.kind;
  std::vector<float*> arrays(static_cast<size_t>(ch.count), nullptr);
  for (int32_t k = 0; k < ch.count; ++k) {
    float* a = new (std::nothrow) float[static_cast<size_t>(t.rows) + 2];
    if (!a) {
      // Arrays not yet made are still null, and delete[] accepts those.
      for (float* p : arrays) delete[] p;
      delete sig;
      return nullptr;
    }
    // Columns the table no longer has read as empty cells.
    for (int32_t r = 0; r < t.rows; ++r) a[r] = t.Value(r, ch.first + k);
    arrays[static_cast<size_t>(k)] = a;
  }
  sig->SetMultiData(arrays.data(), t.rows, static_cast<int16_t>(ch.count));
  return sig;
}

std::string cell_text(float value) {
  if (std::isnan(value)) return std::string();
  // Infinities and values of either sign at or beyond the limit share one text, so their sign is
  // lost.
  if (!std::isfinite(value) || std::fabs(value) >= kUndefined) return format_sample(kUndefined);
  char buf[32];
  // Gives the shortest text that reads back as the same float: 0.1f becomes "0.1".
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// Blank text is valid and means an empty cell; on false, *value is unchanged.
bool read_cell_text(const std::string& text, float* value) {
  size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) {
    *value = kEmpty;
    return true;
  }
  // The end is one past the last character that is not blank: " 1.5 " gives 1 and 4.
  size_t b = text.find_last_not_of(" \t") + 1;
  double d = 0.0;
  if (!parse_number_token(&d, text.c_str(), static_cast<int>(a), static_cast<int>(b))) return false;
  *value = std::fabs(d) >= static_cast<double>(kUndefined) ? kUndefined : static_cast<float>(d);
  return true;
}
