/*
 * Lets the user pick an entry of a colour table in a painted strip and change it with three scroll
 * bars. A click goes through Hit to Select, which redraws the old and new items and loads the
 * bars; a scroll goes to ScrollTo, which writes the bars back to entries_. The base class holds
 * this flow and the bitmaps, while the derived classes draw square cells or contour bars. Items
 * are numbered by their place in the strip, and EntryOf turns that number into an index of
 * entries_.
 */
#include "dialogs/colour_editor.h"

#include <wx/bookctrl.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "dialogs/dialog_common.h"

namespace {

constexpr int kSampleSize = 50;

// Colour map cells: 15 x 15 at (8 + 21 column, 8 + 21 row).
constexpr int kCellOrigin = 8, kCellPitch = 21, kCellSize = 15, kCellColumns = 15, kLastPickable = 125;
// Contour bars: 80 x 4, columns 112 apart from x 10, rows 6 apart from y 8.
constexpr int kBarX = 10, kBarY = 8, kBarWidth = 80, kBarHeight = 4, kBarPitch = 6, kColumnPitch = 112;
constexpr int kRows = 32;

// Entry 17 is column 2, row 1, at (50, 29). Entries from 120 on form the ninth row, so 125 is
// column 5, at (113, 176).
wxPoint cell_origin(int i) {
  const int column = i < 120 ? i % kCellColumns : i - 120;
  const int row = i < 120 ? i / kCellColumns : 8;
  return wxPoint(kCellOrigin + kCellPitch * column, kCellOrigin + kCellPitch * row);
}

wxPoint bar_origin(int k) { return wxPoint(kBarX + kColumnPitch * (k / kRows), kBarY + kBarPitch * (k % kRows)); }

// A window that shows a bitmap and reports left clicks in its coordinates.
class CTovBitmapView : public wxPanel {
 public:
  CTovBitmapView(wxWindow* parent, const wxBitmap& bitmap, const char* name, std::function<void(int, int)> click)
      : wxPanel(parent, wxID_ANY, wxDefaultPosition, bitmap.GetSize(), wxBORDER_NONE, name),
        bitmap_(bitmap),
        click_(std::move(click)) {
    SetMinSize(bitmap.GetSize());
    // wxAutoBufferedPaintDC requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxAutoBufferedPaintDC dc(this);
      dc.DrawBitmap(bitmap_, 0, 0);
    });
    if (click_) Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { click_(e.GetX(), e.GetY()); });
  }

 private:
  // A reference, so that a repaint shows what the editor last drew into its own bitmap.
  const wxBitmap& bitmap_;
  std::function<void(int, int)> click_;
};

}  // namespace

int colour_map_hit(int x, int y) {
  const int dx = x - kCellOrigin, dy = y - kCellOrigin;
  // Negative offsets are refused first, because integer division truncates toward zero and -5 / 21
  // would count as column 0.
  if (dx < 0 || dy < 0) return -1;
  if (dx % kCellPitch > kCellSize || dy % kCellPitch > kCellSize) return -1;
  // Without this test a click right of the last column would count as the first cell of the next
  // row.
  if (dx / kCellPitch >= kCellColumns) return -1;
  const int entry = kCellColumns * (dy / kCellPitch) + dx / kCellPitch;
  return entry <= kLastPickable ? entry : -1;
}

// A click at (130, 21) has offsets 120 and 13, so row 2; 120 is past the first column's 80 pixels
// but 8 into the second column, which gives bar 34.
int contour_map_hit(int x, int y) {
  const int dx = x - kBarX, dy = y - kBarY;
  if (dx < 0 || dy < 0 || dy >= kRows * kBarPitch || dy % kBarPitch > kBarHeight) return -1;
  const int r = dy / kBarPitch;
  for (int c = 0; c < CTovContourMapEditor::kMaps; ++c) {
    const int d = dx - kColumnPitch * c;
    if (d >= 0 && d <= kBarWidth) return kRows * c + r;
  }
  return -1;
}

int contour_map_of(int k) { return k / kRows; }
// Entries run upward: the top bar of a column shows entry 31 and the bottom one entry 0, so bar 34
// is entry 29 of map 1.
int contour_entry_of(int k) { return kRows - 1 - k % kRows; }

// ------------------------------------------------------------ the editor

CTovColourEditor::CTovColourEditor(wxWindow* parent, wxWindowID id, const wxString& title,
                                   std::vector<CTovRgbBytes> entries, const wxSize& stripSize, int firstId,
                                   const char* names, const char* stripName, const char* sampleName)
    : wxPanel(parent, id), entries_(std::move(entries)), firstId_(firstId), stripSize_(stripSize) {
  strip_ = wxBitmap(stripSize.x, stripSize.y);
  sample_ = wxBitmap(kSampleSize, kSampleSize);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(new wxStaticText(this, wxID_ANY, title), 0, wxLEFT | wxTOP, 10);
  auto* head = new wxBoxSizer(wxHORIZONTAL);
  sampleView_ = new CTovBitmapView(this, sample_, sampleName, nullptr);
  head->Add(sampleView_, 0, wxALL, 10);
  auto* grid = new wxFlexGridSizer(3, 5, 8);
  grid->AddGrowableCol(1);
  const char* labels[3] = {"Red", "Green", "Blue"};
  for (int c = 0; c < 3; ++c) {
    grid->Add(new wxStaticText(this, wxID_ANY, labels[c]), 0, wxALIGN_CENTER_VERTICAL);
    bars_[c] = new wxScrollBar(this, firstId + c, wxDefaultPosition, wxSize(160, -1), wxSB_HORIZONTAL,
                               wxDefaultValidator, wxString::Format("scrollbar%s%d", names, c + 1));
    // A thumb of 1 in a range of 256 gives the positions 0 to 255, the values of a colour byte.
    bars_[c]->SetScrollbar(0, 1, 256, 1);
    grid->Add(bars_[c], 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    texts_[c] = new wxTextCtrl(this, wxID_ANY, "0", wxDefaultPosition, wxSize(50, -1), wxTE_READONLY,
                               wxDefaultValidator, wxString::Format("textctrl%s%d", names, c + 1));
    grid->Add(texts_[c], 0, wxALIGN_CENTER_VERTICAL);
  }
  head->Add(grid, 1, wxEXPAND | wxALL, 10);
  top->Add(head, 0, wxEXPAND);
  stripView_ = new CTovBitmapView(this, strip_, stripName, [this](int x, int y) { ClickAt(x, y); });
  top->Add(stripView_, 0, wxALL, 10);
  SetSizer(top);
  // The bars have consecutive ids from firstId, which lets one handler find the channel by
  // subtraction.
  for (const auto& t : scroll_event_kinds())
    Bind(t, &CTovColourEditor::OnScroll, this, firstId, firstId + 2);
}

// Called at the end of the derived constructors, because the derived class's drawing cannot be
// reached while the base is still being constructed.
void CTovColourEditor::Start() {
  {
    wxMemoryDC dc(strip_);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, stripSize_.x, stripSize_.y);
    DrawAll(dc);
  }
  Select(0);
}

wxColour CTovColourEditor::ColourOf(int k) const {
  const CTovRgbBytes& e = entries_[EntryOf(k)];
  return wxColour(e[0], e[1], e[2]);
}

void CTovColourEditor::Select(int k) {
  // A negative k, which the hit functions return for a miss, keeps the selection; it is tested
  // first so that EntryOf is not called with it.
  if (k < 0 || k == current_ || EntryOf(k) >= entries_.size()) return;
  {
    // The block ends the DC before the view repaints, since a bitmap should not be drawn elsewhere
    // while selected into a memory DC.
    wxMemoryDC dc(strip_);
    if (current_ >= 0) {
      // The selected form is larger than the plain one, so it has to be wiped before the plain one
      // is drawn.
      EraseSelection(dc, current_);
      DrawItem(dc, current_, false);
    }
    current_ = k;
    DrawItem(dc, current_, true);
  }
  const CTovRgbBytes& e = entries_[EntryOf(current_)];
  for (int c = 0; c < 3; ++c) bars_[c]->SetThumbPosition(e[c]);
  ShowValues();
  RedrawSample();
  stripView_->Refresh();
  stripView_->Update();
}

void CTovColourEditor::ClickAt(int x, int y) {
  // Only the page on show takes clicks.
  if (auto* book = wxDynamicCast(GetParent(), wxBookCtrlBase); book && book->GetCurrentPage() != this) return;
  Select(Hit(x, y));
}

void CTovColourEditor::ScrollTo(int channel, int position) {
  if (current_ < 0 || channel < 0 || channel > 2) return;
  bars_[channel]->SetThumbPosition(position);
  CTovRgbBytes& e = entries_[EntryOf(current_)];
  // Select has loaded all three bars from this entry, so reading them all back changes only the
  // channel that moved.
  for (int c = 0; c < 3; ++c) e[c] = static_cast<uint8_t>(std::clamp(bars_[c]->GetThumbPosition(), 0, 255));
  ShowValues();
  RedrawSample();
  // The strip is not repainted here; the item takes its new colour there when the next Select
  // redraws it.
  if (changed_) changed_();
}

void CTovColourEditor::OnScroll(wxScrollEvent& event) { ScrollTo(event.GetId() - firstId_, event.GetPosition()); }

void CTovColourEditor::ShowValues() {
  const CTovRgbBytes& e = entries_[EntryOf(current_)];
  for (int c = 0; c < 3; ++c) texts_[c]->ChangeValue(wxString::Format("%d", e[c]));
}

void CTovColourEditor::RedrawSample() {
  {
    wxMemoryDC dc(sample_);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(ColourOf(current_)));
    dc.DrawRectangle(0, 0, kSampleSize, kSampleSize);
  }
  sampleView_->Refresh();
  sampleView_->Update();
}

// ------------------------------------------------------------ colour map

CTovColourMapEditor::CTovColourMapEditor(wxWindow* parent, wxWindowID id, std::vector<CTovRgbBytes> entries)
    : CTovColourEditor(parent, id, "Colourmap", std::move(entries), wxSize(324, 199), 6120, "cm", "colourStrip",
                       "colourSample") {
  Start();
}

void CTovColourMapEditor::DrawItem(wxDC& dc, int k, bool selected) const {
  const wxPoint p = cell_origin(k);
  dc.SetBrush(wxBrush(ColourOf(k)));
  if (selected) {
    dc.SetPen(wxPen(*wxBLACK, 2));
    dc.DrawRectangle(p.x - 3, p.y - 3, kCellSize + 6, kCellSize + 6);
  } else {
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(p.x, p.y, kCellSize, kCellSize);
  }
}

void CTovColourMapEditor::EraseSelection(wxDC& dc, int k) const {
  const wxPoint p = cell_origin(k);
  dc.SetPen(*wxWHITE_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(p.x - 4, p.y - 4, kCellSize + 8, kCellSize + 8);
}

void CTovColourMapEditor::DrawAll(wxDC& dc) const {
  // ColourOf does not check its index, so the table passed in must hold at least kEntries colours.
  for (int i = 0; i < kEntries; ++i) DrawItem(dc, i, false);
}

// ------------------------------------------------------------ contour maps

CTovContourMapEditor::CTovContourMapEditor(wxWindow* parent, wxWindowID id, std::vector<CTovRgbBytes> entries)
    : CTovColourEditor(parent, id, "Colourmap for contour plot", std::move(entries), wxSize(324, 210), 6160, "cc",
                       "contourStrip", "contourSample") {
  Start();
}

size_t CTovContourMapEditor::EntryOf(int k) const {
  return static_cast<size_t>(contour_map_of(k) * kEntries + contour_entry_of(k));
}

void CTovContourMapEditor::DrawItem(wxDC& dc, int k, bool selected) const {
  const wxPoint p = bar_origin(k);
  const wxColour c = ColourOf(k);
  dc.SetBrush(wxBrush(c));
  if (selected) {
    dc.SetPen(wxPen(*wxBLACK, 2));
    dc.DrawRectangle(p.x - 4, p.y - 1, kBarWidth + 8, kBarHeight + 2);
  } else {
    // The pen takes the bar's own colour, so an unselected bar shows no outline.
    dc.SetPen(wxPen(c));
    dc.DrawRectangle(p.x, p.y, kBarWidth, kBarHeight);
  }
}

void CTovContourMapEditor::EraseSelection(wxDC& dc, int k) const {
  const wxPoint p = bar_origin(k);
  dc.SetPen(*wxWHITE_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  // This covers p.y - 2 to p.y + 5, exactly the space between the bar above, which ends at p.y -
  // 3, and the bar below, which starts at p.y + 6. A taller rectangle would cut into the
  // neighbours, which are not redrawn.
  dc.DrawRectangle(p.x - 5, p.y - 2, kBarWidth + 10, kBarHeight + 4);
}

void CTovContourMapEditor::DrawAll(wxDC& dc) const {
  for (int k = 0; k < kMaps * kRows; ++k) DrawItem(dc, k, false);
}
