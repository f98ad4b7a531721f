// Printing under a virtual X server: a canvas lies on the page at the scale
// and origin its size and the page give, a text window prints as many pages
// as its lines fill, the frame prints a PostScript file with the print
// dialog answered by a hook, a cancelled dialog is no error, and the preview
// builds its pages.
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_print.h"
#include "app/printout.h"
#include "app/signal_child.h"
#include "app/text_window.h"
#include "dialogs/modal_hooks.h"
#include "draw/canv_draw.h"
#include "frame_fixture.h"
#include "gui_test_env.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

namespace {

namespace fs = std::filesystem;

// A saw tooth of 101 samples, not listed.
std::unique_ptr<CTovSignal> saw_tooth() {
  auto s = std::make_unique<CTovSignal>();
  auto* data = new float[103]();
  for (int i = 0; i < 101; ++i) data[i] = static_cast<float>(i % 37);
  s->SetData(data, 101);
  s->Scale = 1.0f;
  s->Validate();
  s->Type = kSigSignal;
  s->Dim = 1;
  return s;
}

// The smallest rectangle holding every pixel that is not white (empty when
// the page is white).
wxRect drawn_box(const wxBitmap& page) {
  const wxImage image = page.ConvertToImage();
  int x0 = image.GetWidth(), y0 = image.GetHeight(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (image.GetRed(x, y) < 250 || image.GetGreen(x, y) < 250 || image.GetBlue(x, y) < 250) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  return x1 < 0 ? wxRect() : wxRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// Runs draw with the printout on a white page of w x h and gives the page.
template <class Draw>
wxBitmap on_page(CTovPrintout& printout, int w, int h, Draw draw) {
  wxBitmap page(w, h, 24);
  {
    wxMemoryDC dc(page);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    printout.SetDC(&dc);
    draw(dc);
    printout.SetDC(nullptr);
  }
  return page;
}

wxFont print_font() { return wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)); }

class PrintoutTest : public FrameFixture {
 protected:
  void TearDown() override {
    for (const fs::path& p : files_) fs::remove(p);
    FrameFixture::TearDown();
  }
  wxString ErrorText() const { return frame_->MessageWindowOf(1)->Text()->GetValue(); }
  // Whether the Error window holds a text of printing (other tests' frames
  // may leave texts of their own, such as a command port in use).
  bool PrintError() const {
    const wxString text = ErrorText();
    return text.Find("There was a problem") != wxNOT_FOUND || text.Find("not appropriate") != wxNOT_FOUND;
  }
  // The print dialog answers "print to this file" (or cancel without a path).
  void AnswerPrintDialog(const fs::path& file) {
    modal_hooks().print = [file](wxPrintDialogData* data) {
      if (file.empty()) return false;
      data->GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
      data->GetPrintData().SetFilename(file.string());
      return true;
    };
  }
  fs::path TempFile(const std::string& name) {
    files_.push_back(home_ / name);
    return files_.back();
  }
  static std::string Head(const fs::path& p, size_t n) {
    std::ifstream in(p, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    s.resize(static_cast<size_t>(in.gcount()));
    return s;
  }
  // Runs a print command whose dialog prints to the file name: the file
  // must be PostScript.
  fs::path PrintToFile(wxWindow* target, int id, const std::string& name) {
    const fs::path file = TempFile(name);
    AnswerPrintDialog(file);
    Send(target, id);
    gui_test::settle();
    EXPECT_TRUE(fs::exists(file)) << name;
    EXPECT_EQ(Head(file, 4), "%!PS") << name;
    return file;
  }
  // A text window holding lines "<stem> 0" to "<stem> n-1".
  CTovTextChild* TextWindow(const std::string& stem, int n) {
    CTovTextChild* w = frame_->OpenTextWindow();
    std::string text;
    for (int i = 0; i < n; ++i) text += stem + " " + std::to_string(i) + "\n";
    w->Text()->SetValue(text);
    w->Text()->DiscardEdits();
    return w;
  }
  static void Send(wxWindow* w, int id) {
    wxCommandEvent e(wxEVT_MENU, id);
    w->GetEventHandler()->ProcessEvent(e);
  }
  std::vector<fs::path> files_;
};

TEST_F(PrintoutTest, CanvasLiesOnThePageAtItsScaleAndOrigin) {
  // A 600 x 400 canvas on a 2100 x 2970 page: sx = 2100 / 700 = 3, sy =
  // 2970 / 500 = 5.94; without fit both are 3. The origin centres the
  // picture: ((2100 - 600 sx) / 2, (2970 - 400 sy) / 2).
  struct Case {
    bool fit;
    double sx, sy;
    int ox, oy;
  };
  const Case cases[] = {{false, 3.0, 3.0, 150, 885}, {true, 3.0, 5.94, 150, 297}};
  auto signal = saw_tooth();
  CTovCanvDraw canvas(600, 400, false);
  ASSERT_TRUE(canvas.SetSignal(signal.get()));
  for (const Case& c : cases) {
    CTovPrintOptions options;
    options.fit = c.fit;
    options.area_canvas = [&canvas]() -> CTovCanvZoom* { return &canvas; };
    CTovPrintout printout("Halvarind print", nullptr, options);
    const wxBitmap page = on_page(printout, 2100, 2970, [&](wxDC& dc) {
      printout.OnPreparePrinting();
      EXPECT_EQ(printout.PageCount(), 1);
      EXPECT_TRUE(printout.HasPage(1));
      EXPECT_FALSE(printout.HasPage(2));
      ASSERT_TRUE(printout.OnPrintPage(1));
      double sx = 0, sy = 0;
      dc.GetUserScale(&sx, &sy);
      EXPECT_NEAR(sx, c.sx, 1e-12) << c.fit;
      EXPECT_NEAR(sy, c.sy, 1e-12) << c.fit;
      EXPECT_EQ(dc.GetDeviceOrigin(), wxPoint(c.ox, c.oy)) << c.fit;
    });
    // What was drawn lies in the canvas's rectangle on the page.
    const wxRect box = drawn_box(page);
    ASSERT_FALSE(box.IsEmpty()) << c.fit;
    const wxRect canvas_on_page(c.ox, c.oy, static_cast<int>(std::ceil(600 * c.sx)),
                                static_cast<int>(std::ceil(400 * c.sy)));
    EXPECT_TRUE(canvas_on_page.Contains(box)) << c.fit << " " << box.x << "," << box.y << " " << box.width << "x"
                                               << box.height;
    // and covers most of it (the plot fills the canvas within its margins).
    EXPECT_GT(box.width, canvas_on_page.width / 2);
    EXPECT_GT(box.height, canvas_on_page.height / 2);
  }
  // A context without a page prints nothing.
  CTovPrintout none("Halvarind print", nullptr, CTovPrintOptions{});
  EXPECT_FALSE(none.OnPrintPage(1));
}

TEST_F(PrintoutTest, TextFillsAsManyPagesAsItsLinesNeedAndStopsAtTheMargin) {
  CTovTextChild* w = frame_->OpenTextWindow();
  // Measure the print font's line height to make a page of ten lines: lines
  // start at 20 and stay above height - 3 line heights.
  wxBitmap probe(10, 10, 24);
  int lh = 0;
  {
    wxMemoryDC dc(probe);
    dc.SetFont(print_font());
    lh = dc.GetCharHeight();
  }
  ASSERT_GT(lh, 0);
  const int width = 600, height = 20 + 13 * lh;
  std::string text;
  for (int i = 1; i <= 25; ++i) text += "line " + std::to_string(i) + "\n\r\n";  // 2.5 pages
  w->Text()->SetValue(text);

  struct Case {
    int16_t kind;
    int pages;
  };
  for (const Case c : {Case{CTovChild::kText, 3}, Case{CTovChild::kFunctionList, 3}}) {
    w->SetKind(c.kind);
    CTovPrintOptions options;
    options.font = print_font();
    CTovPrintout printout("Halvarind print", w, options);
    // Screen and printer resolution alike, page as wide as the context: scale 1.
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(96, 96);
    printout.SetPageSizePixels(width, height);
    int min = 0, max = 0, from = 0, to = 0;
    std::vector<wxRect> boxes;
    for (int page = 1; page <= 4; ++page) {
      const wxBitmap bitmap = on_page(printout, width, height, [&](wxDC&) {
        if (page == 1) {
          printout.OnPreparePrinting();
          printout.GetPageInfo(&min, &max, &from, &to);
        }
        EXPECT_EQ(printout.HasPage(page), page <= c.pages) << page;
        if (printout.HasPage(page)) {
          EXPECT_TRUE(printout.OnPrintPage(page));
        }
      });
      boxes.push_back(drawn_box(bitmap));
    }
    EXPECT_EQ(printout.PageCount(), c.pages);
    EXPECT_EQ(min, 1);
    EXPECT_EQ(max, c.pages);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, c.pages);
    // Full pages end above the bottom margin; the last holds five lines.
    for (int k = 0; k < 2; ++k) {
      ASSERT_FALSE(boxes[k].IsEmpty());
      EXPECT_GE(boxes[k].y, 20);
      EXPECT_GE(boxes[k].x, 30);
      EXPECT_LE(boxes[k].GetBottom(), height - 3 * lh);
      EXPECT_GT(boxes[k].GetBottom(), 20 + 9 * lh);  // the tenth line is there
    }
    ASSERT_FALSE(boxes[2].IsEmpty());
    EXPECT_LE(boxes[2].GetBottom(), 20 + 5 * lh);
    EXPECT_GT(boxes[2].GetBottom(), 20 + 4 * lh);
    EXPECT_TRUE(boxes[3].IsEmpty());
  }

  // A window that prints neither text nor canvas says so and prints nothing.
  w->SetKind(CTovChild::kGrid);
  std::vector<std::string> errors;
  CTovPrintOptions options;
  options.error = [&errors](const std::string& e) { errors.push_back(e); };
  CTovPrintout refused("Halvarind print", w, options);
  const wxBitmap bitmap = on_page(refused, width, height, [&](wxDC&) {
    refused.OnPreparePrinting();
    EXPECT_TRUE(refused.OnPrintPage(1));
  });
  EXPECT_EQ(errors, std::vector<std::string>{"Window not appropriate for preview"});
  EXPECT_TRUE(drawn_box(bitmap).IsEmpty());
  w->SetKind(CTovChild::kText);
  w->Text()->DiscardEdits();
  w->Close(true);
}

TEST_F(PrintoutTest, AClosedWindowLeavesThePageBlank) {
  CTovTextChild* w = frame_->OpenTextWindow();
  w->Text()->SetValue("some text\n");
  CTovPrintout printout("Halvarind print", w, CTovPrintOptions{});
  w->Text()->DiscardEdits();
  w->Close(true);
  gui_test::settle();
  const wxBitmap bitmap = on_page(printout, 300, 300, [&](wxDC&) {
    printout.OnPreparePrinting();
    EXPECT_TRUE(printout.OnPrintPage(1));
  });
  EXPECT_TRUE(drawn_box(bitmap).IsEmpty());
}

TEST_F(PrintoutTest, PrintsAPostScriptFileWithoutADialog) {
  CTovTextChild* w = TextWindow("Halvarind print line", 200);

  // The window's own print command prints it, and it stays the window printed.
  const fs::path file = PrintToFile(w, CTovChild::kPrint, "window.ps");
  EXPECT_EQ(CTovChild::Active(), w);
  // Every line is printed, the last one too, on pages of their own.
  const std::string ps = Head(file, 10u << 20);
  EXPECT_NE(ps.find("(Halvarind print line 0)"), std::string::npos);
  EXPECT_NE(ps.find("(Halvarind print line 199)"), std::string::npos);
  size_t pages = 0;
  for (size_t at = ps.find("%%Page:"); at != std::string::npos; at = ps.find("%%Page:", at + 1)) ++pages;
  EXPECT_GT(pages, 1u);
  EXPECT_FALSE(PrintError()) << ErrorText();

  // The frame's own command prints the drawing area, not that window.
  const fs::path area = PrintToFile(frame_, CTovFrame::kPrint, "area.ps");
  EXPECT_EQ(CTovChild::Active(), nullptr);
  EXPECT_LT(fs::file_size(area), fs::file_size(file));

  // A signal window prints its canvas.
  CTovSignal* s = saw_tooth().release();
  ASSERT_GE(frame_->Core().Bar()->AddSignal(s, false), 0);
  CTovSignalChild* sw = frame_->OpenSignalWindow(s);
  ASSERT_NE(sw, nullptr);
  const fs::path canvas = PrintToFile(sw, CTovChild::kPrint, "canvas.ps");
  EXPECT_GT(fs::file_size(canvas), fs::file_size(area) + 1000);
  EXPECT_FALSE(PrintError()) << ErrorText();

  // A cancelled dialog prints nothing and is no error.
  AnswerPrintDialog(fs::path());
  Send(w, CTovChild::kPrint);
  gui_test::settle();
  EXPECT_FALSE(PrintError()) << ErrorText();

  // A file that cannot be written is a failure the Error window reports.
  AnswerPrintDialog(home_ / "no such dir" / "x.ps");
  Send(w, CTovChild::kPrint);
  gui_test::settle();
  EXPECT_NE(ErrorText().Find("There was a problem while printing."), wxNOT_FOUND) << ErrorText();
  w->Close(true);
}

TEST_F(PrintoutTest, PageSetupKeepsWhatTheDialogLeaves) {
  CTovPrintSettings& settings = frame_->PrintSettings();
  EXPECT_EQ(settings.print.GetOrientation(), wxLANDSCAPE);
  EXPECT_EQ(settings.page_setup.GetMarginTopLeft(), wxPoint(50, 50));
  EXPECT_EQ(settings.page_setup.GetMarginBottomRight(), wxPoint(50, 50));
  EXPECT_TRUE(settings.page_setup.GetEnableMargins());

  // Cancel changes nothing; OK keeps the dialog's data. A child's command
  // reaches the same dialog.
  modal_hooks().page_setup = [](wxPageSetupDialogData* data) {
    data->GetPrintData().SetOrientation(wxPORTRAIT);
    return false;
  };
  Send(frame_, CTovFrame::kPageSetup);
  EXPECT_EQ(frame_->PrintSettings().print.GetOrientation(), wxLANDSCAPE);
  modal_hooks().page_setup = [](wxPageSetupDialogData* data) {
    EXPECT_EQ(data->GetPrintData().GetOrientation(), wxLANDSCAPE);
    data->GetPrintData().SetOrientation(wxPORTRAIT);
    data->SetMarginTopLeft(wxPoint(20, 30));
    return true;
  };
  CTovTextChild* w = frame_->OpenTextWindow();
  Send(w, CTovChild::kPageSetup);
  EXPECT_EQ(frame_->PrintSettings().print.GetOrientation(), wxPORTRAIT);
  EXPECT_EQ(frame_->PrintSettings().page_setup.GetMarginTopLeft(), wxPoint(20, 30));
  w->Close(true);
}

TEST_F(PrintoutTest, PreviewBuildsItsPages) {
  CTovTextChild* w = TextWindow("Halvarind preview line", 300);
  CTovChild::SetActive(w);
  wxCommandEvent from_child(wxEVT_MENU, kPrintFromChild);
  from_child.SetInt(kPrintPreviewCommand);
  wxPreviewFrame* preview_frame = frame_->OnPrintPreview(from_child);
  ASSERT_NE(preview_frame, nullptr);
  gui_test::settle();
  EXPECT_EQ(preview_frame->GetTitle(), "Print Preview");
  wxPrintPreviewBase* preview = preview_frame->GetControlBar()->GetPrintPreview();
  ASSERT_TRUE(preview->IsOk());
  ASSERT_TRUE(preview->RenderPage(1));
  // 300 lines fill several pages, and every one of them renders.
  const int last = preview->GetMaxPage();
  EXPECT_GT(last, 2);
  EXPECT_LT(last, 300);
  EXPECT_EQ(static_cast<CTovPrintout*>(preview->GetPrintout())->PageCount(), last);
  EXPECT_TRUE(preview->RenderPage(last));
  EXPECT_FALSE(preview->GetPrintout()->HasPage(last + 1));
  EXPECT_FALSE(PrintError()) << ErrorText();
  preview_frame->Close(true);
  gui_test::settle();

  // A signal window previews its canvas on one page.
  CTovSignal* s = saw_tooth().release();
  ASSERT_GE(frame_->Core().Bar()->AddSignal(s, false), 0);
  CTovSignalChild* sw = frame_->OpenSignalWindow(s);
  ASSERT_NE(sw, nullptr);
  for (int id : {CTovChild::kPageSetup, CTovChild::kPrintPreview, CTovChild::kPrint})
    EXPECT_NE(sw->GetMenuBar()->FindItem(id), nullptr) << id;
  Send(sw, CTovChild::kPrintPreview);
  gui_test::settle();
  wxPreviewFrame* signal_preview = nullptr;
  for (wxWindow* t : wxTopLevelWindows)
    if (auto* p = dynamic_cast<wxPreviewFrame*>(t); p && !p->IsBeingDeleted()) signal_preview = p;
  ASSERT_NE(signal_preview, nullptr);
  wxPrintPreviewBase* p = signal_preview->GetControlBar()->GetPrintPreview();
  EXPECT_TRUE(p->RenderPage(1));
  EXPECT_EQ(p->GetMaxPage(), 1);
  EXPECT_FALSE(PrintError()) << ErrorText();
  signal_preview->Close(true);
  gui_test::settle();
  w->Close(true);
}

}  // namespace

namespace {

// The page size and the drawing's bounding box in PostScript points of a
// printed file, from its "%%DocumentMedia"/"%%BoundingBox" comments or, when
// Ghostscript is installed, from its bbox device.
struct PageBox {
  int page_w = 0, page_h = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool measured = false;
};

bool ghostscript_installed() { return std::system("gs --version > /dev/null 2>&1") == 0; }

// The bounding box gs draws for the file's first page ("%%BoundingBox: x0 y0 x1 y1").
bool gs_bbox(const fs::path& file, PageBox* box) {
  const fs::path out = file.string() + ".bbox";
  const std::string command = "gs -q -dNOPAUSE -dBATCH -dSAFER -dFirstPage=1 -dLastPage=1 -sDEVICE=bbox '" +
                              file.string() + "' 2> '" + out.string() + "' > /dev/null";
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line))
    if (std::sscanf(line.c_str(), "%%%%BoundingBox: %d %d %d %d", &box->x0, &box->y0, &box->x1, &box->y1) == 4) {
      box->measured = true;
      break;
    }
  fs::remove(out);
  return box->measured;
}

}  // namespace

TEST_F(PrintoutTest, APrintedCanvasLiesInsideItsPortraitOrLandscapePage) {
  CTovSignal* s = saw_tooth().release();
  ASSERT_GE(frame_->Core().Bar()->AddSignal(s, false), 0);
  CTovSignalChild* sw = frame_->OpenSignalWindow(s);
  ASSERT_NE(sw, nullptr);
  const bool gs = ghostscript_installed();
  for (wxPrintOrientation orientation : {wxPORTRAIT, wxLANDSCAPE}) {
    SCOPED_TRACE(orientation == wxPORTRAIT ? "portrait" : "landscape");
    frame_->PrintSettings().print.SetOrientation(orientation);
    frame_->PrintSettings().print.SetPaperId(wxPAPER_A4);
    const fs::path file = PrintToFile(sw, CTovChild::kPrint, orientation == wxPORTRAIT ? "p.ps" : "l.ps");
    const std::string ps = Head(file, 1u << 20);
    // A4 is 595 x 842 points; the page is set up the way it is printed.
    EXPECT_NE(ps.find("%%DocumentPaperSizes: A4"), std::string::npos);
    EXPECT_NE(ps.find(orientation == wxPORTRAIT ? "%%Orientation: Portrait" : "%%Orientation: Landscape"),
              std::string::npos);
    if (!gs) continue;
    PageBox box;
    ASSERT_TRUE(gs_bbox(file, &box));
    // Something is drawn, and all of it inside the 595 x 842 page.
    EXPECT_LT(box.x0, box.x1);
    EXPECT_LT(box.y0, box.y1);
    EXPECT_GE(box.x0, 0);
    EXPECT_GE(box.y0, 0);
    EXPECT_LE(box.x1, 595);
    EXPECT_LE(box.y1, 842);
    // The drawing fills most of the page's width across its long side.
    const int across = orientation == wxPORTRAIT ? box.x1 - box.x0 : box.y1 - box.y0;
    EXPECT_GT(across, orientation == wxPORTRAIT ? 400 : 600);
  }
  frame_->PrintSettings().print.SetOrientation(wxLANDSCAPE);
  sw->Close(true);
}
