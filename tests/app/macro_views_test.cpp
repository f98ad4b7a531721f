// The macro views under a virtual X server: the flow-chart canvas (its
// picture is written to the build folder's screenshots for review), the
// programming window with drops from its function tree, the macro editor
// control's position display, compiling an editor's text with the error
// lines marked, a listing in the Report window, and a macro started from its
// function menu running in the macro thread.
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/edit_text.h"
#include "app/main_frame.h"
#include "app/menu_tree_ctrl.h"
#include "app/program_window.h"
#include "app/shape_canvas.h"
#include "app/text_window.h"
#include "catalog/func_catalog.h"
#include "macro/flow_call_shapes.h"
#include "macro/macro_manager.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"
#include "wx_test_env.h"

namespace {

namespace fs = std::filesystem;
using wx_test::g_gui;
using wx_test::g_home;

// Starts a frame as the interactive mode does, from a fresh user directory.
CTovFrame* start_frame() {
  fs::remove_all(g_home / ".Halvarind");
  auto* frame = new CTovFrame(CTovStartSwitches{}, {"Halvarind"});
  frame->StartInteractive();
  return frame;
}

void close_frame(CTovFrame* frame) {
  ASSERT_TRUE(frame->Close(true));
  wxTheApp->ProcessIdle();
}

void settle() {
  for (int i = 0; i < 5; ++i) {
    wxTheApp->ProcessPendingEvents();
    wxYield();
  }
}

fs::path screenshot_path(const char* name) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  return fs::path(wx_test::screenshot_dir()) / name;
}

wxColour pixel(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The first item of a tree with that text (or with that data text), or null.
CTovMenuTree::Id find_item(const CTovMenuTree& tree, CTovMenuTree::Id from, const std::string& text, bool data) {
  if (!from) return nullptr;
  if ((data ? tree.GetData(from) : tree.GetText(from)) == text) return from;
  for (CTovMenuTree::Id c : tree.GetChildren(from))
    if (CTovMenuTree::Id found = find_item(tree, c, text, data)) return found;
  return nullptr;
}
CTovMenuTree::Id item_with_text(const CTovMenuTree& tree, CTovMenuTree::Id from, const std::string& text) {
  return find_item(tree, from, text, false);
}

wxString id_text(CTovMenuTree::Id item) {
  return wxString::Format("ID:%ld", static_cast<long>(reinterpret_cast<intptr_t>(item)));
}

wxString report_text(CTovFrame* frame) { return frame->MessageWindowOf(3)->Text()->GetValue(); }
wxString error_text(CTovFrame* frame) { return frame->MessageWindowOf(1)->Text()->GetValue(); }

}  // namespace

TEST(MacroViewsTest, FlowChartCanvasDragsAndDrawsItsShapes) {
  if (!g_gui) GTEST_SKIP() << "no display";
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Flow chart", wxDefaultPosition, wxSize(700, 420));
  auto* canvas = new CTovShapeCanvas(frame, CTovSplittProgram::kCanvasId, wxPoint(0, 0), wxSize(700, 420));
  frame->Show();
  settle();
  // A new canvas holds "Test2" (newest, in front) and "Test1".
  const auto& shapes = canvas->Diagram().Shapes();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0]->Text, "Test2");
  EXPECT_EQ(shapes[1]->Text, "Test1");
  EXPECT_EQ(shapes[0]->GetOwner(), canvas);

  // Test2 (corner 300, 100) pressed at 305, 105 and released at 110, 110 ends at 108, 108.
  CTovShape* test2 = shapes[0].get();
  auto event = [](CTovFlowMouseEvent::Type t, double x, double y, bool held) {
    return CTovFlowMouseEvent(t, x, y, held);
  };
  canvas->HandleMouse(event(CTovFlowMouseEvent::LeftDown, 305, 105, false));
  canvas->HandleMouse(event(CTovFlowMouseEvent::Motion, 250, 107, true));
  canvas->HandleMouse(event(CTovFlowMouseEvent::Motion, 120, 109, true));
  canvas->HandleMouse(event(CTovFlowMouseEvent::LeftUp, 110, 110, false));
  EXPECT_EQ(test2->Rect.x, 108);
  EXPECT_EQ(test2->Rect.y, 108);
  EXPECT_EQ(canvas->Mouse().State(), CTovFlowMouse::kIdle);
  test2->Rect.x = 300;
  test2->Rect.y = 100;

  // More kinds for the picture: statement shapes and a catalogue call.
  const char* statements[] = {"while", "if", "operation", "signal operation"};
  for (int i = 0; i < 4; ++i) {
    auto s = MakeStatementShape(statements[i]);
    s->Rect.x = 20 + 140 * i;
    s->Rect.y = 250;
    canvas->AddShape(std::move(s));
  }
  auto call = std::make_unique<CTovShape>(CTovShapeRect{540, 40, 180, CallShapeHeight(5)}, kCatalogCallKind, 1600);
  call->Text = "TestMeanWithAVeryLongFunctionName";
  call->Inputs.Add(PinKind::Signal, 1);
  call->Inputs.Add(PinKind::Option, 1);
  call->Inputs.Add(PinKind::Float, 1);
  call->Inputs.Add(6, 2);
  call->Outputs.Add(PinKind::Float, 1);
  call->Rect.x = 500;
  canvas->AddShape(std::move(call));
  canvas->HandleMouse(event(CTovFlowMouseEvent::LeftDown, 20, 20, false));  // select Test1

  wxBitmap picture(700, 330);
  {
    wxMemoryDC dc(picture);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    PaintDiagram(dc, canvas->Diagram(), canvas->Mouse().Selected());
  }
  wxImage image = picture.ConvertToImage();
  ASSERT_TRUE(image.SaveFile(wxString(screenshot_path("flow_chart.png").string()), wxBITMAP_TYPE_PNG));
  EXPECT_EQ(pixel(image, 150, 80), wxColour(255, 255, 0));   // Test1 is yellow
  EXPECT_EQ(pixel(image, 13, 17), wxColour(0, 0, 255));      // its first input pin is blue
  EXPECT_EQ(pixel(image, 13, 41), wxColour(255, 0, 0));      // its third is red
  EXPECT_EQ(pixel(image, 450, 150), wxColour(255, 207, 159));  // Test2 ("while" colour, kind 4)
  EXPECT_EQ(pixel(image, 13, 5), wxColour(0, 0, 0));         // a selection mark above Test1
  frame->Destroy();
  wxTheApp->ProcessIdle();
}

TEST(MacroViewsTest, ProgrammingWindowTurnsDropsIntoShapes) {
  if (!g_gui) GTEST_SKIP() << "no display";
  CTovFrame* frame = start_frame();
  CTovMacroManager* macros = frame->Core().Macros();
  macros->CompileText("export signal Twice(signal s) {\n  signal r;\n  r = Abs(s);\n  return r;\n}\n");
  ASSERT_EQ(macros->ProgramCount(), 1) << error_text(frame);
  EXPECT_EQ(CTovFrame::NewFileChoices().back(), "Test Graphic macro");
  ASSERT_TRUE(frame->OpenNewFile("Test Graphic macro"));
  CTovProgramChild* window = nullptr;
  for (wxWindow* w : frame->GetChildren())
    if (auto* p = dynamic_cast<CTovProgramChild*>(w)) window = p;
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetTitle(), "Programming window");
  window->SetSize(900, 520);
  settle();
  CTovSplittProgram* view = window->View();
  EXPECT_EQ(view->GetId(), CTovProgramChild::kViewId);
  EXPECT_EQ(view->Canvas()->GetId(), CTovSplittProgram::kCanvasId);
  EXPECT_EQ(view->FunctionTree()->GetId(), 3006);
  const CTovMenuTree& tree = view->FunctionTree()->Tree();

  // After the menus: the groups, the macro functions and "Operation" last.
  std::vector<std::string> tops;
  for (CTovMenuTree::Id c : tree.GetChildren(tree.Root)) tops.push_back(tree.GetText(c));
  ASSERT_GE(tops.size(), 3u);
  const std::vector<std::string> tail(tops.end() - 3, tops.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Function to use only from macros", "Macro export function", "Operation"}));
  std::vector<std::string> groups;
  for (CTovMenuTree::Id c : tree.GetChildren(item_with_text(tree, tree.Root, "Function to use only from macros")))
    groups.push_back(tree.GetText(c));
  EXPECT_EQ(groups, (std::vector<std::string>{"Input and output functions", "Rest functions"}));

  CTovShapeCanvas* canvas = view->Canvas();
  const size_t before = canvas->Diagram().Shapes().size();
  CTovMenuTree::Id loop = item_with_text(tree, tree.Root, "while");
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(tree.GetData(loop), "-2");
  CTovShape* s = view->ShowFunction(60, 250, id_text(loop));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Kind, 4);
  EXPECT_EQ(s->Rect.width, 120);
  EXPECT_EQ(s->Rect.height, 48);
  EXPECT_EQ(s->Rect.x, 60);
  EXPECT_EQ(s->Rect.y, 250);
  EXPECT_EQ(canvas->Diagram().Shapes().front().get(), s);

  // A negative position leaves the builder's corner.
  s = view->ShowFunction(-5, 330, id_text(item_with_text(tree, tree.Root, "return")));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Rect.x, 0);
  EXPECT_EQ(s->Rect.y, 330);

  // A catalogue function and a macro function.
  s = view->ShowFunction(230, 250, id_text(find_item(tree, tree.Root, "2550", true)));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Kind, kCatalogCallKind);
  EXPECT_EQ(s->Value, 2550);
  s = view->ShowFunction(430, 250, id_text(item_with_text(tree, tree.Root, "Twice")));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Kind, kMacroCallKind);
  EXPECT_EQ(s->Text, "Twice");

  // The folder, a number naming no item, and texts that are no drop add nothing.
  EXPECT_EQ(view->ShowFunction(10, 10, id_text(item_with_text(tree, tree.Root, "Operation"))), nullptr);
  EXPECT_EQ(view->ShowFunction(10, 10, "ID:12345"), nullptr);
  EXPECT_EQ(view->ShowFunction(10, 10, "ID:0"), nullptr);
  EXPECT_EQ(view->ShowFunction(10, 10, "ID:x"), nullptr);
  EXPECT_EQ(canvas->Diagram().Shapes().size(), before + 4);

  // The window as the screen shows it, for review.
  EXPECT_EQ(view->GetSashPosition(), CTovSplittProgram::kSashPosition);
  wx_test::pump();
  EXPECT_TRUE(wx_test::save_screenshot(window, "programming_window"));
  window->Destroy();
  close_frame(frame);
}

TEST(MacroViewsTest, EditorShowsLineAndColumnOfItsCaret) {
  if (!g_gui) GTEST_SKIP() << "no display";
  struct Move {
    int key;
    long line, column;  // from line 2, column 1 (both from 0)
  };
  for (const Move& m : std::vector<Move>{{WXK_LEFT, 2, 0}, {WXK_RIGHT, 2, 2}, {WXK_UP, 1, 1}, {WXK_DOWN, 3, 1},
                                         {'a', 2, 1}, {WXK_HOME, 2, 1}}) {
    long line = 2, column = 1;
    PredictCaretMove(m.key, &line, &column);
    EXPECT_EQ(line, m.line) << m.key;
    EXPECT_EQ(column, m.column) << m.key;
  }
  long line = 0, column = 0;
  PredictCaretMove(WXK_LEFT, &line, &column);
  PredictCaretMove(WXK_UP, &line, &column);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(column, 0);

  auto* frame = new wxFrame(nullptr, wxID_ANY, "Text window", wxDefaultPosition, wxSize(600, 400));
  frame->CreateStatusBar(2);
  const size_t listed = CTovEditText::All().size();
  auto* editor = new CTovEditText(frame, 3003, "abc\ndefg\nh", wxPoint(0, 0), wxSize(500, 300));
  EXPECT_EQ(CTovEditText::All().size(), listed + 1);
  EXPECT_EQ(editor->GetName(), "text");
  EXPECT_TRUE(editor->IsMultiLine());
  frame->Show();
  settle();
  editor->SetInsertionPoint(0);
  CTovEditText::UpdateAllPositions();
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "L:1   C:1");
  editor->SetInsertionPoint(6);  // "e" of the second line
  CTovEditText::UpdateAllPositions();
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "L:2   C:3");

  // A key event at an unchanged caret changes nothing, even an arrow key.
  editor->UpdatePosition(WXK_LEFT);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "L:2   C:3");
  // At column 0 of a position not yet shown a left arrow stays at column 1.
  editor->SetInsertionPoint(4);
  editor->UpdatePosition(WXK_LEFT);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "L:2   C:1");
  // The right arrow's move is shown before the control makes it.
  editor->SetInsertionPoint(9);
  editor->UpdatePosition(WXK_RIGHT);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "L:3   C:2");

  editor->Destroy();
  settle();
  EXPECT_EQ(CTovEditText::All().size(), listed);
  CTovEditText::UpdateAllPositions();  // never touches the destroyed control
  frame->Destroy();
  wxTheApp->ProcessIdle();
}

TEST(MacroViewsTest, CompilingAnEditorMarksTheErrorLines) {
  if (!g_gui) GTEST_SKIP() << "no display";
  CTovFrame* frame = start_frame();
  CTovTextChild* window = frame->OpenTextWindow();
  ASSERT_NE(window, nullptr);
  CTovEditText* editor = window->Text();
  settle();
  CTovMacroManager* macros = frame->Core().Macros();

  struct Case {
    const char* text;
    std::vector<int> lines;  // from 0
    const char* message;
  };
  const Case cases[] = {
      {"export int F(int a) {\n  int b;\n  b = a +;\n  return b;\n}\n", {2}, "not expected in line 3"},
      {"export int G(int a) {\n  int b;\n  b = c;\n  return b;\n  d = 1;\n}\n", {2, 4}, "In line 3 : "},
      {"export int H(int a) {\n  int b;\n  b = a + 1;\n  return b;\n}\n", {}, "Compiling successful, 0 errors."},
  };
  for (const Case& c : cases) {
    editor->SetValue(c.text);
    editor->SetFileName("/tmp/edited.hvm");
    // Macro > Compile macro of the text window.
    wxCommandEvent compile(wxEVT_MENU, CTovChild::kCompileMacro);
    window->GetEventHandler()->ProcessEvent(compile);
    EXPECT_EQ(macros->EditorErrorLines(), c.lines) << c.text;
    EXPECT_NE(error_text(frame).Find(c.message), wxNOT_FOUND) << c.text;
    EXPECT_NE(error_text(frame).Find("Compiling (/tmp/edited.hvm)"), wxNOT_FOUND);
    for (long line = 0; line < editor->GetNumberOfLines(); ++line) {
      if (editor->GetLineLength(line) < 2) continue;
      wxTextAttr attr;
      ASSERT_TRUE(editor->GetStyle(editor->XYToPosition(1, line), attr));
      const bool marked = attr.HasBackgroundColour() && attr.GetBackgroundColour() == CTovEditText::ErrorLineColour();
      const bool wanted = std::find(c.lines.begin(), c.lines.end(), line) != c.lines.end();
      EXPECT_EQ(marked, wanted) << c.text << " line " << line;
    }
    if (!c.lines.empty()) {
      EXPECT_EQ(editor->GetInsertionPoint(), editor->XYToPosition(0, c.lines.front()));
    }
  }
  EXPECT_EQ(macros->ProgramCount(), 1);
  EXPECT_GE(macros->FindExportFunction("H"), 0);
  window->Destroy();
  close_frame(frame);
}

TEST(MacroViewsTest, ListingOfACompiledFunctionReachesTheReportWindow) {
  if (!g_gui) GTEST_SKIP() << "no display";
  CTovFrame* frame = start_frame();
  CTovMacroManager* macros = frame->Core().Macros();
  macros->CompileText("export int Inc(int a) {\n  int b;\n  b = a + 1;\n  return b;\n}\n");
  ASSERT_EQ(macros->ProgramCount(), 1) << error_text(frame);
  macros->PrintListing(macros->Program(0)->Functions[0]);
  const wxString report = report_text(frame);
  EXPECT_NE(report.Find("\tint Inc(int )\n"), wxNOT_FOUND) << report;
  EXPECT_NE(report.Find("\t(int){1}b=(int){0}a + 1\n"), wxNOT_FOUND) << report;
  EXPECT_NE(report.Find("\t(return)(int){1}b\n"), wxNOT_FOUND) << report;
  close_frame(frame);
}

TEST(MacroViewsTest, MacroStartedFromItsMenuRunsInTheMacroThread) {
  if (!g_gui) GTEST_SKIP() << "no display";
  CTovFrame* frame = start_frame();
  CTovAppCore& core = frame->Core();
  // "Show signal input dialog": only when the selection does not fit.
  core.Prefs().InputDialogMode = 1;
  core.SettingsChanged();
  CTovSignalBar* bar = core.Bar();
  auto* ramp = new CTovSignal;
  float* x = new float[6]{-2, -1, 0, 1, 2, 3};
  ramp->SetData(x, 6);
  ramp->SetTitle("ramp", 0);
  ramp->Scale = 1;
  ASSERT_GE(bar->AddSignal(ramp, false), 0);
  bar->ClearSelection();
  bar->SelectSignal(ramp->GetSerial());
  ASSERT_EQ(bar->GetSelectedCount(), 1);

  // The default Mathematics menu has an entry for the macro "Difference".
  CTovMacroManager* macros = core.Macros();
  macros->CompileText("export signal Difference(signal s) {\n  signal r;\n  r = Abs(s);\n  return r;\n}\n");
  ASSERT_EQ(macros->ProgramCount(), 1) << error_text(frame);
  frame->CreateMenuBar();
  wxMenuBar* menus = frame->GetMenuBar();
  const int command = menus->FindMenuItem("Mathematics", "Difference (macro)");
  ASSERT_NE(command, wxNOT_FOUND);
  EXPECT_EQ(core.Catalog()->GetFunctionOfCommand(command), macros->FindExportFunction("Difference"));

  ASSERT_TRUE(core.StartMenuCommand(command));
  // The start returns at once; the run ends in the macro thread.
  EXPECT_TRUE(menus->IsEnabled(CTovFrame::kStopMacro));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while ((core.MacroRunning() || bar->GetCount() < 2) && std::chrono::steady_clock::now() < deadline) {
    settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  settle();
  EXPECT_FALSE(core.MacroRunning());
  ASSERT_EQ(bar->GetCount(), 2) << error_text(frame);
  CTovSignal* result = bar->GetSignal(1);
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->GetSize(), 6);
  const float expected[6] = {2, 1, 0, 1, 2, 3};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(result->GetData(1)[i], expected[i]) << i;
  EXPECT_FALSE(menus->IsEnabled(CTovFrame::kStopMacro));
  close_frame(frame);
}
