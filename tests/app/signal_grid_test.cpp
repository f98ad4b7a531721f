// The signal grid control under a virtual X server: the x-value column,
// deleting, copying and pasting selections, and a signal of 10^6 samples.
#include <wx/frame.h>

#include <gtest/gtest.h>

#include <memory>

#include "app/signal_grid.h"
#include "signal/listed_signal.h"
#include "wx_test_env.h"

namespace {

struct GridFixture : ::testing::Test {
  void SetUp() override {
    REQUIRE_GUI();
    frame = new wxFrame(nullptr, wxID_ANY, "grid", wxDefaultPosition, wxSize(600, 400));
    grid = new CTovGrid(frame, -1);
    frame->Show();
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    if (wx_test::g_gui) wx_test::pump();
  }
  void Select(int top, int left, int bottom, int right) {
    grid->ClearSelection();
    grid->SelectBlock(top, left, bottom, right);
  }
  void Click(int row, int col) {
    wxGridEvent e(grid->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, grid, row, col);
    grid->GetEventHandler()->ProcessEvent(e);
    grid->SetGridCursor(row, col);
  }
  wxFrame* frame = nullptr;
  CTovGrid* grid = nullptr;
};

}  // namespace

TEST_F(GridFixture, XValueColumnIsLabelledAndReadOnly) {
  grid->Fill(nullptr, 1);
  EXPECT_EQ(grid->GetNumberRows(), 12);
  EXPECT_EQ(grid->GetNumberCols(), 2);
  EXPECT_EQ(grid->GetColLabelValue(0), "x value");
  EXPECT_EQ(grid->GetColLabelValue(1), "Value 1");
  EXPECT_EQ(grid->GetCellValue(7, 0), "7");
  Click(3, 0);
  EXPECT_FALSE(grid->IsEditable());
  Click(3, 1);
  EXPECT_TRUE(grid->IsEditable());

  // A plot has no x-value column: column 0 stays editable.
  grid->Fill(nullptr, 64);
  EXPECT_EQ(grid->GetColLabelValue(0), "value X");
  Click(2, 0);
  EXPECT_TRUE(grid->IsEditable());
}

// Every column holds the longest text a float can have, whole: no first
// digit of a right-aligned cell is cut.
TEST_F(GridFixture, ColumnsHoldTheLongestFloatText) {
  auto* sig = new CTovSignal;
  auto* data = new float[5]{-1.1754944e-38f, -3.4028235e+37f, 0.049999997f};
  sig->SetData(data, 3);
  sig->Scale = 0.01f;
  sig->Validate();
  grid->Fill(sig, 1);
  for (int row = 0; row < 3; ++row) {
    const wxString text = grid->GetCellValue(row, 1);
    EXPECT_LE(grid->GetTextExtent(text).x + 4, grid->GetColSize(1)) << text;
  }
  EXPECT_EQ(grid->GetCellValue(2, 1), "0.049999997");
  EXPECT_EQ(grid->GetCellValue(2, 0), "0.02");
  delete sig;
}

TEST_F(GridFixture, EditedCellsKeepEveryDigit) {
  grid->Fill(nullptr, 1);
  grid->SetCellValue(4, 1, "1000000.1");
  EXPECT_EQ(grid->Table().Value(4, 1), 1000000.1f);
  EXPECT_EQ(grid->GetCellValue(4, 1), "1000000.1");
  grid->SetCellValue(4, 1, "not a number");  // leaves the cell as it was
  EXPECT_EQ(grid->Table().Value(4, 1), 1000000.1f);
}

TEST_F(GridFixture, DeleteSelectedRemovesRowsOrColumns) {
  grid->Fill(nullptr, 1);
  Select(2, 0, 4, 1);
  EXPECT_EQ(grid->Selection().top, 2);
  EXPECT_EQ(grid->Selection().bottom, 4);
  grid->DeleteSelected();
  ASSERT_EQ(grid->GetNumberRows(), 9);
  EXPECT_EQ(grid->GetCellValue(2, 1), "5");
  EXPECT_EQ(grid->GetCellValue(2, 0), "5");  // the x values are not rewritten
  EXPECT_TRUE(grid->Selection().Empty());

  grid->AppendCols(2);
  Select(1, 1, 1, 2);  // one row: its columns go
  grid->DeleteSelected();
  EXPECT_EQ(grid->GetNumberCols(), 2);
  EXPECT_EQ(grid->GetNumberRows(), 9);
}

TEST_F(GridFixture, CopySelectedUsesSeparatorAndDecimal) {
  grid->Fill(nullptr, 1);
  grid->SetCellValue(1, 1, "2.5");
  CTovAsciiExport format;
  format.separator = 0;
  format.decimal_point = false;
  Select(0, 0, 1, 1);
  EXPECT_EQ(grid->SelectedText(format), "0\t0\n1\t2,5\n");
}

TEST_F(GridFixture, DecimalCommaCopiesWithSemicolonsAndPastesBack) {
  // Comma separator (3) and decimal comma: the fields could not be told
  // apart, so ';' separates them and a note says so.
  CTovAsciiExport format;
  format.separator = 3;
  format.decimal_point = false;
  grid->Fill(nullptr, 1);
  grid->SetCellValue(1, 1, "2.5");
  grid->SetCellValue(2, 1, "-0.125");
  Select(0, 0, 2, 1);
  std::string note;
  const std::string text = grid->SelectedText(format, &note);
  EXPECT_EQ(text, "0;0\n1;2,5\n2;-0,125\n");
  EXPECT_FALSE(note.empty());
  // Pasted into the value column with the same settings: the first field of
  // every line, with its decimal comma.
  grid->Fill(nullptr, 1);
  Select(5, 1, 7, 1);
  grid->PasteText("2,5;7\n-0,125;8\n1000,75;9\n", format);
  EXPECT_EQ(grid->GetCellValue(5, 1), "2.5");
  EXPECT_EQ(grid->GetCellValue(6, 1), "-0.125");
  EXPECT_EQ(grid->GetCellValue(7, 1), "1000.75");
  // Other separators keep their own character with a decimal comma.
  format.separator = 0;
  note.clear();
  Select(5, 0, 5, 1);
  EXPECT_EQ(grid->SelectedText(format, &note), "5\t2,5\n");
  EXPECT_TRUE(note.empty());
}

TEST_F(GridFixture, PasteAppendsInsertsOrFillsTheSelection) {
  CTovAsciiExport format;
  format.separator = 0;
  const std::string three_rows = "10\n11\n12\n";

  grid->Fill(nullptr, 1);
  grid->SetGridCursor(11, 1);  // the last row: the rows are appended
  grid->PasteText(three_rows, format);
  ASSERT_EQ(grid->GetNumberRows(), 15);
  EXPECT_EQ(grid->GetCellValue(12, 1), "10");
  EXPECT_EQ(grid->GetCellValue(14, 1), "12");
  EXPECT_EQ(grid->GetCellValue(14, 0), "14");  // the x column follows

  grid->Fill(nullptr, 1);
  grid->SetGridCursor(0, 1);  // inserted before row 0
  grid->PasteText(three_rows, format);
  ASSERT_EQ(grid->GetNumberRows(), 15);
  EXPECT_EQ(grid->GetCellValue(0, 1), "10");
  EXPECT_EQ(grid->GetCellValue(3, 1), "0");

  grid->Fill(nullptr, 1);
  Select(2, 0, 6, 1);  // five rows from column 0: the x column is skipped
  grid->PasteText(three_rows, format);
  EXPECT_EQ(grid->GetNumberRows(), 12);
  EXPECT_EQ(grid->GetCellValue(2, 1), "10");
  EXPECT_EQ(grid->GetCellValue(4, 1), "12");
  EXPECT_EQ(grid->GetCellValue(5, 1), "5");  // beyond the clipboard: unchanged
  EXPECT_EQ(grid->GetCellValue(2, 0), "2");
  grid->Refresh();
  grid->Update();

  const int rows = grid->GetNumberRows();
  grid->PasteText("no numbers", format);
  EXPECT_EQ(grid->GetNumberRows(), rows);
}

TEST_F(GridFixture, InsertRowAtTheClickedLabel) {
  grid->Fill(nullptr, 1);
  grid->SetLabelClick(3, -1);
  grid->RunPopupCommand(CTovGrid::kInsertRow);
  ASSERT_EQ(grid->GetNumberRows(), 13);
  EXPECT_EQ(grid->GetCellValue(3, 1), "");
  EXPECT_EQ(grid->GetCellValue(4, 1), "3");
  EXPECT_EQ(grid->GetCellValue(12, 0), "12");
  for (const char* refused : {"abc", "0", "-2", ""}) {
    grid->InsertRowsFromAnswer(refused);
    EXPECT_EQ(grid->GetNumberRows(), 13) << refused;
  }
  grid->InsertRowsFromAnswer("3");
  EXPECT_EQ(grid->GetNumberRows(), 16);
  EXPECT_EQ(grid->GetCellValue(15, 0), "15");
  grid->SetLabelClick(-1, 1);
  grid->RunPopupCommand(CTovGrid::kInsertColumn);
  EXPECT_EQ(grid->GetNumberCols(), 3);
}

TEST_F(GridFixture, MillionSampleSignalOpens) {
  const int n = 1000000;
  auto sig = std::make_unique<CTovSignal>();
  float* data = new float[n + 2];
  for (int i = 0; i < n; ++i) data[i] = static_cast<float>(i) * 0.5f;
  sig->SetData(data, n);
  sig->Scale = 0.001f;
  grid->Fill(sig.get(), 1);
  EXPECT_EQ(grid->GetNumberRows(), n);
  EXPECT_EQ(grid->GetCellValue(n - 1, 1), "499999.5");
  grid->MakeCellVisible(n - 1, 1);
  grid->Update();
}

TEST_F(GridFixture, Screenshot) {
  grid->Fill(nullptr, kSigGrid);
  frame->SetSize(600, 400);
  EXPECT_TRUE(wx_test::save_screenshot(frame, "signal_grid"));
}
