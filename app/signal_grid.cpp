/*
 * Shows a table of float columns in a grid control and changes it by editing, popup commands and
 * the clipboard. Cells become text only when the grid asks for them. Row and column changes go
 * through the table's overrides, which alter the data first and then send the grid a message.
 * Mouse and selection events store the clicked label, the selected rectangle and the current cell,
 * and the popup commands later act on these. Copying and pasting work from the same export format,
 * so copied text can be read back.
 */
#include "app/signal_grid.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textdlg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "draw/signal_clip_text.h"
#include "signal/ascii_handler.h"
#include "signal/message_bridges.h"
#include "signal/sig_record.h"

namespace {

// Column labels of columns without one: A, B, ..., Z, AA, AB, ...
std::string default_label(int col) {
  // Letters have no zero digit, so 1 is taken off before each division. Column 25 gives Z; column
  // 26 starts with n = 27, puts down A, goes on with n = 1 and puts another A in front: AA.
  std::string s;
  for (int n = col + 1; n > 0; n = (n - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
  return s;
}

// How text copied with the format is read back: with the separator the copy
// used, which is ';' where a decimal comma would share the separator.
CTovAsciiImport import_of(const CTovAsciiExport& format) {
  CTovAsciiImport in;
  // All flags are cleared first, so that exactly one separator is set below.
  in.tab = in.space = in.comma = in.semicolon = in.other = false;
  std::string switched;
  clip_separator(format, &switched);
  // A note in switched means that the copy used ';' instead of the chosen separator, which is case
  // 2. Values outside 0 to 3 take the first character of the fifth separator text, if there is
  // one.
  switch (switched.empty() ? format.separator : 2) {
    case 0: in.tab = true; break;
    case 1: in.space = true; break;
    case 2: in.semicolon = true; break;
    case 3: in.comma = true; break;
    default:
      in.other = true;
      if (format.separators.size() > 4 && !format.separators[4].empty()) in.other_char = format.separators[4][0];
  }
  in.decimal = format.decimal_point ? 1 : 0;
  return in;
}

}  // namespace

// ------------------------------------------------------------ the virtual table

void CTovGridTable::Notify(int message, int a, int b) {
  // A table that is not attached to a grid has no view; its data can still change, just without a
  // message.
  if (!GetView()) return;
  wxGridTableMessage m(this, message, a, b);
  GetView()->ProcessTableMessage(m);
}

// Needed after the data was replaced directly, as Fill does; the row and column overrides send
// their own messages. The shown counts hold the size the grid was last told, because data_ already
// has the new one by now.
void CTovGridTable::Reset() {
  // Old shape out, new shape in: the grid then lays itself out once.
  if (shown_rows_ > 0) Notify(wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, shown_rows_);
  if (shown_cols_ > 0) Notify(wxGRIDTABLE_NOTIFY_COLS_DELETED, 0, shown_cols_);
  shown_rows_ = data_.rows;
  shown_cols_ = data_.Columns();
  // The appended messages take the count first and no position, unlike the deleted ones above.
  if (shown_cols_ > 0) Notify(wxGRIDTABLE_NOTIFY_COLS_APPENDED, shown_cols_, 0);
  if (shown_rows_ > 0) Notify(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, shown_rows_, 0);
}

wxString CTovGridTable::GetValue(int row, int col) {
  // Covers cells outside the table too, so the grid may ask for any position.
  if (data_.IsEmpty(row, col)) return wxString();
  return wxString(cell_text(data_.Value(row, col)));
}

// Blank text is accepted and stores an empty cell, so wiping a cell in the editor clears it. The
// bounds are checked here because the value goes straight into the column vector.
void CTovGridTable::SetValue(int row, int col, const wxString& value) {
  if (row < 0 || row >= data_.rows || col < 0 || col >= data_.Columns()) return;
  float v = 0.0f;
  if (read_cell_text(value.utf8_string(), &v)) data_.columns[static_cast<size_t>(col)][static_cast<size_t>(row)] = v;
}

// Empties the cells but keeps the size and the labels, so the grid needs no size message.
void CTovGridTable::Clear() {
  for (auto& c : data_.columns) std::fill(c.begin(), c.end(), std::numeric_limits<float>::quiet_NaN());
}

// The data and the shown count are changed before the message, so that a grid reading the table
// while it handles the message finds the new size.
bool CTovGridTable::InsertRows(size_t pos, size_t n) {
  data_.InsertRows(static_cast<int32_t>(pos), static_cast<int32_t>(n));
  shown_rows_ = data_.rows;
  Notify(wxGRIDTABLE_NOTIFY_ROWS_INSERTED, static_cast<int>(pos), static_cast<int>(n));
  return true;
}

bool CTovGridTable::AppendRows(size_t n) {
  // Inserting at the row count puts the new rows at the end.
  data_.InsertRows(data_.rows, static_cast<int32_t>(n));
  shown_rows_ = data_.rows;
  Notify(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(n), 0);
  return true;
}

bool CTovGridTable::DeleteRows(size_t pos, size_t n) {
  if (pos >= static_cast<size_t>(data_.rows)) return false;
  // The count is cut to the rows that exist, so the message reports what was really removed: with
  // 10 rows, deleting 5 from row 8 removes 2.
  n = std::min(n, static_cast<size_t>(data_.rows) - pos);
  data_.DeleteRows(static_cast<int32_t>(pos), static_cast<int32_t>(n));
  shown_rows_ = data_.rows;
  Notify(wxGRIDTABLE_NOTIFY_ROWS_DELETED, static_cast<int>(pos), static_cast<int>(n));
  return true;
}

// New columns have no label and show their letter. The letters go by position, so unlabelled
// columns behind the new ones change theirs.
bool CTovGridTable::InsertCols(size_t pos, size_t n) {
  data_.InsertColumns(static_cast<int32_t>(pos), static_cast<int32_t>(n));
  shown_cols_ = data_.Columns();
  Notify(wxGRIDTABLE_NOTIFY_COLS_INSERTED, static_cast<int>(pos), static_cast<int>(n));
  return true;
}

bool CTovGridTable::AppendCols(size_t n) {
  data_.InsertColumns(data_.Columns(), static_cast<int32_t>(n));
  shown_cols_ = data_.Columns();
  Notify(wxGRIDTABLE_NOTIFY_COLS_APPENDED, static_cast<int>(n), 0);
  return true;
}

bool CTovGridTable::DeleteCols(size_t pos, size_t n) {
  if (pos >= static_cast<size_t>(data_.Columns())) return false;
  // Cut to the existing columns for the same reason as in DeleteRows.
  n = std::min(n, static_cast<size_t>(data_.Columns()) - pos);
  data_.DeleteColumns(static_cast<int32_t>(pos), static_cast<int32_t>(n));
  shown_cols_ = data_.Columns();
  Notify(wxGRIDTABLE_NOTIFY_COLS_DELETED, static_cast<int>(pos), static_cast<int>(n));
  return true;
}

wxString CTovGridTable::GetColLabelValue(int col) {
  if (col >= 0 && col < data_.Columns() && !data_.labels[static_cast<size_t>(col)].empty())
    return wxString::FromUTF8(data_.labels[static_cast<size_t>(col)]);
  return wxString(default_label(col));
}

void CTovGridTable::SetColLabelValue(int col, const wxString& label) {
  // Kept as UTF-8, which GetColLabelValue expects when it reads the label back.
  if (col >= 0 && col < data_.Columns()) data_.labels[static_cast<size_t>(col)] = label.utf8_string();
}

// ------------------------------------------------------------ the control

namespace {

// Sample text that the constructor measures for the column width: a sign, eight digits and a
// signed exponent.
constexpr const char* kWidestCell = "-1.1754944e-38";

}  // namespace

CTovGrid::CTovGrid(wxWindow* parent, int left)
    : wxGrid(parent, wxID_ANY, wxPoint(left, 0), wxSize(0, 500)), table_(new CTovGridTable) {
  // With true the grid deletes the table, so table_ is just a typed pointer to it and must not be
  // deleted here.
  SetTable(table_, true);
  SetDefaultCellAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
  // Wide enough for the longest text of a float, whose first digits a
  // right-aligned cell would otherwise cut off.
  SetDefaultColSize(std::max(GetDefaultColSize(), GetTextExtent(kWidestCell).x + 12), true);
  // A popup does not take over its menu, so the control keeps both menus alive itself.
  column_menu_ = std::make_unique<wxMenu>();
  column_menu_->Append(kInsertColumn, "Insert column");
  column_menu_->Append(kCopyColumns, "Copy selected");
  column_menu_->Append(kDeleteColumns, "Delete selected");
  column_menu_->Append(kPaste, "Paste");
  row_menu_ = std::make_unique<wxMenu>();
  row_menu_->Append(kInsertRow, "Insert row");
  row_menu_->Append(kInsertRows, "Insert rows");
  row_menu_->Append(kCopyRows, "Copy selected");
  row_menu_->Append(kDeleteRows, "Delete selected");
  row_menu_->Append(kPaste, "Paste");
  Bind(wxEVT_GRID_LABEL_RIGHT_CLICK, &CTovGrid::OnLabelRightClick, this);
  Bind(wxEVT_GRID_CELL_LEFT_CLICK, &CTovGrid::OnCellLeftClick, this);
  Bind(wxEVT_GRID_RANGE_SELECT, &CTovGrid::OnRangeSelect, this);
  Bind(wxEVT_GRID_SELECT_CELL, &CTovGrid::OnSelectCell, this);
  // One handler takes the whole id range 184 to 192, which holds every command of both menus. An
  // id in it without a command ends in the default case of RunPopupCommand.
  Bind(wxEVT_MENU, &CTovGrid::OnPopupMenu, this, kDeleteColumns, kPaste);
}

CTovGrid::~CTovGrid() = default;

void CTovGrid::Fill(const CTovSignal* sig, int32_t kind) {
  BeginBatch();
  // Replaces the data without the grid knowing, so Reset has to follow before the batch ends and
  // the grid paints again.
  fill_table(table_->Data(), sig, kind);
  table_->Reset();
  EndBatch();
  ForceRefresh();
}

void CTovGrid::UpdateXColumn() {
  if (!has_x_column(Table().kind)) return;
  BeginBatch();
  // Writes into the column directly and changes no size, so no table message is sent and the
  // repaint is asked for below.
  update_x_column(Table());
  EndBatch();
  ForceRefresh();
}

void CTovGrid::OnLabelRightClick(wxGridEvent& event) {
  // The label is stored before the menu opens, because the insert commands read it when they run.
  label_row_ = event.GetRow();
  label_col_ = event.GetCol();
  // Column -1 means a row label. The corner has row -1 as well, gets the row menu, and its inserts
  // go to row 0.
  PopupMenu(label_col_ != -1 ? column_menu_.get() : row_menu_.get(), event.GetPosition());
}

void CTovGrid::OnCellLeftClick(wxGridEvent& event) {
  // The x values follow from step and origin: column 0 is not edited.
  if (has_x_column(Table().kind)) {
    // Editing is switched for the whole grid by the column just clicked: a click in column 0 turns
    // it off, a click in another column turns it on again.
    const bool editable = event.GetCol() != 0;
    if (IsEditable() != editable) EnableEditing(editable);
  }
  // Lets the grid do its own work for the click, such as moving the cursor.
  event.Skip();
}

// Successive selection events grow one bounding rectangle: rows 2 to 3 and then rows 7 to 8 give
// rows 2 to 8, including those between. A single deselecting event drops it all.
void CTovGrid::OnRangeSelect(wxGridRangeSelectEvent& event) {
  if (event.Selecting()) {
    if (selection_.Empty()) {
      selection_ = {event.GetTopRow(), event.GetLeftCol(), event.GetBottomRow(), event.GetRightCol()};
    } else {
      selection_.top = std::min(selection_.top, static_cast<int32_t>(event.GetTopRow()));
      selection_.left = std::min(selection_.left, static_cast<int32_t>(event.GetLeftCol()));
      selection_.bottom = std::max(selection_.bottom, static_cast<int32_t>(event.GetBottomRow()));
      selection_.right = std::max(selection_.right, static_cast<int32_t>(event.GetRightCol()));
    }
  } else {
    selection_ = CTovCellRect{};
  }
  event.Skip();
}

// The current row decides where PasteText inserts when no rectangle is selected.
void CTovGrid::OnSelectCell(wxGridEvent& event) {
  if (event.Selecting()) {
    current_row_ = event.GetRow();
    current_col_ = event.GetCol();
  } else {
    current_row_ = current_col_ = -1;
  }
  event.Skip();
}

void CTovGrid::InsertRowsAtLabel(int n) {
  if (n <= 0) return;
  InsertRows(label_row_ < 0 ? 0 : label_row_, n);
  // The new rows arrive empty and push later rows down, while x depends on the row number, so the
  // whole x column is written again.
  UpdateXColumn();
}

void CTovGrid::InsertRowsFromAnswer(const wxString& answer) {
  long n = 0;
  wxString text = answer;
  // Blank text, which is also what a cancelled dialog returns, and text with anything besides the
  // number insert nothing. The upper limit keeps the cast to int in range.
  if (!text.Trim().Trim(false).empty() && text.ToLong(&n) && n > 0 && n <= 100000000) InsertRowsAtLabel(static_cast<int>(n));
}

void CTovGrid::RunPopupCommand(int id) {
  switch (id) {
    case kInsertColumn: InsertCols(label_col_ < 0 ? 0 : label_col_, 1); break;
    case kInsertRow: InsertRowsAtLabel(1); break;
    case kInsertRows: InsertRowsFromAnswer(wxGetTextFromUser("Number of rows:", "Insert rows", "1", nullptr)); break;
    case kDeleteColumns:
    case kDeleteRows: DeleteSelected(); break;
    case kCopyColumns:
    case kCopyRows: CopySelected(); break;
    case kPaste: Paste(); break;
    // Leaves without the refresh, since nothing was changed.
    default: return;
  }
  Refresh(true);
}

void CTovGrid::OnPopupMenu(wxCommandEvent& event) { RunPopupCommand(event.GetId()); }

void CTovGrid::DeleteSelected() {
  if (selection_.Empty()) return;
  // Works on a copy, so that a selection event raised during the deletion cannot change the bounds
  // in use.
  const CTovCellRect s = selection_;
  BeginBatch();
  if (s.top == s.bottom)
    DeleteCols(s.left, s.right - s.left + 1);
  else
    DeleteRows(s.top, s.bottom - s.top + 1);
  EndBatch();
  ClearSelection();
  selection_ = CTovCellRect{};
}

std::string CTovGrid::SelectedText(const CTovAsciiExport& format, std::string* note) {
  std::string text;
  if (selection_.Empty()) return text;
  const std::string sep = clip_separator(format, note);
  for (int32_t r = selection_.top; r <= selection_.bottom; ++r) {
    for (int32_t c = selection_.left; c <= selection_.right; ++c) {
      if (c > selection_.left) text += sep;
      // An empty cell adds no text but keeps its separator, so later cells stay in their columns.
      std::string cell = table_->GetValue(r, c).utf8_string();
      // The cell is changed before it is joined to the text, so the separators are untouched. With
      // a decimal comma and a comma separator, 0.5 and 1.25 become "0,5;1,25".
      if (!format.decimal_point) std::replace(cell.begin(), cell.end(), '.', ',');
      text += cell;
    }
    text += '\n';
  }
  return text;
}

void CTovGrid::CopySelected() {
  if (selection_.Empty()) return;
  std::string note;
  const std::string text = SelectedText(frame_services().Settings().ascii_export, &note);
  if (!note.empty()) msg_output_direct(note);
  // Opening fails while another program holds the clipboard; nothing is copied then.
  if (wxTheClipboard->Open()) {
    // The clipboard takes over the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    wxTheClipboard->Close();
  }
}

void CTovGrid::Paste() {
  wxString text;
  if (wxTheClipboard->Open()) {
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
      wxTextDataObject data;
      if (wxTheClipboard->GetData(data)) text = data.GetText();
    }
    wxTheClipboard->Close();
  }
  // When the clipboard gave no text, the empty string holds no numbers and PasteText leaves the
  // table as it is.
  PasteText(text.utf8_string(), frame_services().Settings().ascii_export);
}

void CTovGrid::PasteText(const std::string& text, const CTovAsciiExport& format) {
  const bool x_col = has_x_column(Table().kind);
  // Keeps pasted numbers out of the x column. A selection of column 0 alone then has left 1 and
  // right 0, which is a width of 0, and nothing is copied.
  if (x_col && !selection_.Empty() && selection_.left < 1) selection_.left = 1;
  std::vector<std::vector<float>> cols;
  int32_t rows = 0;
  // Checked before any row is added, so text without numbers changes no data.
  if (!read_number_columns(text, format, &cols, &rows)) return;
  const int32_t ncols = static_cast<int32_t>(cols.size());
  CTovSignalTable& t = Table();
  BeginBatch();
  int32_t row0 = 0, col0 = 0, nrows = rows, ncopy = ncols;
  if (selection_.Empty()) {
    col0 = selection_.left < 0 ? (x_col ? 1 : 0) : selection_.left;
    // Without a selection the text gets rows of its own. With 10 rows and 3 pasted, current row 4
    // puts them in rows 4 to 6 and moves the old row 4 to 7; the last row or no current row
    // appends them as rows 10 to 12.
    if (current_row_ < 0 || current_row_ >= t.rows - 1) {
      row0 = t.rows;
      AppendRows(rows);
    } else {
      row0 = current_row_;
      InsertRows(row0, rows);
    }
    // Columns that do not fit to the right of col0 are dropped; pasting never adds columns.
    ncopy = std::min(ncols, t.Columns() - col0);
  } else {
    row0 = selection_.top;
    col0 = selection_.left;
    // A selection is overwritten and limits the paste: three rows pasted into two selected ones
    // lose the third, while a shorter text leaves the remaining cells alone.
    nrows = std::min(rows, selection_.bottom - selection_.top + 1);
    ncopy = std::min(ncols, selection_.right - selection_.left + 1);
    ncopy = std::min(ncopy, t.Columns() - col0);
  }
  // Missing values are copied as well and empty their target cell.
  for (int32_t c = 0; c < ncopy; ++c)
    for (int32_t r = 0; r < nrows && row0 + r < t.rows; ++r)
      t.columns[static_cast<size_t>(col0 + c)][static_cast<size_t>(row0 + r)] = cols[static_cast<size_t>(c)][static_cast<size_t>(r)];
  // Inserted rows have no x yet, and the rows behind them have moved.
  if (x_col) update_x_column(t);
  EndBatch();
  ForceRefresh();
}

bool read_number_columns(const std::string& text, const CTovAsciiExport& format,
                         std::vector<std::vector<float>>* columns, int32_t* rows) {
  const CTovAsciiImport in = import_of(format);
  std::vector<double> values(kMaxLineValues);
  columns->clear();
  *rows = 0;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Text with CR LF line ends keeps the CR after getline.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    int16_t count = 0;
    // Blank lines and lines without numbers are skipped and do not count as rows.
    if (split_number_line(line.c_str(), &count, values.data(), in) < 1 || count < 1) continue;
    // A longer line adds columns, filled as empty for the rows already read: "1;2" followed by
    // "3;4;5" makes a third column of empty and 5.
    if (static_cast<size_t>(count) > columns->size())
      columns->resize(static_cast<size_t>(count),
                      std::vector<float>(static_cast<size_t>(*rows), std::numeric_limits<float>::quiet_NaN()));
    // Each column gets a value for this row, empty where the line is shorter, so all columns stay
    // equally long.
    for (size_t c = 0; c < columns->size(); ++c) {
      const double v = c < static_cast<size_t>(count) ? values[c] : std::nan("");
      (*columns)[c].push_back(std::isnan(v) ? std::numeric_limits<float>::quiet_NaN()
                              : std::fabs(v) >= static_cast<double>(kUndefined) ? kUndefined
                                                                                 : static_cast<float>(v));
    }
    // Raised last, because the resize above needs the number of rows before this line.
    ++*rows;
  }
  return *rows > 0;
}
