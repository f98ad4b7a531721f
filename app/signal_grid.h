// The table control of the edit-signal window: a wxGrid over a virtual table
// (CTovGridTable) that reads and writes the float columns of a
// CTovSignalTable directly, so no cell holds a string and a signal of 10^6
// samples opens at once.
//
// It adds the popup menus of the column and row labels (insert, copy,
// delete, paste), tracks the selected rectangle and the current cell, keeps
// the x-value column read-only, and copies and pastes through the clipboard
// in the export number format of the preferences.
#pragma once

#include <wx/grid.h>
#include <wx/menu.h>

#include <memory>
#include <string>

#include "app/signal_table.h"
#include "signal/frame_services.h"

// The virtual table: the grid's view of a CTovSignalTable it owns.
class CTovGridTable : public wxGridTableBase {
 public:
  CTovSignalTable& Data() { return data_; }
  const CTovSignalTable& Data() const { return data_; }
  // Tells the grid that the whole table changed size.
  void Reset();

  int GetNumberRows() override { return data_.rows; }
  int GetNumberCols() override { return data_.Columns(); }
  bool IsEmptyCell(int row, int col) override { return data_.IsEmpty(row, col); }
  wxString GetValue(int row, int col) override;
  // Text that is no number leaves the cell unchanged.
  void SetValue(int row, int col, const wxString& value) override;
  void Clear() override;
  bool InsertRows(size_t pos, size_t n) override;
  bool AppendRows(size_t n) override;
  bool DeleteRows(size_t pos, size_t n) override;
  bool InsertCols(size_t pos, size_t n) override;
  bool AppendCols(size_t n) override;
  bool DeleteCols(size_t pos, size_t n) override;
  wxString GetColLabelValue(int col) override;
  void SetColLabelValue(int col, const wxString& label) override;

 private:
  void Notify(int message, int a, int b);
  CTovSignalTable data_;
  int shown_rows_ = 0, shown_cols_ = 0;
};

// A selected rectangle of cells, inclusive bounds; all -1 when none.
struct CTovCellRect {
  int32_t top = -1, left = -1, bottom = -1, right = -1;
  bool Empty() const { return top < 0; }
};

class CTovGrid : public wxGrid {
 public:
  enum : int {
    kDeleteColumns = 184,
    kInsertColumn = 185,
    kDeleteRows = 186,
    kInsertRows = 188,
    kCopyColumns = 189,
    kCopyRows = 190,
    kInsertRow = 191,
    kPaste = 192,
  };

  CTovGrid(wxWindow* parent, int left);
  ~CTovGrid() override;

  CTovSignalTable& Table() { return table_->Data(); }
  // Fills the table as the edit-signal window does and shows it.
  void Fill(const CTovSignal* sig, int32_t kind);
  // (Re)writes the x-value column of a kind that has one.
  void UpdateXColumn();

  void CopySelected();
  void DeleteSelected();
  void Paste();
  // The selection as text in the export format (separator and decimal). A
  // decimal comma never shares the separator: ';' takes its place then, and
  // *note (when given) says so.
  std::string SelectedText(const CTovAsciiExport& format, std::string* note = nullptr);
  // Pastes a text of number columns (read with the export format, and ';'
  // where the copy switched to it).
  void PasteText(const std::string& text, const CTovAsciiExport& format);
  // Inserts n rows at the right-clicked row ("Insert rows" without asking).
  void InsertRowsAtLabel(int n);
  // "Insert rows" with the answer to "Number of rows:": only a number above 0 inserts.
  void InsertRowsFromAnswer(const wxString& answer);

  const CTovCellRect& Selection() const { return selection_; }
  int32_t CurrentRow() const { return current_row_; }
  int32_t CurrentCol() const { return current_col_; }
  // The label the last right click hit (column -1 for a row label).
  void SetLabelClick(int row, int col) { label_row_ = row, label_col_ = col; }
  wxMenu* ColumnMenu() const { return column_menu_.get(); }
  wxMenu* RowMenu() const { return row_menu_.get(); }
  void RunPopupCommand(int id);

 private:
  void OnLabelRightClick(wxGridEvent& event);
  void OnCellLeftClick(wxGridEvent& event);
  void OnRangeSelect(wxGridRangeSelectEvent& event);
  void OnSelectCell(wxGridEvent& event);
  void OnPopupMenu(wxCommandEvent& event);

  CTovGridTable* table_;  // owned by the grid
  std::unique_ptr<wxMenu> column_menu_, row_menu_;
  int32_t label_row_ = -1, label_col_ = -1;
  CTovCellRect selection_;
  int32_t current_row_ = -1, current_col_ = -1;
};

// Splits a text of number lines into columns (export separator and decimal
// character; ';' where a decimal comma would share the separator); columns[c][r], rows without a value in a column read empty.
// false when the text holds no number.
bool read_number_columns(const std::string& text, const CTovAsciiExport& format,
                         std::vector<std::vector<float>>* columns, int32_t* rows);
