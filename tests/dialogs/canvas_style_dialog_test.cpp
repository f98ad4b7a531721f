// The canvas style dialog on a canvas model: selector ranges by window kind,
// the title placement and style copies of OK, the marker lists, the log-base
// and format rules, units and added texts written back, Cancel writing
// nothing; a screenshot of every page.
#include "dialogs/canvas_style_dialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fontdlg.h>
#include <wx/listbox.h>
#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <cstring>
#include <numbers>

#include "dialog_test_support.h"
#include "dialogs/canvas_style_fields.h"
#include "dialogs/dialog_common.h"
#include "dialogs/modal_hooks.h"
#include "draw/style_names.h"

// GTEST_SKIP returns from the function it stands in. Used in SetUp, it leaves the rest of the
// setup undone, and the test body is not run.
#define NEED_DISPLAY() \
  if (!gui_test::started()) GTEST_SKIP() << "no display"

namespace {

// Three blocks show one signal each: values 1 to 4 at x 0, 0.5, 1 and 1.5, which is where the full
// ranges set below come from. The marker tests rely on this step of 0.5.
struct CanvasFixture : ::testing::Test {
  void SetUp() override {
    NEED_DISPLAY();
    for (int i = 0; i < 3; ++i) {
      // The vector owns the signals and the blocks borrow plain pointers. These stay valid while
      // the vector grows, since the signals themselves live on the heap.
      signals.push_back(make_signal({1, 2, 3, 4}, 0.5f, 0.0f));
      CTovSigBlock& b = canvas.blocks[static_cast<size_t>(i)];
      b.signal = b.listed = signals.back().get();
      b.fullMinY = 1.0;
      b.fullMaxY = 4.0;
      b.fullMinX = 0.0;
      b.fullMaxX = 1.5;
      b.style.titleText.text = "signal " + std::to_string(i + 1);
    }
    canvas.signalCount = 3;
    canvas.windowKind = 1;
  }
  // The dialog shows the canvas as it is when opened, so a test sets its starting values before
  // this call. The pointer is kept for TearDown.
  CTovCanvasStyleDialog* Open() { return dialog = new CTovCanvasStyleDialog(nullptr, canvas); }
  // Also runs after a skipped SetUp, when no dialog was made, hence the null check. Windows are
  // ended with Destroy, not delete.
  void TearDown() override {
    if (dialog != nullptr) dialog->Destroy();
  }
  void Type(const char* name, const char* value) { control<wxTextCtrl>(dialog, name)->ChangeValue(value); }

  CTovCanvStyle canvas;
  std::vector<std::unique_ptr<CTovSignal>> signals;
  CTovCanvasStyleDialog* dialog = nullptr;
};

// The count a selector offers: its slider's end, one when it is disabled.
int range_of(wxWindow* d, const char* name) {
  auto* slider = control<wxSlider>(d, name);
  return slider->IsEnabled() ? slider->GetMax() : 1;
}

}  // namespace

TEST_F(CanvasFixture, SelectorRangesFollowTheWindowKind) {
  // These selectors offer a single entry for window kind 0 and all three signals for kind 1, while
  // slidnr1 and slidnr5 offer three in both.
  const char* perCanvas[] = {"slidnr2", "slidnr7", "slidnr3", "slidnr4", "slidnr9", "slidernr10", "slidnr8"};
  for (int kind : {0, 1}) {
    canvas.windowKind = static_cast<int16_t>(kind);
    Open();
    EXPECT_EQ(dialog->GetTitle(), "Signal window options");
    EXPECT_EQ(range_of(dialog, "slidnr1"), 3);
    EXPECT_EQ(range_of(dialog, "slidnr5"), 3);
    for (const char* name : perCanvas) EXPECT_EQ(range_of(dialog, name), kind == 0 ? 1 : 3) << name << " kind " << kind;
    dialog->Destroy();
    // Cleared so that TearDown does not destroy the last dialog a second time.
    dialog = nullptr;
  }
}

TEST_F(CanvasFixture, ScreenshotOfEveryPage) {
  Open();
  const char* names[] = {"style", "area", "title", "colour_map", "marker", "zoom_marker", "axis", "log", "text", "grid_3d"};
  // The names below are matched to the pages by position, so the counts have to agree before the
  // loop selects pages by index.
  ASSERT_EQ(dialog->Tabs()->GetPageCount(), std::size(names));
  dialog->Show();
  for (size_t i = 0; i < std::size(names); ++i) {
    dialog->Tabs()->SetSelection(i);
    EXPECT_TRUE(gui_test::screenshot(dialog, std::string("canvas_style_") + names[i]));
  }
}

TEST_F(CanvasFixture, CancelWritesNothing) {
  Open();
  control<wxCheckBox>(dialog, "checkframe3")->SetValue(true);
  Type("txtcunitx3", "s");
  Type("txtct5", "changed");
  control<wxCheckBox>(dialog, "checkbpt1")->SetValue(true);
  control<wxSlider>(dialog, "slidw1")->SetValue(7);
  Type("textcposx9", "1");
  // Adds a zoom marker to the dialog's list. The canvas must not count it, as zoomCount is still 0
  // after Cancel.
  press(dialog, 6764);
  press(dialog, kDialogCancel);
  EXPECT_EQ(dialog->GetReturnCode(), kDialogCancel);
  EXPECT_FALSE(canvas.blocks[0].style.frame);
  EXPECT_EQ(canvas.blocks[0].style.titleText.text, "signal 1");
  EXPECT_EQ(canvas.blocks[0].style.drawWidth[0], 1);
  EXPECT_EQ(canvas.blocks[0].zoomCount, 0);
}

TEST_F(CanvasFixture, SamePositionCopiesOnlyThePlacementOfTheFirstTitle) {
  // A font of its own on the third title shows whether the copy takes more than the placement:
  // size 17 and the title's text have to survive.
  canvas.blocks[2].style.titleText.font = wxFont(wxFontInfo(17));
  Open();
  control<wxChoice>(dialog, "chtph5")->SetSelection(2);
  control<wxChoice>(dialog, "chtal5")->SetSelection(1);
  control<wxCheckBox>(dialog, "checkbct5")->SetValue(true);
  control<wxCheckBox>(dialog, "checkbpt5")->SetValue(true);
  press(dialog, kDialogOk);
  EXPECT_EQ(dialog->GetReturnCode(), kDialogOk);
  for (int i = 0; i < 3; ++i) {
    const CTovTextItem& t = canvas.blocks[static_cast<size_t>(i)].style.titleText;
    EXPECT_EQ(t.posV, 2) << i;
    EXPECT_EQ(t.align, 1) << i;
    EXPECT_TRUE(t.framed) << i;
    EXPECT_EQ(t.text, "signal " + std::to_string(i + 1));
  }
  EXPECT_EQ(canvas.blocks[2].style.titleText.font.GetPointSize(), 17);
}

TEST_F(CanvasFixture, FontChooserSetsTheTitleFontAndColour) {
  canvas.blocks[0].style.unitText.font = wxFont(wxFontInfo(9));
  Open();
  // Fills the font dialog's data as if the user had chosen, then reports OK. The cast to a
  // reference throws if another kind of dialog arrives here.
  modal_hooks().dialog = [](wxDialog& d) {
    auto& font = dynamic_cast<wxFontDialog&>(d);
    font.GetFontData().SetChosenFont(wxFont(wxFontInfo(21)));
    font.GetFontData().SetColour(wxColour(0, 0, 255));
    return static_cast<int>(wxID_OK);
  };
  press(dialog, 6616);
  modal_hooks().dialog = [](wxDialog&) { return static_cast<int>(wxID_CANCEL); };
  press(dialog, 6422);  // cancelled: the unit font stays
  modal_hooks().dialog = nullptr;
  press(dialog, kDialogOk);
  EXPECT_EQ(canvas.blocks[0].style.titleText.font.GetPointSize(), 21);
  EXPECT_EQ(canvas.blocks[0].style.titleText.textColour, wxColour(0, 0, 255));
  EXPECT_EQ(canvas.blocks[0].style.unitText.font.GetPointSize(), 9);
}

TEST_F(CanvasFixture, SameStyleCopiesLineTypesAndWidthsOnly) {
  // The second block's colour is set apart so that a copy reaching beyond line type and width
  // would overwrite the 5 and be noticed.
  canvas.blocks[1].style.colour[0] = 5;
  Open();
  control<wxChoice>(dialog, "chstyle1")->SetSelection(5);  // "bar"
  control<wxSlider>(dialog, "slidw1")->SetValue(4);
  control<wxCheckBox>(dialog, "checkbpt1")->SetValue(true);
  press(dialog, kDialogOk);
  EXPECT_EQ(canvas.blocks[1].style.lineType[0], kBar);
  EXPECT_EQ(canvas.blocks[2].style.drawWidth[0], 4);
  EXPECT_EQ(canvas.blocks[1].style.colour[0], 5);
}

TEST_F(CanvasFixture, PositionMarkersSnapSortAndGetTheirValues) {
  Open();
  auto* list = control<wxListBox>(dialog, "listbox1002");
  // Positions are cut toward zero to a multiple of the step 0.5: 1.26 is 2.52 steps, cut to 2, so
  // 1.0; -0.7 is -1.4 steps, cut to -1, so -0.5; 0.2 becomes 0. The text x is no number and adds
  // nothing. The list is sorted although the entries are typed out of order.
  for (const char* x : {"1.26", "-0.7", "0.2", "x"}) {
    Type("textctrlpx10", x);
    press(dialog, 6794);
  }
  ASSERT_EQ(list->GetCount(), 3u);
  EXPECT_EQ(list->GetString(0), "-0.500000");
  EXPECT_EQ(list->GetString(1), "0.000000");
  EXPECT_EQ(list->GetString(2), "1.000000");
  press(dialog, 6792);  // nothing selected: nothing deleted
  EXPECT_EQ(list->GetCount(), 3u);
  // Deletes the middle entry, 0.0, which leaves -0.5 and 1.0 for the canvas.
  list->SetSelection(1);
  press(dialog, 6792);
  ASSERT_EQ(list->GetCount(), 2u);
  press(dialog, kDialogOk);
  ASSERT_EQ(canvas.blocks[0].posCount, 2);
  EXPECT_DOUBLE_EQ(canvas.blocks[0].posMarkers[0].pos, -0.5);
  EXPECT_DOUBLE_EQ(canvas.blocks[0].posMarkers[0].value, 1.0);  // a step before: index truncated to 0
  EXPECT_DOUBLE_EQ(canvas.blocks[0].posMarkers[1].value, 3.0);   // x 1.0 is sample 2
}

TEST_F(CanvasFixture, ZoomMarkerListStopsAtFifty) {
  Open();
  // Types 50 down to 0, which is 51 positions. The last one, 0, finds the list full and is
  // refused, so the sorted list begins with 1.
  for (int k = 0; k < 51; ++k) {
    Type("textcposx9", std::to_string(50 - k).c_str());
    press(dialog, 6764);
  }
  auto* list = control<wxListBox>(dialog, "listbox902");
  ASSERT_EQ(list->GetCount(), 50u);
  EXPECT_EQ(list->GetString(0), "1.000000");
  press(dialog, kDialogOk);
  EXPECT_EQ(canvas.blocks[0].zoomCount, 50);
}

TEST_F(CanvasFixture, LogBasesFormatsAndUnitsWrittenBack) {
  // Set before opening, so it can be seen that the rejected base 1 typed below leaves the earlier
  // 3 in place.
  canvas.blocks[0].style.logBaseY = 3.0;
  Open();
  EXPECT_FALSE(control<wxCheckBox>(dialog, "checkposx3")->IsEnabled());  // all values positive
  EXPECT_TRUE(control<wxCheckBox>(dialog, "checklogx4")->IsEnabled());
  EXPECT_FALSE(control<wxCheckBox>(dialog, "checklogz4")->IsEnabled());
  // Base 2 is accepted, while 1 and 0.5 are not: y keeps its 3 and z ends at 10.
  Type("txtcbasex4", "2");
  Type("txtcbasey4", "1");
  Type("txtcbasez4", "0.5");
  // The width 12 is stored as 6 with precision and letter kept, giving %6.6g, while %6.3f passes
  // unchanged.
  Type("txtcformatx3", "%12.6g");
  Type("txtcformaty3", "%6.3f");
  Type("txtcunitx3", "s");
  Type("txtcunity3", "V");
  control<wxScrollBar>(dialog, "scrollcol3")->SetThumbPosition(5);
  press(dialog, kDialogOk);
  const CTovSigStyle& st = canvas.blocks[0].style;
  EXPECT_DOUBLE_EQ(st.logBaseX, 2.0);
  EXPECT_DOUBLE_EQ(st.logBaseY, 3.0);
  EXPECT_DOUBLE_EQ(st.logBaseZ, 10.0);
  EXPECT_EQ(st.formatX, "%6.6g");
  EXPECT_EQ(st.formatY, "%6.3f");
  // Both axis units share one text, joined by the byte C8 that split_units divides at. The escape
  // ends before V because V is no hex digit; a unit starting with A to F would need its literal
  // split there.
  EXPECT_EQ(st.unitText.text, std::string("s\xC8V"));
  EXPECT_EQ(st.axisColour, 5);
}

TEST_F(CanvasFixture, AreaIsShownAndStoredWithTheBlockOrigin) {
  canvas.blocks[0].originX = 100.0;
  canvas.blocks[0].style.from.x = 2.0;
  canvas.blocks[0].style.to.y = 7.0;
  Open();
  // Fields show the stored value plus the block origin, 2 + 100 = 102. Storing takes the origin
  // off again, so the 150 typed next becomes 50.
  EXPECT_EQ(control<wxTextCtrl>(dialog, "txtcfromx2")->GetValue(), "102");
  Type("txtctox2", "150");
  // Text that is no number leaves the stored 7 as it was.
  Type("txtctoy2", "no number");
  // Entry 0 of this choice stands for true, so the index cannot be read as the flag itself.
  control<wxChoice>(dialog, "chgridbf")->SetSelection(0);
  press(dialog, kDialogOk);
  EXPECT_DOUBLE_EQ(canvas.blocks[0].style.to.x, 50.0);
  EXPECT_DOUBLE_EQ(canvas.blocks[0].style.to.y, 7.0);
  EXPECT_TRUE(canvas.blocks[0].style.gridBackground);
}

TEST_F(CanvasFixture, ColourMapSliderStoresTheMapIndex) {
  Open();
  auto* map = control<wxSlider>(dialog, "slidcol7");
  EXPECT_EQ(map->GetMax(), 20);
  map->SetValue(20);
  // SetValue moves the slider without sending an event, so one is sent by hand to make the dialog
  // update the text field beside it.
  wxCommandEvent e(wxEVT_SLIDER, map->GetId());
  e.SetEventObject(map);
  map->GetEventHandler()->ProcessEvent(e);
  EXPECT_EQ(control<wxTextCtrl>(dialog, "txtccol7")->GetValue(), "20");
  press(dialog, kDialogOk);
  // The slider counts from 1 and the stored index from 0, so the end position 20 is map 19.
  EXPECT_EQ(canvas.blocks[0].style.colourMap, 19);
}

TEST_F(CanvasFixture, GridViewPositionsAtTheirEnds) {
  Open();
  EXPECT_EQ(control<wxScrollBar>(dialog, "scrollbargd1")->GetThumbPosition(), 46);  // 230 degrees
  // Position 0 is not a value of 0 here: the scale ends at 0.1 and the pan at -250. Position 18 of
  // the elevation bar is a quarter turn, stored in radians.
  control<wxScrollBar>(dialog, "scrollbargd8")->SetThumbPosition(0);
  control<wxScrollBar>(dialog, "scrollbargd6")->SetThumbPosition(0);
  control<wxScrollBar>(dialog, "scrollbargd2")->SetThumbPosition(18);
  press(dialog, kDialogOk);
  const CTovView3D& v = canvas.blocks[0].style.view3D;
  EXPECT_DOUBLE_EQ(v.xyScale, 0.1);
  EXPECT_EQ(v.panX, -250);
  EXPECT_NEAR(v.elevation, std::numbers::pi / 2, 1e-12);
}

TEST_F(CanvasFixture, AddedTextReachesTheCanvasAtItsPosition) {
  Open();
  // Adding a text changes the canvas count immediately, without waiting for OK, unlike the text
  // and rotation entered below.
  press(dialog, 6639);
  EXPECT_EQ(canvas.textCount, 1);  // counted at once
  press(dialog, 6639);
  EXPECT_EQ(range_of(dialog, "slidnr6"), 2);
  // Two texts exist by now, yet this lands in the first: adding a text does not move the selector
  // to it.
  Type("txtct6", "first note");
  auto* rotation = control<wxChoice>(dialog, "chrotd");
  EXPECT_EQ(rotation->GetString(2), wxString::FromUTF8("-90°"));
  rotation->SetSelection(2);
  press(dialog, kDialogOk);
  ASSERT_EQ(canvas.textCount, 2);
  EXPECT_EQ(canvas.texts[0].text, "first note");
  // The choice reads -90°, but the angle is stored as the equal positive turn, 360 - 90 = 270.
  EXPECT_EQ(canvas.texts[0].rotation, 270);
  EXPECT_TRUE(canvas.texts[1].show);
  // The second text was not edited, so it shows the rectangle a new text starts with.
  EXPECT_DOUBLE_EQ(canvas.texts[1].rect.x, 10.0);
  EXPECT_DOUBLE_EQ(canvas.texts[1].rect.y, 50.0);
  EXPECT_DOUBLE_EQ(canvas.texts[1].rect.w, 100.0);
  EXPECT_DOUBLE_EQ(canvas.texts[1].rect.h, 40.0);
}

TEST(CanvasStyleFields, MarkerValueTruncatesTheSampleIndex) {
  auto s = make_signal({7, 8, 9}, 1.0f, 10.0f);
  // The index is (pos - 10) / 1 + 0.5, cut toward zero. So 10.4 gives 0.9 and sample 0, 10.5 gives
  // 1.0 and sample 1, and 12.5 gives 3, past the last sample, with value 0. At 7.0 the result is
  // -2.5, cut to -2, which is also outside.
  struct Case { double pos, value; } cases[] = {
      {8.6, 7.0},   // 1.4 steps before the first sample: index -0.9 + 0.5 truncates to 0
      {10.4, 7.0}, {10.5, 8.0}, {12.0, 9.0},
      {12.5, 0.0},  // half a step after the last sample
      {7.0, 0.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(marker_value(*s, c.pos), c.value) << c.pos;
  // A step of zero leaves no sample index to compute, and the expected value is 0. It is changed
  // after the loop because the cases above need the step 1.
  s->Scale = 0.0f;
  EXPECT_DOUBLE_EQ(marker_value(*s, 10.0), 0.0);
}

TEST(CanvasStyleFields, UnitsSplitAtTheFirstSeparator) {
  // Only the first separator divides the text; a later one stays in the second unit. Without a
  // separator both units are empty, and the text is not taken for the x unit.
  EXPECT_EQ(split_units("s\xC8V\xC8x"), (std::pair<std::string, std::string>{"s", "V\xC8x"}));
  EXPECT_EQ(split_units("no units"), (std::pair<std::string, std::string>{}));
}

namespace {

// The bounding box of the preview's pixels of a colour (empty: width 0);
// lines may be smoothed, so a colour is red or grey by its leaning.
bool reddish(int r, int g, int b) { return r > 150 && g < 110 && b < 110; }
// The channels may differ by less than 12, and the limits on red leave out near black and near
// white.
bool greyish(int r, int g, int b) { return std::abs(r - g) < 12 && std::abs(g - b) < 12 && r > 60 && r < 200; }
wxRect extent_of(const wxImage& img, bool (*is)(int, int, int)) {
  // The minima start beyond the image and the maxima at -1, so the first matching pixel sets all
  // four, and x1 still below 0 means that none matched.
  int x0 = img.GetWidth(), y0 = img.GetHeight(), x1 = -1, y1 = -1;
  for (int y = 0; y < img.GetHeight(); ++y)
    for (int x = 0; x < img.GetWidth(); ++x)
      if (is(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y))) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  // Both ends belong to the box, hence the + 1: matches in columns 3 to 5 give a width of 3.
  return x1 < 0 ? wxRect() : wxRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// Moves a 3D bar as a user drags its thumb.
void drag(wxWindow* d, const char* name, int position) {
  auto* bar = control<wxScrollBar>(d, name);
  bar->SetThumbPosition(position);
  // Moving the thumb from code sends no scroll event, so the one a drag would cause is built here.
  // It is handled before the call returns, so the preview can be read right after.
  wxScrollEvent e(wxEVT_SCROLL_THUMBTRACK, bar->GetId(), position, wxHORIZONTAL);
  e.SetEventObject(bar);
  bar->GetEventHandler()->ProcessEvent(e);
}

}  // namespace

TEST_F(CanvasFixture, GridViewPreviewFollowsTheBars) {
  Open();
  dialog->Show();
  dialog->Tabs()->SetSelection(CTovCanvasStyleDialog::kTabGrid3D);
  auto* preview = control<wxStaticBitmap>(dialog, "preview3d");
  // Fetches the bitmap anew at each call, so pictures taken before and after a drag can be
  // compared.
  const auto picture = [&] { return preview->GetBitmap().ConvertToImage(); };
  const wxImage first = picture();
  // The memcmp further down reads 90 * 90 * 3 bytes from two later pictures, which relies on this
  // size.
  ASSERT_EQ(first.GetSize(), wxSize(90, 90));
  const wxRect object = extent_of(first, reddish), triad = extent_of(first, greyish);
  EXPECT_GT(object.width, 10);
  EXPECT_GT(triad.width, 5);
  // Farther away, the object looks smaller; nearer, larger.
  drag(dialog, "scrollbargd4", 80);
  const wxRect far = extent_of(picture(), reddish);
  EXPECT_LT(far.width, object.width);
  EXPECT_LT(far.height, object.height);
  // The canvas starts at distance 50, so 80 was farther and 40 is nearer. This last position is
  // also what OK stores at the end.
  drag(dialog, "scrollbargd4", 40);
  const wxRect near = extent_of(picture(), reddish);
  // Compared by area, so the test still passes if one side fails to grow, as long as the other
  // makes up for it.
  EXPECT_GT(near.width * near.height, object.width * object.height);
  // Turning changes the picture and the text of the bar.
  const wxImage before = picture();
  drag(dialog, "scrollbargd1", 10);
  // One step of this bar is 5 degrees, so position 10 reads 50.
  EXPECT_EQ(control<wxTextCtrl>(dialog, "textcgd1")->GetValue(), "50");
  const wxImage after = picture();
  EXPECT_NE(std::memcmp(before.GetData(), after.GetData(), 90 * 90 * 3), 0);
  EXPECT_TRUE(gui_test::screenshot(dialog, "canvas_style_grid_3d_preview"));
  // The page's values reach the canvas on OK only.
  EXPECT_EQ(canvas.blocks[0].style.view3D.distance, 50.0);
  press(dialog, kDialogOk);
  EXPECT_EQ(canvas.blocks[0].style.view3D.distance, 40.0);
}
