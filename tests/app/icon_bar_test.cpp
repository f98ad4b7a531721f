// The icon bar and the signal chooser under a virtual X server: the drawing
// of the bar, selecting with the mouse, dragging a signal onto a window that
// takes signals, files dropped from the desktop, the popup menu, and the
// chooser's mirror of the bar's selection.
#include <wx/dcmemory.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/icon_bar.h"
#include "app/main_frame.h"
#include "app/signal_bar_view.h"
#include "app/signal_chooser.h"
#include "app/signal_drag.h"
#include "signal/listed_signal.h"
#include "signal/sig_icon.h"
#include "signal/signal_bar.h"
#include "wx_test_env.h"

namespace {

CTovSignal* ramp(const char* title, int n, float slope) {
  auto* sig = new CTovSignal;
  float* data = new float[static_cast<size_t>(n) + 2];
  for (int i = 0; i < n; ++i) data[i] = slope * static_cast<float>(i);
  sig->SetData(data, n);
  sig->Scale = 0.004f;
  sig->SetTitle(title, 0);
  sig->Validate();
  return sig;
}

// A window that takes dropped signals, as signal windows do.
class SignalWindow : public wxFrame, public CTovSignalDropSink {
 public:
  SignalWindow() : wxFrame(nullptr, wxID_ANY, "signal window", wxPoint(600, 300), wxSize(300, 200)) {
    SetDropTarget(new CTovSignalDropTarget(this));
  }
  bool DropSignal(int32_t serial, bool add) override {
    if (!add) shown.clear();
    shown.push_back(serial);
    return true;
  }
  std::vector<int32_t> shown;
};

struct IconBarFixture : ::testing::Test {
  void SetUp() override {
    REQUIRE_GUI();
    std::filesystem::remove_all(wx_test::g_home / ".Halvarind");
    frame = new CTovFrame(CTovStartSwitches{}, {"Halvarind"});
    frame->StartInteractive();
    frame->SetSize(800, 400);
    bar = frame->Core().Bar();
    bar->RemoveAll();
    for (int i = 0; i < 4; ++i) bar->AddSignal(ramp(("S" + std::to_string(i)).c_str(), 100 + i, 1.0f + i), false);
    icons = frame->IconBar();
    wx_test::pump();
  }
  void TearDown() override {
    if (target) target->Destroy();
    if (!frame) return;
    frame->Close(true);
    wx_test::pump();
  }
  // A mouse event on the icon bar at bar coordinates.
  void Mouse(wxEventType type, int x, int y, bool left_down = false, bool control = false) {
    wxMouseEvent e(type);
    e.SetPosition(wxPoint(x, y));
    e.SetEventObject(icons);
    e.m_leftDown = left_down;
    e.SetControlDown(control);
    icons->GetEventHandler()->ProcessEvent(e);
  }
  // Centre of entry i's icon.
  static int X(int i) { return 4 + i * 28 + 12; }
  static constexpr int kY = 17;
  std::vector<int32_t> SelectedSerials() {
    std::vector<int32_t> out;
    for (CTovSignal* s = bar->GetSelectedChain(); s; s = s->NextSelected) out.push_back(s->GetSerial());
    return out;
  }
  int32_t Serial(int i) { return bar->GetSignal(static_cast<int16_t>(i))->GetSerial(); }

  CTovFrame* frame = nullptr;
  CTovSignalBar* bar = nullptr;
  CTovIconBar* icons = nullptr;
  SignalWindow* target = nullptr;
};

}  // namespace

TEST_F(IconBarFixture, DrawsRaisedSunkenAndMarkedEntries) {
  bar->SelectSignal(Serial(1));
  bar->MarkSignal(Serial(2));
  std::vector<CTovIconSlot> slots = bar->IconLayout();
  ASSERT_EQ(slots.size(), 4u);
  EXPECT_EQ(slots[1].x, 4 + 28);
  EXPECT_EQ(slots[1].y, 6);
  wxBitmap bitmap(200, 36, 24);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(wxBrush(wxColour(192, 192, 192)));
  dc.Clear();
  draw_icon_bar(dc, 200, slots);
  dc.SelectObject(wxNullBitmap);
  wxImage image = bitmap.ConvertToImage();
  auto rgb = [&image](int x, int y) {
    return (image.GetRed(x, y) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y);
  };
  const wxColour grey = wxMEDIUM_GREY_PEN->GetColour();
  EXPECT_EQ(rgb(5, 0), (grey.Red() << 16) | (grey.Green() << 8) | grey.Blue());  // the panel's top lines
  EXPECT_EQ(rgb(5, 1), 0xFFFFFF);
  const int x0 = slots[0].x, x1 = slots[1].x, y = 6;
  EXPECT_EQ(rgb(x0, y), 0xFFFFFF);           // raised: white top left
  EXPECT_EQ(rgb(x0 + 24, y + 24), 0x000000);  // black bottom right
  EXPECT_EQ(rgb(x1, y), 0x000000);           // sunken: black top left
  EXPECT_EQ(rgb(x1 + 24, y + 24), 0xFFFFFF);
  const CTovSigIcon& icon = *slots[1].icon;
  EXPECT_EQ(rgb(x1 + 2, y + 2), static_cast<int>(~icon.At(0, 0) & 0xFFFFFF));  // inverted
  EXPECT_EQ(rgb(x0 + 1, y + 1), static_cast<int>(slots[0].icon->At(0, 0)));
  EXPECT_EQ(rgb(slots[2].x + 5, y - 3), 0xFF0000);  // the mark
  EXPECT_NE(rgb(slots[1].x + 5, y - 3), 0xFF0000);
}

TEST_F(IconBarFixture, ClickTogglesSelectionAndShowsTheSignal) {
  Mouse(wxEVT_MOTION, X(1), kY);
  EXPECT_EQ(icons->PointerEntry(), 1);
  EXPECT_TRUE(frame->GetStatusBar()->GetStatusText(0).StartsWith("  2 :  : (S1) : size:101  dim:1  scale:0.004000"));
  Mouse(wxEVT_LEFT_DOWN, X(1), kY, true);
  Mouse(wxEVT_LEFT_UP, X(1), kY);
  EXPECT_EQ(SelectedSerials(), std::vector<int32_t>{Serial(1)});
  EXPECT_FALSE(icons->Dragging());
  Mouse(wxEVT_LEFT_DOWN, X(1), kY, true);
  Mouse(wxEVT_LEFT_UP, X(1), kY);
  EXPECT_TRUE(SelectedSerials().empty());
  Mouse(wxEVT_MOTION, X(1) + 14, kY);  // the gap between two icons
  EXPECT_EQ(icons->PointerEntry(), -1);
  EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "");
}

TEST_F(IconBarFixture, SimulatedMouseClickSelects) {
  frame->Raise();
  wx_test::pump();
  wxUIActionSimulator sim;
  sim.MouseMove(icons->ClientToScreen(wxPoint(X(2), kY)));
  wx_test::pump();
  sim.MouseClick();
  wx_test::pump();
  EXPECT_EQ(SelectedSerials(), std::vector<int32_t>{Serial(2)});
}

TEST_F(IconBarFixture, DraggedSignalIsAddedToTheWindowItIsDroppedOn) {
  target = new SignalWindow;
  target->Show();
  // The drop as the window's drop target receives it.
  icons->SetDragStarter([this](CTovSignalDataObject& data) {
    wxDropTarget* drop = target->GetDropTarget();
    const size_t n = data.GetDataSize();
    std::vector<char> bytes(n);
    data.GetDataHere(bytes.data());
    ASSERT_TRUE(drop->GetDataObject()->SetData(wxDataFormat(CTovSignalDataObject::kFormatName), n, bytes.data()));
    // Outside a real drag the target cannot fetch the data: hand it over as OnData does.
    EXPECT_TRUE(CTovSignalDropTarget::Deliver(target, *static_cast<CTovSignalDataObject*>(drop->GetDataObject())));
  });
  struct Case {
    int entry, dx, dy;
    bool control;
    std::vector<int> want;  // entries shown afterwards
  };
  const Case cases[] = {
      {0, 3, 2, false, {}},          // less than 6 pixels: a click
      {0, -10, 20, false, {0}},      // a drag replaces the content
      {2, 8, 0, true, {0, 2}},       // with Control it adds
      {3, 0, -7, false, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry * 100 + c.dx);
    Mouse(wxEVT_MOTION, X(c.entry), kY, false, c.control);
    Mouse(wxEVT_LEFT_DOWN, X(c.entry), kY, true, c.control);
    Mouse(wxEVT_MOTION, X(c.entry) + c.dx, kY + c.dy, true, c.control);
    Mouse(wxEVT_LEFT_UP, X(c.entry) + c.dx, kY + c.dy);
    std::vector<int32_t> want;
    for (int e : c.want) want.push_back(Serial(e));
    EXPECT_EQ(target->shown, want);
  }
  // A window refuses data that holds no signal.
  CTovSignalDataObject none;
  EXPECT_FALSE(CTovSignalDropTarget::Deliver(target, none));
}

TEST_F(IconBarFixture, DroppedFilesLoadInOrder) {
  const std::string a = (wx_test::g_home / "first.hva").string();
  const std::string b = (wx_test::g_home / "second.hva").string();
  std::unique_ptr<CTovSignal> sa(ramp("first", 10, 1.0f)), sb(ramp("second", 20, 2.0f));
  ASSERT_GE(sa->SaveSignal(a), 0);
  ASSERT_GE(sb->SaveSignal(b), 0);
  bar->RemoveAll();
  wxArrayString names;
  names.Add(wxString::FromUTF8(a));
  names.Add(wxString::FromUTF8(b));
  DnDIconBarFile drop(frame);
  EXPECT_TRUE(drop.OnDropFiles(5, 5, names));
  ASSERT_EQ(bar->GetCount(), 2);
  EXPECT_EQ(bar->GetSignal(0)->GetTitle(), "first");
  EXPECT_EQ(bar->GetSignal(1)->GetSize(), 20);
  // The frame's drawing area takes files as well.
  EXPECT_NE(icons->GetDropTarget(), nullptr);
}

TEST_F(IconBarFixture, PopupMenuEnablesEntryItemsOnlyOnAnEntry) {
  for (bool on_entry : {false, true}) {
    std::unique_ptr<wxMenu> menu = CTovIconBar::SignalBarMenu(on_entry);
    for (int id : {142, 145, 146}) EXPECT_EQ(menu->IsEnabled(id), on_entry) << id;
    for (int id : {143, 147, 148, 149, 150}) EXPECT_TRUE(menu->IsEnabled(id)) << id;
    EXPECT_EQ(menu->GetLabelText(149), "Save selected signals");
  }
}

TEST_F(IconBarFixture, ChooserMirrorsTheSelectionInClickOrder) {
  bar->SelectSignal(Serial(1));
  CTovSigDialog chooser(frame, bar, CTovSigDialog::kId, "Select 2 signals", wxDefaultPosition, wxSize(400, 330));
  wxListBox* list = chooser.List();
  ASSERT_EQ(list->GetCount(), 4u);
  EXPECT_TRUE(list->IsSelected(1));
  EXPECT_EQ(chooser.CountText()->GetValue(), "You have selected 1 signals");
  EXPECT_EQ(list->GetString(1), "  1 : S1");
  EXPECT_EQ(list->GetString(0), "    : S0");

  list->SetSelection(3);
  chooser.SyncSelection();
  list->SetSelection(0);
  chooser.SyncSelection();
  EXPECT_EQ(SelectedSerials(), (std::vector<int32_t>{Serial(1), Serial(3), Serial(0)}));
  EXPECT_EQ(list->GetString(0), "  3 : S0");
  EXPECT_EQ(chooser.Info()->GetLabel(), "Size: 100 , Min: 0, Max: 99, Dim: 1");

  list->Deselect(3);
  chooser.SyncSelection();
  EXPECT_EQ(SelectedSerials(), (std::vector<int32_t>{Serial(1), Serial(0)}));
  EXPECT_EQ(chooser.Info()->GetLabel(), "Size: 100 , Min: 0, Max: 99, Dim: 1");  // kept
  EXPECT_EQ(chooser.CountText()->GetValue(), "You have selected 2 signals");

  // A range that changes several entries in one event stays in step.
  list->Deselect(1);
  list->SetSelection(2);
  list->SetSelection(3);
  chooser.SyncSelection();
  EXPECT_EQ(SelectedSerials(), (std::vector<int32_t>{Serial(0), Serial(2), Serial(3)}));
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(list->IsSelected(static_cast<int>(i)), i != 1) << i;
  EXPECT_EQ(chooser.SelectedCount(), 3);
}

TEST_F(IconBarFixture, Screenshot) {
  for (int i = 4; i < 12; ++i) bar->AddSignal(ramp(("S" + std::to_string(i)).c_str(), 50, i % 2 ? 1.0f : -1.0f), false);
  bar->SelectSignal(Serial(1));
  bar->SelectSignal(Serial(4));
  bar->MarkSignal(Serial(2));
  frame->SetSize(1280, 1024);
  frame->Centre();
  icons->Refresh();
  Mouse(wxEVT_MOTION, X(1), kY);
  EXPECT_TRUE(wx_test::save_screenshot(frame, "main_frame_icons"));
}

// The chooser is laid out by its sizer and centred on the frame wherever the
// caller asked for it, and Enter confirms it as the default button would.
TEST_F(IconBarFixture, ChooserIsCentredFitsItsControlsAndTakesEnter) {
  frame->SetSize(100, 80, 1000, 700);
  wx_test::pump();
  struct Case {
    int x, y, width, height;
  };
  for (const Case& c : {Case{0, 0, 400, 330}, Case{130, 110, 400, 330}, Case{0, 0, 120, 90}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
    bool seen = false;
    modal_hooks().dialog = [&](wxDialog& d) {
      seen = true;
      const wxRect parent = frame->GetScreenRect();
      const wxRect rect = d.GetScreenRect();
      const wxPoint mid = rect.GetPosition() + rect.GetSize() / 2;
      const wxPoint parent_mid = parent.GetPosition() + parent.GetSize() / 2;
      EXPECT_LE(std::abs(mid.x - parent_mid.x), 2);
      EXPECT_LE(std::abs(mid.y - parent_mid.y), 2);
      const wxSize client = d.GetClientSize();
      for (const char* name : {"ok", "cancel", "signals", "count", "info"}) {
        wxWindow* w = d.FindWindow(name);
        if (!w) {
          ADD_FAILURE() << "no control " << name;
          continue;
        }
        const wxRect r = w->GetRect();
        EXPECT_TRUE(wxRect(client).Contains(r)) << name << " " << r.x << "," << r.y << " " << r.width << "x"
                                                << r.height << " in " << client.x << "x" << client.y;
        EXPECT_GE(r.height, w->GetBestSize().y) << name;
      }
      EXPECT_GE(d.GetSize().x, c.width);
      EXPECT_GE(d.GetSize().y, c.height);
      return 5101;
    };
    EXPECT_EQ(frame->Core().RunSelectionDialog("Please select 2 signals !", c.x, c.y, c.width, c.height), 5101);
    EXPECT_TRUE(seen);
  }
  modal_hooks().dialog = nullptr;

  CTovSigDialog chooser(frame, bar, CTovSigDialog::kId, "Select 2 signals", wxDefaultPosition, wxSize(400, 330));
  chooser.SetReturnCode(0);
  wxKeyEvent enter(wxEVT_CHAR_HOOK);
  enter.m_keyCode = WXK_RETURN;
  enter.SetEventObject(chooser.List());
  chooser.List()->GetEventHandler()->ProcessEvent(enter);
  EXPECT_EQ(chooser.GetReturnCode(), 5100);
}

TEST_F(IconBarFixture, ChooserScreenshot) {
  frame->SetSize(100, 80, 1000, 700);
  bar->SelectSignal(Serial(2));
  CTovSigDialog chooser(frame, bar, CTovSigDialog::kId, "Please select 2 signals for function: Correlation integral",
                        wxDefaultPosition, wxSize(400, 330));
  chooser.List()->SetSelection(1);
  chooser.SyncSelection();
  chooser.Show();
  wx_test::pump();
  EXPECT_TRUE(wx_test::save_drawn_window(&chooser, "signal_chooser"));
}

// Forty icons do not fit a 1000 px strip: the arrows and the wheel reach the
// last one, and a hit test meets the icon that is drawn under the pointer.
TEST_F(IconBarFixture, ManyIconsScrollSoTheLastOneCanBeReached) {
  frame->SetSize(1000, 500);
  icons->Refresh();
  wx_test::pump();
  for (int i = 4; i < 40; ++i) bar->AddSignal(ramp(("S" + std::to_string(i)).c_str(), 50, 1.0f), false);
  icons->Refresh();
  wx_test::pump();
  ASSERT_EQ(bar->GetCount(), 40);
  ASSERT_TRUE(icons->Scrolls());
  const int w = icons->GetClientSize().x;
  const int view = icons->ViewWidth();
  EXPECT_EQ(view, w - 2 * CTovIconBar::kArrowWidth);
  // The signals just added are scrolled into view.
  EXPECT_EQ(icons->ScrollOffset(), icons->IconsWidth() - view);
  icons->ScrollBy(-100000);
  EXPECT_EQ(icons->ScrollOffset(), 0);

  // The left arrow does nothing at the start; the right one pages on until
  // the last icon is in view, and no further.
  const int left_arrow = view + CTovIconBar::kArrowWidth / 2, right_arrow = left_arrow + CTovIconBar::kArrowWidth;
  Mouse(wxEVT_LEFT_DOWN, left_arrow, kY, true);
  EXPECT_EQ(icons->ScrollOffset(), 0);
  EXPECT_EQ(icons->PointerEntry(), -1);
  for (int i = 0; i < 10; ++i) Mouse(wxEVT_LEFT_DOWN, right_arrow, kY, true);
  const int most = icons->IconsWidth() - view;
  EXPECT_EQ(icons->ScrollOffset(), most);
  // The last icon is drawn at its bar position less the offset.
  Mouse(wxEVT_MOTION, X(39) - most, kY);
  EXPECT_EQ(icons->PointerEntry(), 39);
  EXPECT_LE(X(39) - most + 12, view);
  // A click there selects the last signal.
  Mouse(wxEVT_LEFT_DOWN, X(39) - most, kY, true);
  Mouse(wxEVT_LEFT_UP, X(39) - most, kY);
  EXPECT_EQ(SelectedSerials(), (std::vector<int32_t>{Serial(39)}));
  icons->Refresh();
  EXPECT_TRUE(wx_test::save_drawn_window(frame, "icon_bar_40_signals"));

  // The wheel moves by one icon per notch, back to the start.
  struct Wheel {
    int rotation;
    int expected;
  };
  for (const Wheel& c : {Wheel{120, most - CTovIconBar::kIconStep}, Wheel{-120, most}, Wheel{120 * 100, 0}}) {
    wxMouseEvent e(wxEVT_MOUSEWHEEL);
    e.m_wheelRotation = c.rotation;
    e.m_wheelDelta = 120;
    e.SetEventObject(icons);
    icons->GetEventHandler()->ProcessEvent(e);
    EXPECT_EQ(icons->ScrollOffset(), c.expected) << c.rotation;
  }
  Mouse(wxEVT_MOTION, X(3), kY);
  EXPECT_EQ(icons->PointerEntry(), 3);

  // A strip wide enough for every icon shows them all from the start.
  frame->SetSize(1280, 500);
  bar->RemoveAll();
  for (int i = 0; i < 4; ++i) bar->AddSignal(ramp(("S" + std::to_string(i)).c_str(), 100, 1.0f), false);
  wx_test::pump();
  EXPECT_FALSE(icons->Scrolls());
  EXPECT_EQ(icons->ViewWidth(), icons->GetClientSize().x);
}
