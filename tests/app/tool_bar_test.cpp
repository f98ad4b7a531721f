// The main frame's tool bar and drawing area under a virtual X server: the
// tools, the mode radio group, the split rule and the window tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/main_frame.h"
#include "app/split_area.h"
#include "app/tool_bar.h"
#include "wx_test_env.h"

namespace {

// Clicks the tools of the main frame by id and checks the tool states, the two panes of the
// drawing area and the message windows. SetUp starts a frame of fixed size and keeps pointers to
// its tool bar and drawing area, which must be fetched again when a test replaces the frame. Click
// changes a toggle tool's state before it sends the event, so handlers find the new state. The
// bar's splitPosition remembers where the sash stood when the split was removed and is checked
// against the client height at the next split.
struct ToolBarFixture : ::testing::Test {
  void SetUp() override {
    REQUIRE_GUI();
    std::filesystem::remove_all(wx_test::g_home / ".Halvarind");
    frame = new CTovFrame(CTovStartSwitches{}, {"Halvarind"});
    frame->StartInteractive();
    frame->SetSize(800, 600);
    wx_test::pump();
    bar = frame->Tools();
    area = frame->DrawingArea();
  }
  void TearDown() override {
    if (!frame) return;
    frame->Close(true);
    wx_test::pump();
  }
  // A click as the tool bar sees it: a toggle tool changes its state first.
  void Click(int id) {
    const wxToolBarToolBase* tool = bar->FindById(id);
    ASSERT_NE(tool, nullptr) << id;
    // A made-up event does not change the tool, so its state is switched here. ToggleTool sends no
    // event of its own, so the handler runs once.
    if (tool->CanBeToggled()) bar->ToggleTool(id, !bar->GetToolState(id));
    wxCommandEvent e(wxEVT_TOOL, id);
    e.SetEventObject(bar);
    e.SetInt(bar->GetToolState(id));
    bar->GetEventHandler()->ProcessEvent(e);
    wx_test::pump();
  }
  bool Pressed(int id) { return bar->GetToolState(id); }
  int ClientHeight() { return frame->GetClientSize().y; }

  CTovFrame* frame = nullptr;
  CTovToolBar* bar = nullptr;
  CTovSplittWin* area = nullptr;
};

}  // namespace

TEST_F(ToolBarFixture, TwentyToolsWithZoomingPressed) {
  // The ids in order of position, which is not numeric order: 6517 stands between 6504 and 6505,
  // and 6512 does not occur.
  const int ids[] = {6500, 6501, 6502, 6503, 6504, 6517, 6505, 6506, 6507, 6508,
                     6509, 6510, 6511, 6518, 6519, 6520, 6513, 6514, 6515, 6516};
  int tools = 0;
  for (size_t pos = 0; pos < bar->GetToolsCount(); ++pos) {
    const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(pos));
    // Separators take up positions too, so the tools are counted apart from pos.
    if (tool->IsSeparator()) continue;
    // Stops before ids is read past its end if the bar holds more than 20 tools.
    ASSERT_LT(tools, 20);
    EXPECT_EQ(tool->GetId(), ids[tools]);
    ++tools;
  }
  EXPECT_EQ(tools, 20);
  EXPECT_EQ(bar->FindById(6512), nullptr);
  EXPECT_EQ(bar->GetToolShortHelp(6505), "Delete selected signals");
  EXPECT_EQ(bar->GetToolLongHelp(6501), "Load signal");
  EXPECT_EQ(bar->GetToolLongHelp(6506), "");
  EXPECT_TRUE(Pressed(6520));
  EXPECT_FALSE(Pressed(6518));
  EXPECT_FALSE(Pressed(6519));
  EXPECT_FALSE(Pressed(6513));
  EXPECT_EQ(bar->splitPosition, 5000);
  EXPECT_FALSE(area->IsSplit());
  EXPECT_FALSE(area->SecondPane()->IsShown());
}

TEST_F(ToolBarFixture, ModeToolsAreOneRadioGroupThatCanBeReleased) {
  struct Step {
    int click;
    bool a, p, z;  // pressed afterwards: annotation, positioning, zooming
    int mode;
  };
  // The steps build on each other: each starts from the state the one before it left.
  const Step steps[] = {
      {6518, true, false, false, 6518},  {6519, false, true, false, 6519},
      {6519, false, false, false, 6519},  // clicking the pressed tool releases it, the mode is still set
      {6520, false, false, true, 6520},   {6518, true, false, false, 6518},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.click);
    Click(s.click);
    EXPECT_EQ(Pressed(6518), s.a);
    EXPECT_EQ(Pressed(6519), s.p);
    EXPECT_EQ(Pressed(6520), s.z);
    EXPECT_EQ(area->FirstPane()->Mode(), s.mode);
  }
  // The second pane keeps its mode, also while split.
  Click(6513);
  // Only the first pane takes the new mode. The second stays at 6520, the tool pressed at the
  // start.
  Click(6519);
  EXPECT_EQ(area->FirstPane()->Mode(), 6519);
  EXPECT_EQ(area->SecondPane()->Mode(), 6520);
}

TEST_F(ToolBarFixture, SplitRule) {
  const int h = ClientHeight();
  Click(6513);  // no saved position: 5000 is beyond the area
  ASSERT_TRUE(area->IsSplit());
  EXPECT_TRUE(area->SecondPane()->IsShown());
  EXPECT_EQ(area->GetSashPosition(), h / 2);

  // Moves the sash in place of a drag. The next click removes the split, which is when the
  // position 120 is stored.
  area->SetSashPosition(120);
  wx_test::pump();
  Click(6513);
  EXPECT_FALSE(area->IsSplit());
  EXPECT_FALSE(area->SecondPane()->IsShown());
  EXPECT_EQ(bar->splitPosition, 120);
  Click(6513);
  ASSERT_TRUE(area->IsSplit());
  EXPECT_EQ(area->GetSashPosition(), 120);
  Click(6513);

  // Within 100 pixels of the bottom: half the client height.
  bar->splitPosition = h - 99;
  // With a client height of 500 the stored 401 is past the limit of 400, so the sash goes to 250.
  Click(6513);
  EXPECT_EQ(area->GetSashPosition(), h / 2);
  Click(6513);
  // Exactly 100 pixels from the bottom is still accepted, 400 in the same example.
  bar->splitPosition = h - 100;
  Click(6513);
  EXPECT_EQ(area->GetSashPosition(), h - 100);
}

TEST_F(ToolBarFixture, SavedSplitPositionSplitsTheNextStart) {
  Click(6513);
  area->SetSashPosition(150);
  wx_test::pump();
  // The area is closed while still split, so closing has to save the position. Unlike SetUp, this
  // restart keeps the .Halvarind directory.
  frame->Close(true);
  wx_test::pump();
  frame = new CTovFrame(CTovStartSwitches{}, {"Halvarind"});
  frame->StartInteractive();
  wx_test::pump();
  // The old pointers belonged to the closed frame and must be replaced before use.
  bar = frame->Tools();
  area = frame->DrawingArea();
  ASSERT_TRUE(area->IsSplit());
  EXPECT_EQ(area->GetSashPosition(), 150);
  EXPECT_TRUE(Pressed(6513));
}

TEST_F(ToolBarFixture, WindowToolsShowAndHideTheirWindow) {
  for (int id : {6509, 6510, 6511}) {
    SCOPED_TRACE(id);
    // Tools 6509, 6510 and 6511 belong to message windows 1, 2 and 3.
    wxWindow* w = frame->MessageWindowOf(id - 6508);
    const bool shown = w->IsShown();
    Click(id);
    EXPECT_EQ(w->IsShown(), !shown);
    EXPECT_EQ(Pressed(id), !shown);
    // Hidden behind the tool's back: the next click shows it again.
    w->Hide();
    // The click has to go by the window and not by the tool. If the tool is still pressed, Click
    // releases it first, and the handler must show the window and press the tool again.
    Click(id);
    EXPECT_TRUE(w->IsShown());
    EXPECT_TRUE(Pressed(id));
  }
}

TEST_F(ToolBarFixture, CommandToolsSendTheFrameCommands) {
  EXPECT_EQ(CTovToolBar::CommandOf(6501), 102);
  EXPECT_EQ(CTovToolBar::CommandOf(6502), 104);
  EXPECT_EQ(CTovToolBar::CommandOf(6514), 133);
  EXPECT_EQ(CTovToolBar::CommandOf(6515), 135);
  EXPECT_EQ(CTovToolBar::CommandOf(6505), 147);
  // This tool has no separate command number, so its own id comes back.
  EXPECT_EQ(CTovToolBar::CommandOf(6516), 6516);
  int seen = 0;
  // A handler bound at run time is tried before the frame's earlier ones. As it does not call
  // Skip, the event ends here and the frame's own command does not run.
  frame->Bind(wxEVT_MENU, [&seen](wxCommandEvent& e) { seen = e.GetId(); }, 102);
  Click(6501);
  EXPECT_EQ(seen, 102);
}

TEST_F(ToolBarFixture, Screenshot) {
  frame->SetSize(1280, 1024);
  frame->Centre();
  wx_test::pump();
  EXPECT_TRUE(wx_test::save_screenshot(frame, "main_frame"));
}
