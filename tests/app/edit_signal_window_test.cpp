// The edit-signal window under a virtual X server: a new table becomes a
// signal when the window closes with OK (and none on Cancel), a signal's
// table is cut and pasted into with the rows where the cursor is, the
// original signal stays as it was, kinds the table cannot show open
// nothing, and at exit the question comes before the session is saved, so
// the next start has the new signal.
#include <wx/grid.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "app/grid_child.h"
#include "app/main_frame.h"
#include "frame_fixture.h"
#include "app/signal_grid.h"
#include "dialogs/modal_hooks.h"
#include "gui_test_env.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

namespace {

std::vector<float> Samples(const CTovSignal& s) {
  const float* d = s.GetData(1);
  return d ? std::vector<float>(d, d + s.GetSize()) : std::vector<float>{};
}

class EditSignalWindowTest : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    modal_hooks().ok_cancel = [this](const wxString& message, const wxString& caption) {
      questions_.push_back((message + "|" + caption).utf8_string());
      return answer_;
    };
  }
  CTovSignalBar& Bar() { return *frame_->Core().Bar(); }
  // A listed signal of n samples 0, 1, ... with step 0.5 from 1.
  CTovSignal* AddRamp(int n, const char* file) {
    auto* s = new CTovSignal;
    auto* data = new float[static_cast<size_t>(n) + 2];
    for (int i = 0; i < n; ++i) data[i] = static_cast<float>(i);
    s->SetData(data, n);
    s->Scale = 0.5f;
    s->Shift = 1.0f;
    s->Dim = 1;
    s->SetTitle("A ramp with a title longer than thirty characters", 0);
    s->SetFileName(file);
    EXPECT_GE(Bar().AddSignal(s, false), 0);
    return s;
  }

  bool answer_ = true;
  std::vector<std::string> questions_;
};

}  // namespace

TEST_F(EditSignalWindowTest, ANewTableBecomesASignalOnOkAndNoneOnCancel) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    answer_ = ok;
    questions_.clear();
    const int16_t before = Bar().GetCount();
    CTovGridChild* window = frame_->OpenGridWindow(nullptr, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), "Edit signal window :");
    EXPECT_EQ(window->Kind(), 4);
    CTovGrid* grid = window->Grid();
    EXPECT_EQ(grid->GetNumberRows(), 12);
    EXPECT_EQ(grid->GetNumberCols(), 2);
    EXPECT_EQ(grid->GetColLabelValue(0), "x value");
    EXPECT_EQ(grid->GetColLabelValue(1), "Value 1");
    if (ok) {
      EXPECT_TRUE(gui_test::screenshot(window, "edit_signal_window"));
    }
    window->Close(true);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(questions_, std::vector<std::string>{"Create new signal|Create"});
    ASSERT_EQ(Bar().GetCount(), before + (ok ? 1 : 0));
    if (!ok) continue;
    CTovSignal* made = Bar().GetSignal(static_cast<int16_t>(Bar().GetCount() - 1));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Type, 1);
    EXPECT_EQ(made->Scale, 1.0f);
    EXPECT_EQ(made->Shift, 0.0f);
    EXPECT_EQ(Samples(*made), (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  }
}

TEST_F(EditSignalWindowTest, CutRowsPasteAtTheCursorAndTheOriginalStays) {
  CTovSignal* ramp = AddRamp(5, "/data/ramp.hva");
  CTovGridChild* window = frame_->OpenGridWindow(ramp, 1);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetTitle(), "ramp.hva , T: " + ramp->GetTitle(30));
  CTovGrid* grid = window->Grid();
  ASSERT_EQ(grid->GetNumberRows(), 5);
  EXPECT_EQ(grid->GetCellValue(1, 0), "1.5");  // x of row 1

  // Rows 1 and 2 of the value column go to the clipboard and out of the table.
  grid->SelectBlock(1, 1, 2, 1);
  EXPECT_EQ(window->Cut(), 0);
  ASSERT_EQ(grid->GetNumberRows(), 3);
  EXPECT_EQ(grid->GetCellValue(1, 1), "3");
  // With the cursor in row 0 and nothing selected, the rows go in before it.
  grid->ClearSelection();
  grid->SetGridCursor(0, 1);
  window->Paste();
  ASSERT_EQ(grid->GetNumberRows(), 5);

  const int16_t before = Bar().GetCount();
  window->Close(true);
  wxTheApp->ProcessIdle();
  ASSERT_EQ(Bar().GetCount(), before + 1);
  CTovSignal* made = Bar().GetSignal(static_cast<int16_t>(Bar().GetCount() - 1));
  EXPECT_EQ(Samples(*made), (std::vector<float>{1, 2, 0, 3, 4}));
  EXPECT_EQ(made->Scale, 0.5f);
  EXPECT_EQ(made->Shift, 1.0f);
  EXPECT_EQ(Samples(*ramp), (std::vector<float>{0, 1, 2, 3, 4}));
}

TEST_F(EditSignalWindowTest, KindsTheTableCannotShowOpenNothing) {
  CTovSignal* ramp = AddRamp(8, "cwt.hva");
  for (int32_t kind : {2, 4, 8, 16, 32}) {
    ramp->Type = kind;
    EXPECT_EQ(frame_->OpenGridWindow(ramp, 1), nullptr) << kind;
  }
  ramp->Type = 1;
  EXPECT_TRUE(questions_.empty());
}

TEST_F(EditSignalWindowTest, AtExitTheQuestionComesBeforeTheSessionIsSaved) {
  Bar().RemoveAll();
  CTovGridChild* window = frame_->OpenGridWindow(nullptr, 1);
  ASSERT_NE(window, nullptr);
  window->Grid()->SetCellValue(3, 1, "42");
  Stop();
  EXPECT_EQ(questions_, std::vector<std::string>{"Create new signal|Create"});
  // The next start restores the saved set: the new signal is in it.
  frame_ = Start();
  ASSERT_EQ(Bar().GetCount(), 1);
  EXPECT_EQ(Samples(*Bar().GetSignal(0)), (std::vector<float>{0, 1, 2, 42, 4, 5, 6, 7, 8, 9, 10, 11}));
}
