// Text windows under a virtual X server: opening a file, editing, saving
// (the old file kept when saving fails), printing into a memory DC, the
// close question, the message windows that only hide, and the child list.
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/main_frame.h"
#include "app/printout.h"
#include "app/text_window.h"
#include "app/tool_bar.h"
#include "wx_test_env.h"

namespace {

namespace fs = std::filesystem;

// Takes text windows through their life, from loading and editing to saving, printing and closing.
// The fixture removes the .Halvarind directory and starts a new main frame for each test, then
// closes it afterwards. The tests work on windows of that frame and compare the text control,
// files on disk, the status bar or pixels of a bitmap, while failures are read from one of the
// frame's message windows. The question asked before closing is a function shared by the text
// windows, so TearDown resets it to keep one test's answer out of the next.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary that is flushed and closed at the end of the statement, so the file is
// complete on return. Existing content is replaced.
void write_file(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

int g_questions = 0;
// Answers as if Cancel was chosen and counts how often it was asked. The counter is global, so a
// test must set it to 0 first.
bool answer_cancel(wxWindow*) {
  ++g_questions;
  return false;
}

struct TextWindowFixture : ::testing::Test {
  void SetUp() override {
    REQUIRE_GUI();
    fs::remove_all(wx_test::g_home / ".Halvarind");
    frame = new CTovFrame(CTovStartSwitches{}, {"Halvarind"});
    frame->StartInteractive();
    wx_test::pump();
  }
  void TearDown() override {
    CTovTextChild::SetCloseQuestion(nullptr);
    // The frame is still null if SetUp ended before creating it.
    if (!frame) return;
    // The frame is not deleted here: closing it schedules its destruction, which happens when the
    // event loop is pumped.
    frame->Close(true);
    wx_test::pump();
  }
  // Dark pixels in a bitmap: what was drawn in black.
  static int dark_pixels(const wxBitmap& bitmap) {
    wxImage image = bitmap.ConvertToImage();
    // Counts pixels whose red value is below 100, each comparison adding 0 or 1. For black on
    // white the red channel alone is enough.
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
      for (int x = 0; x < image.GetWidth(); ++x) n += image.GetRed(x, y) < 100;
    return n;
  }
  CTovFrame* frame = nullptr;
};

}  // namespace

TEST_F(TextWindowFixture, OpensAFileWithItsMenus) {
  const fs::path file = wx_test::g_home / "macro.hvm";
  write_file(file, "void main()\n{\n  Write(\"ä\");\n}\n");
  CTovTextChild* w = frame->OpenTextWindow(file.string());
  EXPECT_TRUE(w->IsShown());
  EXPECT_EQ(w->GetTitle(), "Text window");
  EXPECT_EQ(w->Kind(), CTovChild::kText);
  EXPECT_EQ(w->GetSize(), wxSize(600, 400));
  EXPECT_EQ(w->Text()->GetValue().utf8_string(), "void main()\n{\n  Write(\"ä\");\n}\n");
  EXPECT_EQ(w->Text()->FileName(), file.string());
  EXPECT_FALSE(w->Text()->IsModified());
  wxMenuBar* bar = w->GetMenuBar();
  ASSERT_EQ(bar->GetMenuCount(), 4u);
  const char* menus[] = {"File", "Edit", "Macro", "Help"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(bar->GetMenuLabelText(i), menus[i]);
  EXPECT_EQ(bar->GetLabel(CTovChild::kSaveText), "Save &text");
  // The message windows have no Macro menu.
  EXPECT_EQ(frame->MessageWindowOf(2)->GetMenuBar()->FindMenu("Macro"), wxNOT_FOUND);
  EXPECT_NE(std::find(CTovChild::Windows().begin(), CTovChild::Windows().end(), w), CTovChild::Windows().end());
  w->Close(true);
  wx_test::pump();
  // The window may be destroyed by now, so its pointer is only compared as an address and not
  // followed.
  EXPECT_EQ(std::find(CTovChild::Windows().begin(), CTovChild::Windows().end(), w), CTovChild::Windows().end());
}

TEST_F(TextWindowFixture, EditsAndSaves) {
  CTovTextChild* w = frame->OpenTextWindow();
  w->Text()->SetValue("first line\n");
  w->Text()->AppendText("second line\n");
  w->Text()->MarkDirty();
  EXPECT_TRUE(w->Text()->IsModified());
  const fs::path file = wx_test::g_home / "saved.txt";
  // The file exists before the save, which therefore has to replace its content and not add to it.
  write_file(file, "old content");
  ASSERT_TRUE(w->SaveText(file.string()));
  EXPECT_EQ(read_file(file), "first line\nsecond line\n");
  EXPECT_FALSE(w->Text()->IsModified());
  EXPECT_EQ(w->Text()->FileName(), file.string());
  EXPECT_FALSE(fs::exists(file.string() + ".part"));

  // Saving again keeps a private file private and removes what a killed
  // earlier save left beside it.
  ::chmod(file.c_str(), 0600);
  // Yields the id of a process that has already ended: the child leaves at once and waitpid
  // collects it. The id goes into the leftover's name as that of the earlier save. _exit keeps the
  // child from running the test program's exit handlers.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const fs::path stale = file.string() + ".hvtmp-" + std::to_string(child) + "-0";
  write_file(stale, "half a text");
  w->Text()->AppendText("third line\n");
  ASSERT_TRUE(w->SaveText(file.string()));
  EXPECT_EQ(read_file(file), "first line\nsecond line\nthird line\n");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The text was replaced, yet the file must keep its own mode 0600 and not get the default one of
  // a new file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(stale));

  // A file that cannot be written leaves the text and says why.
  const fs::path bad = wx_test::g_home / "no such dir" / "x.txt";
  EXPECT_FALSE(w->SaveText(bad.string()));
  // A failed save must not take over the new name, so the window stays tied to the file last
  // saved.
  EXPECT_EQ(w->Text()->FileName(), file.string());
  EXPECT_NE(frame->MessageWindowOf(1)->Text()->GetValue().Find("Can't save the text file :"), wxNOT_FOUND);
  EXPECT_FALSE(w->LoadText((wx_test::g_home / "missing.txt").string()));
  EXPECT_EQ(w->Text()->GetValue(), "first line\nsecond line\nthird line\n");

  // Clear empties the text.
  wxCommandEvent clear(wxEVT_MENU, CTovChild::kClear);
  w->GetEventHandler()->ProcessEvent(clear);
  EXPECT_EQ(w->Text()->GetValue(), "");
  w->Close(true);
}

TEST_F(TextWindowFixture, PrintsIntoAMemoryDC) {
  CTovTextChild* w = frame->OpenTextWindow();
  w->Text()->SetValue("Halvarind printout\nline two\n");
  wxBitmap page(400, 300, 24);
  {
    // The bitmap stays selected in the DC for as long as the DC lives, so the DC has a block of
    // its own and the pixels are read only after it ends.
    wxMemoryDC dc(page);
    // A new bitmap has no defined content. Painting it white first means that dark pixels can come
    // only from the printing.
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    CTovPrintout printout(w->GetTitle(), w, CTovPrintOptions{});
    printout.SetDC(&dc);
    printout.OnPreparePrinting();
    EXPECT_TRUE(printout.HasPage(1));
    EXPECT_FALSE(printout.HasPage(2));
    EXPECT_TRUE(printout.OnPrintPage(1));
  }
  // The exact number depends on the font, so the test asks only for enough dark pixels to show
  // that text was drawn.
  EXPECT_GT(dark_pixels(page), 50);
  // An empty text prints a blank page.
  w->Text()->SetValue("");
  wxBitmap blank(400, 300, 24);
  {
    wxMemoryDC dc(blank);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    w->DrawOnDC(dc);
  }
  EXPECT_EQ(dark_pixels(blank), 0);
  w->Close(true);
}

TEST_F(TextWindowFixture, ModifiedTextAsksBeforeClosing) {
  CTovTextChild::SetCloseQuestion(answer_cancel);
  g_questions = 0;
  CTovTextChild* w = frame->OpenTextWindow();
  w->Text()->SetValue("changed");
  w->Text()->MarkDirty();
  // File > Close window asks, and the close event asks again: Cancel closes unsaved.
  wxCommandEvent close(wxEVT_MENU, CTovChild::kCloseWindow);
  w->GetEventHandler()->ProcessEvent(close);
  wx_test::pump();
  EXPECT_EQ(g_questions, 2);
  EXPECT_EQ(std::find(CTovChild::Windows().begin(), CTovChild::Windows().end(), w), CTovChild::Windows().end());

  // An unmodified text closes without any question, so the counter has to stay at 0.
  g_questions = 0;
  CTovTextChild* unchanged = frame->OpenTextWindow();
  unchanged->Close();
  wx_test::pump();
  EXPECT_EQ(g_questions, 0);
}

TEST_F(TextWindowFixture, MessageWindowsOnlyHide) {
  CTovTextChild* message = frame->MessageWindowOf(2);
  // The tool is pressed to match the shown window, so that its release further down can be put
  // down to the close.
  frame->Tools()->ToggleTool(CTovToolBar::kMessageWindow, true);
  message->Show();
  wx_test::pump();
  // Without true, Close lets the window refuse and returns false when it does. The window lives
  // on, so `message` stays valid below.
  EXPECT_FALSE(message->Close());  // vetoed
  wx_test::pump();
  EXPECT_FALSE(message->IsShown());
  EXPECT_FALSE(frame->Tools()->GetToolState(CTovToolBar::kMessageWindow));
  EXPECT_EQ(frame->MessageWindowOf(2), message);
  EXPECT_EQ(message->Role(), CTovTextChild::kMessage);
}

TEST_F(TextWindowFixture, StatusBarShowsLineAndColumn) {
  CTovTextChild* w = frame->OpenTextWindow();
  w->Text()->SetValue("abc\ndefgh\n");
  // The line break counts as a character: "abc" and its break take offsets 0 to 3, d is at 4 and
  // offset 6 lies before f.
  w->Text()->SetInsertionPoint(6);  // line 2, column 3
  w->Text()->UpdatePosition();
  EXPECT_EQ(w->GetStatusBar()->GetStatusText(1), "L:2   C:3");
  w->Text()->SetInsertionPoint(0);
  // The key is reckoned in before the caret moves: the insertion point is still 0, column 1, but
  // column 2 is shown.
  w->Text()->UpdatePosition(WXK_RIGHT);  // the caret is about to move right
  EXPECT_EQ(w->GetStatusBar()->GetStatusText(1), "L:1   C:2");
  w->Close(true);
}

// Passes once a picture of the window could be saved; its content is not compared with anything.
TEST_F(TextWindowFixture, Screenshot) {
  CTovTextChild* w = frame->OpenTextWindow();
  w->SetPosition(wxPoint(100, 100));
  w->Text()->SetValue("// A macro source\nvoid main()\n{\n  signal s = Load(\"run1.hva\");\n  Show(s);\n}\n");
  w->Text()->SetInsertionPoint(20);
  w->Text()->UpdatePosition();
  EXPECT_TRUE(wx_test::save_screenshot(w, "text_window"));
  w->Close(true);
}
