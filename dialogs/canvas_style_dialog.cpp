#include "dialogs/canvas_style_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/dcmemory.h>
#include <wx/fontdata.h>
#include <wx/fontdlg.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "dialogs/canvas_style_fields.h"
#include "dialogs/dialog_common.h"
#include "dialogs/modal_hooks.h"
#include "draw/contour_maps.h"
#include "draw/rot_steps.h"
#include "draw/signal_draw.h"
#include "draw/signal_kinds.h"
#include "draw/style_names.h"
#include "draw/surface_3d.h"
#include "signal/listed_signal.h"

namespace {

constexpr int kColours = 128;

// A row "label control" in a two-column grid.
template <class T>
T* row(wxFlexGridSizer* grid, wxWindow* page, const char* label, T* control) {
  grid->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(control, 1, wxEXPAND);
  return control;
}

wxFlexGridSizer* grid_of(wxPanel* page) {
  auto* grid = new wxFlexGridSizer(2, 4, 8);
  grid->AddGrowableCol(1);
  page->GetSizer()->Add(grid, 1, wxEXPAND | wxALL, 8);
  return grid;
}

wxSlider* slider(wxWindow* page, const char* name, int lo, int hi) {
  return new wxSlider(page, wxID_ANY, lo, lo, hi, wxDefaultPosition, wxSize(120, -1),
                      wxSL_HORIZONTAL | wxSL_LABELS, wxDefaultValidator, name);
}

wxCheckBox* check(wxWindow* page, const char* label, const char* name) {
  return new wxCheckBox(page, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
}

wxChoice* choice(wxWindow* page, const char* name, std::initializer_list<const char*> items) {
  return new wxChoice(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, choice_items(items), 0,
                      wxDefaultValidator, name);
}

wxTextCtrl* text(wxWindow* page, const char* name, long style = 0) {
  return new wxTextCtrl(page, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, name);
}

wxChoice* point_choice(wxWindow* page, const char* name) {
  auto* c = choice(page, name, {});
  for (int k = 0; k < kPointTypeCount; ++k) c->Append(point_type_name(k));
  return c;
}

int colour_of(const CTovColourBar* bar) { return bar->Get(); }
void show_colour(CTovColourBar* bar, int32_t c) { bar->Set(c); }
int chosen(const wxChoice* c) { return std::max(0, c->GetSelection()); }
void select(wxChoice* c, int k) { c->SetSelection(k >= 0 && k < static_cast<int>(c->GetCount()) ? k : 0); }

// The "Style : " items of a block's listed signal: the styles its kind offers.
std::vector<int> line_codes(const CTovSignal* s) { return line_style_codes(signal_form(s).lineStyles); }

int channel_count(const CTovSignal* s) {
  if (s != nullptr && (s->Type == kSigChannel || s->Type == kSigComplex)) return std::clamp<int>(s->Dim, 1, kStyleChannels);
  return 1;
}

// The toolkit's font dialog on the font and colour of a text item; true
// when the user chose, and then the item has the chosen font and colour.
bool choose_font(wxWindow* parent, CTovTextItem& item) {
  wxFontData data;
  data.SetInitialFont(item.font);
  data.SetChosenFont(item.font);
  data.SetColour(item.textColour);
  wxFontDialog dialog(parent, data);
  if (show_modal(dialog) != wxID_OK) return false;
  item.font = dialog.GetFontData().GetChosenFont();
  item.textColour = dialog.GetFontData().GetColour();
  return true;
}

// A "Font style" button that runs the font chooser on the item item() names.
void font_button(wxWindow* page, wxSizer* sizer, int id, const char* name, std::function<CTovTextItem&()> item) {
  auto* b = new wxButton(page, id, "Font style", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
  b->Bind(wxEVT_BUTTON, [page, item](wxCommandEvent&) { choose_font(wxGetTopLevelParent(page), item()); });
  sizer->Add(b, 0, wxALL, 8);
}

}  // namespace

// The position markers (6769, "Marker") or the zoom markers (6741, "Zoom
// marker") of the record shown: the attributes of the first marker and the
// list of positions, with Change, Add and Delete on the list.
class CTovCanvasStyleDialog::MarkerPage {
 public:
  MarkerPage(CTovCanvasStyleDialog& dialog, wxPanel* page, Selector& selector, bool position);
  void Show(int i);
  void Store(int i);

 private:
  std::vector<CTovMarker>& Markers(int i) const;
  void Edit(int edit);  // a CTovMarkerEdit

  CTovCanvasStyleDialog& dialog_;
  Selector& selector_;
  bool position_;
  wxSlider* width_ = nullptr;
  wxSlider* size_ = nullptr;  // position markers only
  CTovColourBar* colour_ = nullptr;
  wxChoice* type_ = nullptr;
  wxCheckBox* show_ = nullptr;
  wxListBox* list_ = nullptr;
  wxTextCtrl* posX_ = nullptr;
};

// The contour colour map of the record shown, with its preview.
class CTovCanvasStyleDialog::ColourMapPage {
 public:
  ColourMapPage(CTovCanvasStyleDialog& dialog, wxPanel* page, Selector& selector);
  void Show(int i);
  void Store(int i);

 private:
  void ShowMap(int map);

  CTovCanvasStyleDialog& dialog_;
  Selector& selector_;
  wxSlider* map_ = nullptr;
  wxTextCtrl* index_ = nullptr;
  wxStaticBitmap* preview_ = nullptr;
};

// The 3D view of the record shown, with a preview of a fixed object drawn by
// the page's own surface engine in that view.
class CTovCanvasStyleDialog::ViewPage {
 public:
  ViewPage(CTovCanvasStyleDialog& dialog, wxPanel* page, Selector& selector);
  void Show(int i);
  void Store(int i);

 private:
  void ShowPreview();

  CTovCanvasStyleDialog& dialog_;
  Selector& selector_;
  // azimuth, elevation, twist, distance, scale Z, offsets X and Y, scale XY
  std::array<wxScrollBar*, 8> view_{};
  std::array<wxTextCtrl*, 8> viewText_{};
  wxChoice* drawStyle_ = nullptr;
  wxCheckBox* contour_ = nullptr;
  wxStaticBitmap* preview_ = nullptr;  // "preview3d", 90 x 90
  CTovPlot3D engine_;                  // the preview object
};

// The pages in tab order: tab, tab title, heading, selector label, id and
// name, what the selector runs over, builder.
constexpr CTovCanvasStyleDialog::Page CTovCanvasStyleDialog::kPages[kTabCount] = {
    {kTabStyle, "Style", "Data appearance", "Select signal : ", 6002, "slidnr1", Over::kSignals,
     &CTovCanvasStyleDialog::BuildStylePage},
    {kTabArea, "Area", "Drawing area", "Select canvas : ", 6102, "slidnr2", Over::kCanvas,
     &CTovCanvasStyleDialog::BuildAreaPage},
    {kTabTitle, "Title", "Text", "Select signal : ", 6402, "slidnr5", Over::kSignals,
     &CTovCanvasStyleDialog::BuildTitlePage},
    {kTabColourMap, "Colour map", "Colour map", "Select canvas : ", 6602, "slidnr7", Over::kCanvas,
     &CTovCanvasStyleDialog::BuildColourMapPage},
    {kTabMarker, "Marker", "Marker", "Select canvas : ", 6769, "slidernr10", Over::kCanvas,
     &CTovCanvasStyleDialog::BuildMarkerPage},
    {kTabZoomMarker, "Zoom marker", "Marker", "Select canvas : ", 6741, "slidnr9", Over::kCanvas,
     &CTovCanvasStyleDialog::BuildZoomMarkerPage},
    {kTabAxis, "Axis", "Properties", "Select canvas : ", 6202, "slidnr3", Over::kCanvas,
     &CTovCanvasStyleDialog::BuildAxisPage},
    {kTabLog, "Log", "Axis log", "Select canvas : ", 6302, "slidnr4", Over::kCanvas,
     &CTovCanvasStyleDialog::BuildLogPage},
    {kTabText, "Text", "Text", "Select text area : ", 6502, "slidnr6", Over::kTextAreas,
     &CTovCanvasStyleDialog::BuildTextPage},
    {kTabGrid3D, "3D grid", "3D properties", "Select canvas : ", 6649, "slidnr8", Over::kCanvas,
     &CTovCanvasStyleDialog::BuildGrid3DPage},
};

CTovColourBar::CTovColourBar(wxWindow* parent, const char* name) : wxPanel(parent, wxID_ANY) {
  auto* line = new wxBoxSizer(wxHORIZONTAL);
  bar_ = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxSize(128, -1), wxSB_HORIZONTAL, wxDefaultValidator, name);
  bar_->SetScrollbar(0, 1, kColours, 8);
  value_ = new wxTextCtrl(this, wxID_ANY, "0", wxDefaultPosition, wxSize(44, -1), wxTE_READONLY, wxDefaultValidator,
                          std::string(name).replace(0, 6, "txtcol"));
  sample_ = new wxStaticBitmap(this, wxID_ANY, wxBitmap(24, 18));
  line->Add(bar_, 1, wxALIGN_CENTER_VERTICAL);
  line->Add(value_, 0, wxLEFT | wxRIGHT, 4);
  line->Add(sample_, 0, wxALIGN_CENTER_VERTICAL);
  SetSizer(line);
  for (const auto& kind : scroll_event_kinds()) bar_->Bind(kind, [this](wxScrollEvent&) { Set(bar_->GetThumbPosition()); });
  Set(0);
}

int CTovColourBar::Get() const { return bar_->GetThumbPosition() % kColours; }

void CTovColourBar::Set(int32_t index) {
  const int c = ((index % kColours) + kColours) % kColours;
  if (bar_->GetThumbPosition() != c) bar_->SetThumbPosition(c);
  value_->ChangeValue(wxString::Format("%d", c));
  // The colour inside a black border two pixels wide.
  wxBitmap sample(24, 18);
  {
    wxMemoryDC dc(sample);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(0, 0, 24, 18);
    dc.SetBrush(wxBrush(CTovSigStyle::GetColour(c)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(2, 2, 20, 14);
  }
  sample_->SetBitmap(sample);
}

CTovCanvasStyleDialog::CTovCanvasStyleDialog(wxWindow* parent, CTovCanvStyle& canvas, int first)
    : wxDialog(parent, wxID_ANY, "Signal window options", wxDefaultPosition, wxSize(430, 440),
               wxCAPTION | wxRESIZE_BORDER, "dialog"),
      canvas_(canvas) {
  const int signals = std::clamp<int>(canvas_.signalCount, 0, kMaxBlocks);
  if (first < 0 || first >= signals) first = 0;
  for (int i = 0; i < signals; ++i) {
    const CTovSigBlock& b = canvas_.blocks[static_cast<size_t>(i)];
    styles_[static_cast<size_t>(i)] = b.style;
    zoomMarkers_[static_cast<size_t>(i)].assign(b.zoomMarkers.begin(), b.zoomMarkers.begin() + std::clamp<int>(b.zoomCount, 0, kZoomMarkers));
    posMarkers_[static_cast<size_t>(i)].assign(b.posMarkers.begin(), b.posMarkers.begin() + std::clamp<int>(b.posCount, 0, kPosMarkers));
  }
  for (int k = 0; k < std::clamp<int>(canvas_.textCount, 0, kMaxTexts); ++k) texts_[static_cast<size_t>(k)] = canvas_.texts[static_cast<size_t>(k)];
  for (Selector& s : selectors_) s.index = first;
  selectors_[kTabText].index = 0;

  auto* top = new wxBoxSizer(wxVERTICAL);
  tabs_ = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
  top->Add(tabs_, 1, wxEXPAND | wxALL, 5);
  top->Add(ok_cancel_row(this, "Ok"), 0, wxEXPAND | wxALL, 5);
  SetSizer(top);
  for (const Page& entry : kPages) (this->*entry.build)(AddPage(entry), selectors_[entry.tab]);
  for (Selector& s : selectors_) ShowSelector(s);
  tabs_->SetSelection(kTabStyle);
  bind_ok_cancel(this);
  Bind(wxEVT_BUTTON, &CTovCanvasStyleDialog::OnOk, this, kDialogOk);
  SetMinSize(wxSize(430, 440));
  Fit();
  Centre(wxBOTH);
}

CTovCanvasStyleDialog::~CTovCanvasStyleDialog() = default;

wxPanel* CTovCanvasStyleDialog::AddPage(const Page& entry) {
  // Pages are added in the table's order, so the tab index of a page is its Tab.
  static_assert([] {
    for (int k = 0; k < kTabCount; ++k)
      if (kPages[k].tab != k) return false;
    return true;
  }());
  auto* page = new wxPanel(tabs_, wxID_ANY);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(sizer);
  Selector& s = selectors_[entry.tab];
  switch (entry.over) {
    case Over::kSignals: s.limit = [this] { return selector_count(canvas_, false); }; break;
    case Over::kCanvas: s.limit = [this] { return selector_count(canvas_, true); }; break;
    case Over::kTextAreas: s.limit = [this] { return std::clamp<int>(canvas_.textCount, 1, kMaxTexts); }; break;
  }
  const std::string name = entry.selectorName;
  auto* line = new wxBoxSizer(wxHORIZONTAL);
  line->Add(new wxStaticText(page, wxID_ANY, entry.selectorLabel), 0, wxALIGN_CENTER_VERTICAL);
  const std::string n = std::string(name).replace(0, name.find("nr"), "txt");
  s.shown = new wxTextCtrl(page, wxID_ANY, "1", wxDefaultPosition, wxSize(40, -1), wxTE_READONLY,
                           wxDefaultValidator, n);
  line->Add(s.shown, 0, wxLEFT | wxRIGHT, 4);
  line->Add(new wxStaticText(page, wxID_ANY, "1"), 0, wxALIGN_CENTER_VERTICAL);
  s.slider = new wxSlider(page, entry.selectorId, 1, 1, 30, wxDefaultPosition, wxSize(120, -1), wxSL_HORIZONTAL,
                          wxDefaultValidator, name);
  line->Add(s.slider, 0, wxLEFT | wxRIGHT, 4);
  s.count = new wxStaticText(page, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize, 0,
                             std::string(name).replace(0, name.find("nr"), "stat"));
  line->Add(s.count, 0, wxALIGN_CENTER_VERTICAL);
  sizer->Add(line, 0, wxALL, 8);
  auto* box = new wxStaticText(page, wxID_ANY, "");
  box->SetFont(box->GetFont().Bold());
  box->SetLabel(entry.heading);
  box->SetMinSize(wxSize(box->GetTextExtent(entry.heading).x + 8, -1));  // the bold text is wider
  sizer->Add(box, 0, wxLEFT, 8);
  s.slider->Bind(wxEVT_SLIDER, [this, &s](wxCommandEvent&) { OnSelector(s); });
  tabs_->AddPage(page, entry.tabTitle);
  return page;
}

void CTovCanvasStyleDialog::ShowSelector(Selector& s) {
  const int n = std::max(1, s.limit());
  if (s.index >= n || s.index < 0) s.index = 0;
  // The toolkit's slider needs two positions; a selector over one record is disabled.
  s.slider->SetRange(1, std::max(2, n));
  s.slider->Enable(n > 1);
  s.slider->SetValue(s.index + 1);
  s.count->SetLabel(wxString::Format("%d", n));
  s.shown->ChangeValue(wxString::Format("%d", s.index + 1));
  s.show(s.index);
}

void CTovCanvasStyleDialog::OnSelector(Selector& s) {
  const int next = s.slider->GetValue() - 1;
  if (next == s.index || next < 0 || next >= std::max(1, s.limit())) return;
  s.store(s.index);
  s.index = next;
  s.shown->ChangeValue(wxString::Format("%d", s.index + 1));
  s.show(s.index);
}

// --- Style page ---------------------------------------------------------------
// sliddim1 (channel), slidw1, scrollcol1, chstyle1, checkdraw1, chpot1, slidiso1, checkbpt1.
void CTovCanvasStyleDialog::BuildStylePage(wxPanel* page, Selector& s) {
  wxFlexGridSizer* g = grid_of(page);
  channelSlider_ = row(g, page, "Channel : ", slider(page, "sliddim1", 1, 1));
  drawWidth_ = row(g, page, "Draw width : ", slider(page, "slidw1", 1, 10));
  colour_ = row(g, page, "Colour : ", new CTovColourBar(page, "scrollcol1"));
  lineType_ = row(g, page, "Style : ", choice(page, "chstyle1", {}));
  pointType_ = row(g, page, "Point : ", point_choice(page, "chpot1"));
  isolines_ = row(g, page, "Number of isolines :", slider(page, "slidiso1", 1, 30));
  drawChannel_ = check(page, "   Draw channel", "checkdraw1");
  sameStyle_ = check(page, "   Same style and width", "checkbpt1");
  page->GetSizer()->Add(drawChannel_, 0, wxLEFT, 8);
  page->GetSizer()->Add(sameStyle_, 0, wxALL, 8);
  s.show = [this](int i) { ShowStyle(i); };
  s.store = [this](int i) { StoreStyle(i); };
  channelSlider_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
    const int next = channelSlider_->GetValue() - 1;
    if (next < 0 || next == channel_) return;
    const int i = selectors_[kTabStyle].index;
    StoreStyle(i);
    channel_ = next;
    ShowStyle(i);
  });
}

void CTovCanvasStyleDialog::ShowStyle(int i) {
  const CTovSigBlock& b = canvas_.blocks[static_cast<size_t>(i)];
  const CTovSigStyle& st = styles_[static_cast<size_t>(i)];
  const int channels = channel_count(b.signal);
  if (channel_ < 0 || channel_ >= channels) channel_ = 0;
  channelSlider_->SetRange(1, std::max(2, channels));
  channelSlider_->SetValue(channel_ + 1);
  channelSlider_->Enable(channels > 1);
  const auto c = static_cast<size_t>(channel_);
  drawWidth_->SetValue(std::clamp(st.drawWidth[c], 1, 10));
  show_colour(colour_, st.colour[c]);
  lineCodes_ = line_codes(b.listed != nullptr ? b.listed : b.signal);
  lineType_->Clear();
  for (int code : lineCodes_) lineType_->Append(line_type_name(code));
  const auto at = std::find(lineCodes_.begin(), lineCodes_.end(), st.lineType[c]);
  if (!lineCodes_.empty()) lineType_->SetSelection(at == lineCodes_.end() ? 0 : static_cast<int>(at - lineCodes_.begin()));
  select(pointType_, st.pointType[c]);
  drawChannel_->SetValue(st.drawChannel[c]);
  const CTovSignal* listed = b.listed != nullptr ? b.listed : b.signal;
  isolines_->Enable(listed != nullptr && listed->Type == kSigGrid);
  isolines_->SetValue(std::clamp(st.isolines, 1, 30));
}

void CTovCanvasStyleDialog::StoreStyle(int i) {
  CTovSigStyle& st = styles_[static_cast<size_t>(i)];
  const auto c = static_cast<size_t>(channel_);
  const int before = st.lineType[0];
  st.colour[c] = colour_of(colour_);
  st.drawWidth[c] = drawWidth_->GetValue();
  // Without items (a plot of neither two nor three channels) the type stays.
  if (lineType_->GetSelection() >= 0 && static_cast<size_t>(lineType_->GetSelection()) < lineCodes_.size())
    st.lineType[c] = lineCodes_[static_cast<size_t>(lineType_->GetSelection())];
  st.drawChannel[c] = drawChannel_->GetValue();
  if (isolines_->IsEnabled()) st.isolines = isolines_->GetValue();
  st.pointType[c] = chosen(pointType_);
  if (st.lineType[0] >= kSurfaceX && st.lineType[0] <= kSmoothZ && st.lineType[0] != before)
    canvas_.blocks[static_cast<size_t>(i)].zoomed = true;
}

// --- Area page ----------------------------------------------------------------
// txtcfromx2, txtcfromy2, txtctox2, txtctoy2 (shown with the block's origin
// added), checkcapture2, checkgridx2, checkgridy2, chgridbf, scrollcol21, scrollcol22.
void CTovCanvasStyleDialog::BuildAreaPage(wxPanel* page, Selector& s) {
  wxFlexGridSizer* g = grid_of(page);
  const char* fields[4][2] = {{"FromX : ", "txtcfromx2"}, {"FromY : ", "txtcfromy2"}, {"ToX : ", "txtctox2"}, {"ToY : ", "txtctoy2"}};
  for (size_t k = 0; k < 4; ++k) area_[k] = row(g, page, fields[k][0], text(page, fields[k][1]));
  gridPlace_ = row(g, page, "Grid in the", choice(page, "chgridbf", {"background", "foreground"}));
  bgColour_ = row(g, page, "Background :", new CTovColourBar(page, "scrollcol21"));
  bgColourArea_ = row(g, page, "Background area :", new CTovColourBar(page, "scrollcol22"));
  capture_ = check(page, " Capture min. and max. values", "checkcapture2");
  gridX_ = check(page, " At X ", "checkgridx2");
  gridY_ = check(page, " At Y ", "checkgridy2");
  for (wxCheckBox* b : {capture_, gridX_, gridY_}) page->GetSizer()->Add(b, 0, wxLEFT | wxBOTTOM, 8);
  // The corners as (field of the style, origin of the block) per text field.
  auto corner = [](CTovSigStyle& st, const CTovSigBlock& b, size_t k) {
    CTovVector3& v = k < 2 ? st.from : st.to;
    return k % 2 == 0 ? std::pair{&v.x, b.originX} : std::pair{&v.y, b.originY};
  };
  s.show = [this, corner](int i) {
    CTovSigStyle& st = styles_[static_cast<size_t>(i)];
    const CTovSigBlock& b = canvas_.blocks[static_cast<size_t>(i)];
    for (size_t k = 0; k < 4; ++k) {
      const auto [field, origin] = corner(st, b, k);
      area_[k]->ChangeValue(wxString::Format("%g", *field + origin));
    }
    capture_->SetValue(st.capture);
    gridX_->SetValue(st.gridX);
    gridY_->SetValue(st.gridY);
    gridPlace_->SetSelection(st.gridBackground ? 0 : 1);
    bgColour_->Set(st.bgColour);
    bgColourArea_->Set(st.bgColourArea);
  };
  s.store = [this, corner](int i) {
    CTovSigStyle& st = styles_[static_cast<size_t>(i)];
    const CTovSigBlock& b = canvas_.blocks[static_cast<size_t>(i)];
    for (size_t k = 0; k < 4; ++k) {
      // A text that is not a number keeps the corner it had.
      const auto [field, origin] = corner(st, b, k);
      double v = 0.0;
      if (read_number(to_bytes(area_[k]->GetValue()), &v)) *field = v - origin;
    }
    st.capture = capture_->GetValue();
    st.gridX = gridX_->GetValue();
    st.gridY = gridY_->GetValue();
    st.gridBackground = gridPlace_->GetSelection() == 0;
    st.bgColour = bgColour_->Get();
    st.bgColourArea = bgColourArea_->Get();
  };
}

// --- Title page ---------------------------------------------------------------
// txtct5, rdboxt5, chtph5, chtpw5, chtal5, checkbct5, checkbkt5, checkbpt5.
void CTovCanvasStyleDialog::BuildTitlePage(wxPanel* page, Selector& s) {
  titleText_ = text(page, "txtct5", wxTE_MULTILINE);
  page->GetSizer()->Add(titleText_, 1, wxEXPAND | wxALL, 8);
  titleShow_ = new wxRadioBox(page, wxID_ANY, "Show title", wxDefaultPosition, wxDefaultSize,
                              choice_items({"No", "Yes", "with legend"}), 3, wxRA_SPECIFY_COLS, wxDefaultValidator, "rdboxt5");
  page->GetSizer()->Add(titleShow_, 0, wxLEFT | wxRIGHT, 8);
  wxFlexGridSizer* g = grid_of(page);
  titlePosV_ = row(g, page, "Position :", choice(page, "chtph5", {"Top", "Bottom", "Outside", "Overwrite"}));
  titlePosH_ = row(g, page, "", choice(page, "chtpw5", {"Left", "Middle", "Right"}));
  titleAlign_ = row(g, page, "Align :", choice(page, "chtal5", {"Left", "Right", "Center"}));
  titleFramed_ = check(page, " Frame ", "checkbct5");
  titleSameColour_ = check(page, " Same colour as signal ", "checkbkt5");
  samePosition_ = check(page, " Same position for all", "checkbpt5");
  for (wxCheckBox* b : {titleFramed_, titleSameColour_, samePosition_}) page->GetSizer()->Add(b, 0, wxLEFT | wxBOTTOM, 8);
  font_button(page, page->GetSizer(), 6616, "buttfont5",
              [this]() -> CTovTextItem& { return styles_[static_cast<size_t>(selectors_[kTabTitle].index)].titleText; });
  s.show = [this](int i) {
    const CTovTextItem& t = styles_[static_cast<size_t>(i)].titleText;
    titleText_->ChangeValue(from_bytes(t.text));
    titleShow_->SetSelection(!t.show ? 0 : t.legend ? 2 : 1);
    select(titlePosV_, t.posV);
    select(titlePosH_, t.posH);
    select(titleAlign_, t.align);
    titleFramed_->SetValue(t.framed);
    titleSameColour_->SetValue(t.sameColour);
  };
  s.store = [this](int i) {
    CTovTextItem& t = styles_[static_cast<size_t>(i)].titleText;
    t.text = to_bytes(titleText_->GetValue());
    t.show = titleShow_->GetSelection() != 0;
    t.legend = titleShow_->GetSelection() == 2;
    t.posV = chosen(titlePosV_);
    t.posH = chosen(titlePosH_);
    t.align = chosen(titleAlign_);
    t.framed = titleFramed_->GetValue();
    t.sameColour = titleSameColour_->GetValue();
  };
}

// --- Colour map page ----------------------------------------------------------
// slidcol7 (map + 1, written into the copy at once), txtccol7, a 128 x 200 preview.
void CTovCanvasStyleDialog::BuildColourMapPage(wxPanel* page, Selector& s) {
  colourMapPage_ = std::make_unique<ColourMapPage>(*this, page, s);
  ColourMapPage* p = colourMapPage_.get();
  s.show = [p](int i) { p->Show(i); };
  s.store = [p](int i) { p->Store(i); };
}

CTovCanvasStyleDialog::ColourMapPage::ColourMapPage(CTovCanvasStyleDialog& dialog, wxPanel* page, Selector& selector)
    : dialog_(dialog), selector_(selector) {
  auto* line = new wxBoxSizer(wxHORIZONTAL);
  auto* column = new wxBoxSizer(wxVERTICAL);
  map_ = slider(page, "slidcol7", 1, kContourMaps);
  column->Add(map_, 0, wxEXPAND | wxBOTTOM, 8);
  column->Add(new wxStaticText(page, wxID_ANY, "Index : "));
  index_ = new wxTextCtrl(page, wxID_ANY, "1", wxDefaultPosition, wxSize(50, -1), wxTE_READONLY,
                          wxDefaultValidator, "txtccol7");
  column->Add(index_);
  line->Add(column, 1, wxALL, 8);
  preview_ = new wxStaticBitmap(page, wxID_ANY, wxBitmap(128, 200));
  line->Add(preview_, 0, wxALL, 8);
  page->GetSizer()->Add(line, 1, wxEXPAND);
  map_->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
    const int map = map_->GetValue() - 1;
    dialog_.styles_[static_cast<size_t>(selector_.index)].colourMap = map;
    ShowMap(map);
  });
}

void CTovCanvasStyleDialog::ColourMapPage::Show(int i) { ShowMap(dialog_.styles_[static_cast<size_t>(i)].colourMap); }

void CTovCanvasStyleDialog::ColourMapPage::Store(int i) {
  dialog_.styles_[static_cast<size_t>(i)].colourMap = map_->GetValue() - 1;
}

// The 32 colours of a map as bands of five rows, entry 31 at the top.
void CTovCanvasStyleDialog::ColourMapPage::ShowMap(int map) {
  const uint8_t *red = nullptr, *green = nullptr, *blue = nullptr;
  map = contour_colour_map(map, &red, &green, &blue);
  map_->SetValue(map + 1);
  index_->ChangeValue(wxString::Format("%d", map + 1));
  wxBitmap preview(128, 200);
  {
    wxMemoryDC dc(preview);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int k = kContourColours - 1; k >= 0; --k) {
      dc.SetBrush(wxBrush(wxColour(red[k], green[k], blue[k])));
      dc.DrawRectangle(14, 6 + 6 * (kContourColours - 1 - k), 100, 5);
    }
  }
  preview_->SetBitmap(preview);
}

// --- Marker pages -------------------------------------------------------------
// Position markers: sliderwidth10, slidergdt1002, scrollcol10, choicetypep10,
// checkbox100, listbox1002, textctrlpx10, buttonCh10/Add10/Del10 (6796, 6794, 6792).
// Zoom markers: sliderwidth9, scrollcol9, choicetypep9, checkbox904, listbox902,
// textcposx9, button9ch/add/del (6763, 6764, 6766).
void CTovCanvasStyleDialog::BuildMarkerPage(wxPanel* page, Selector& s) {
  posMarkerPage_ = std::make_unique<MarkerPage>(*this, page, s, true);
  MarkerPage* p = posMarkerPage_.get();
  s.show = [p](int i) { p->Show(i); };
  s.store = [p](int i) { p->Store(i); };
}

void CTovCanvasStyleDialog::BuildZoomMarkerPage(wxPanel* page, Selector& s) {
  zoomMarkerPage_ = std::make_unique<MarkerPage>(*this, page, s, false);
  MarkerPage* p = zoomMarkerPage_.get();
  s.show = [p](int i) { p->Show(i); };
  s.store = [p](int i) { p->Store(i); };
}

CTovCanvasStyleDialog::MarkerPage::MarkerPage(CTovCanvasStyleDialog& dialog, wxPanel* page, Selector& selector,
                                              bool position)
    : dialog_(dialog), selector_(selector), position_(position) {
  wxFlexGridSizer* g = grid_of(page);
  width_ = row(g, page, "Width : ", slider(page, position ? "sliderwidth10" : "sliderwidth9", 1, 10));
  if (position) size_ = row(g, page, "Size :  ", slider(page, "slidergdt1002", 1, 20));
  colour_ = row(g, page, "Colour : ", new CTovColourBar(page, position ? "scrollcol10" : "scrollcol9"));
  type_ = row(g, page, "Type : ", position ? point_choice(page, "choicetypep10") : choice(page, "choicetypep9", {"line", "pos"}));
  show_ = check(page, position ? " Show " : "Show  ", position ? "checkbox100" : "checkbox904");
  page->GetSizer()->Add(show_, 0, wxLEFT, 8);
  auto* line = new wxBoxSizer(wxHORIZONTAL);
  list_ = new wxListBox(page, wxID_ANY, wxDefaultPosition, wxSize(140, 110), 0, nullptr, wxLB_SINGLE,
                        wxDefaultValidator, position ? "listbox1002" : "listbox902");
  line->Add(list_, 1, wxEXPAND | wxALL, 8);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(page, wxID_ANY, "Position X :"));
  posX_ = text(page, position ? "textctrlpx10" : "textcposx9");
  column->Add(posX_, 0, wxEXPAND | wxBOTTOM, 4);
  const int ids[2][3] = {{6763, 6764, 6766}, {6796, 6794, 6792}};
  const char* names[2][3] = {{"button9ch", "button9add", "button9del"}, {"buttonCh10", "buttonAdd10", "buttonDel10"}};
  const char* labels[3] = {"Change", "Add", "Delete"};
  for (int k = 0; k < 3; ++k) {
    auto* b = new wxButton(page, ids[position][k], labels[k], wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                           names[position][k]);
    b->Bind(wxEVT_BUTTON, [this, k](wxCommandEvent&) { Edit(k); });
    column->Add(b, 0, wxEXPAND | wxBOTTOM, 4);
  }
  line->Add(column, 0, wxALL, 8);
  page->GetSizer()->Add(line, 1, wxEXPAND);
}

std::vector<CTovMarker>& CTovCanvasStyleDialog::MarkerPage::Markers(int i) const {
  return (position_ ? dialog_.posMarkers_ : dialog_.zoomMarkers_)[static_cast<size_t>(i)];
}

void CTovCanvasStyleDialog::MarkerPage::Show(int i) {
  const std::vector<CTovMarker>& m = Markers(i);
  const CTovMarker first = m.empty() ? CTovMarker{} : m.front();
  width_->SetValue(std::clamp(first.width, 1, 10));
  if (size_ != nullptr) size_->SetValue(std::clamp(first.size, 1, 20));
  show_colour(colour_, first.colour);
  select(type_, first.type);
  show_->SetValue(first.show != 0);
  list_->Clear();
  for (const CTovMarker& k : m) list_->Append(wxString::Format("%f", k.pos));
}

void CTovCanvasStyleDialog::MarkerPage::Store(int i) {
  std::vector<CTovMarker>& m = Markers(i);
  CTovMarker attributes = m.empty() ? CTovMarker{} : m.front();
  attributes.show = show_->GetValue() ? 1 : 0;
  attributes.colour = colour_of(colour_);
  attributes.width = width_->GetValue();
  attributes.type = chosen(type_);
  if (size_ != nullptr) attributes.size = size_->GetValue();
  std::vector<CTovMarker> next;
  for (unsigned k = 0; k < list_->GetCount(); ++k) {
    CTovMarker marker = attributes;
    marker.pos = 0.0;
    read_number(to_bytes(list_->GetString(k)), &marker.pos);
    next.push_back(marker);
  }
  m = std::move(next);
}

void CTovCanvasStyleDialog::MarkerPage::Edit(int edit) {
  std::vector<double> list;
  for (unsigned k = 0; k < list_->GetCount(); ++k) {
    double v = 0.0;
    read_number(to_bytes(list_->GetString(k)), &v);
    list.push_back(v);
  }
  const auto op = static_cast<CTovMarkerEdit>(edit);
  double x = 0.0;
  // Change and Add need a number in "Position X :"; a text that is none does nothing.
  if (op != CTovMarkerEdit::kDelete && !read_number(to_bytes(posX_->GetValue()), &x)) return;
  if (position_ && op != CTovMarkerEdit::kDelete) {
    const CTovSignal* s = dialog_.canvas_.blocks[static_cast<size_t>(selector_.index)].signal;
    if (s != nullptr) x = snap_to_samples(x, s->Shift, s->Scale);
  }
  if (!edit_marker_list(list, op, list_->GetSelection(), x, position_ ? kPosMarkers : kZoomMarkers)) return;
  list_->Clear();
  for (double v : list) list_->Append(wxString::Format("%f", v));
}

// --- Axis page ----------------------------------------------------------------
// checkframe3, checkposx3, checkpda3, slidw3, scrollcol3, txtcformatx3,
// txtcformaty3, txtcunitx3, txtcunity3.
void CTovCanvasStyleDialog::BuildAxisPage(wxPanel* page, Selector& s) {
  frame_ = check(page, "Frame", "checkframe3");
  centerX_ = check(page, "X axis at Y=0", "checkposx3");
  drawAxes_ = check(page, "Draw axes", "checkpda3");
  for (wxCheckBox* b : {frame_, centerX_, drawAxes_}) page->GetSizer()->Add(b, 0, wxLEFT | wxTOP, 8);
  wxFlexGridSizer* g = grid_of(page);
  axisWidth_ = row(g, page, "Width : ", slider(page, "slidw3", 1, 10));
  axisColour_ = row(g, page, "Colour :", new CTovColourBar(page, "scrollcol3"));
  formatX_ = row(g, page, "FormatX : ", text(page, "txtcformatx3"));
  formatY_ = row(g, page, "FormatY : ", text(page, "txtcformaty3"));
  unitX_ = row(g, page, "UnitX : ", text(page, "txtcunitx3"));
  unitY_ = row(g, page, "UnitY : ", text(page, "txtcunity3"));
  font_button(page, page->GetSizer(), 6422, "buttfont3",
              [this]() -> CTovTextItem& { return styles_[static_cast<size_t>(selectors_[kTabAxis].index)].unitText; });
  s.show = [this](int i) {
    const CTovSigBlock& b = canvas_.blocks[static_cast<size_t>(i)];
    const CTovSigStyle& st = styles_[static_cast<size_t>(i)];
    frame_->SetValue(st.frame);
    const bool crossesZero = b.fullMinY < 0.0 && b.fullMaxY > 0.0;
    centerX_->Enable(crossesZero);
    centerX_->SetValue(crossesZero && st.centerX);
    drawAxes_->SetValue(st.drawAxes);
    axisWidth_->SetValue(std::clamp(st.axisWidth, 1, 10));
    show_colour(axisColour_, st.axisColour);
    formatX_->ChangeValue(st.formatX);
    formatY_->ChangeValue(st.formatY);
    const auto [x, y] = split_units(st.unitText.text);
    unitX_->ChangeValue(from_bytes(x));
    unitY_->ChangeValue(from_bytes(y));
  };
  s.store = [this](int i) {
    CTovSigStyle& st = styles_[static_cast<size_t>(i)];
    st.frame = frame_->GetValue();
    st.centerX = centerX_->IsEnabled() && centerX_->GetValue();
    st.drawAxes = drawAxes_->GetValue();
    st.axisWidth = axisWidth_->GetValue();
    st.axisColour = colour_of(axisColour_);
    // A format the axis drawers would refuse keeps the one the style had.
    for (auto [field, target] : {std::pair{formatX_, &st.formatX}, std::pair{formatY_, &st.formatY}}) {
      const std::string f = to_bytes(field->GetValue());
      if (CTovSigStyle::CheckFormat(f)) *target = f;
    }
    st.unitText.text = join_units(to_bytes(unitX_->GetValue()), to_bytes(unitY_->GetValue()));
  };
}

// --- Log page -----------------------------------------------------------------
// checklogx4, checklogy4, checklogz4, txtcbasex4, txtcbasey4, txtcbasez4.
void CTovCanvasStyleDialog::BuildLogPage(wxPanel* page, Selector& s) {
  wxFlexGridSizer* g = grid_of(page);
  const char* boxes[3][2] = {{"  Log X ", "checklogx4"}, {"  Log Y ", "checklogy4"}, {"  Log Z", "checklogz4"}};
  const char* bases[3][2] = {{"Log base X : ", "txtcbasex4"}, {"Log base Y : ", "txtcbasey4"}, {"Log base Z : ", "txtcbasez4"}};
  for (size_t k = 0; k < 3; ++k) {
    logBox_[k] = check(page, boxes[k][0], boxes[k][1]);
    g->Add(logBox_[k]);
    g->AddSpacer(1);
    logBase_[k] = row(g, page, bases[k][0], text(page, bases[k][1]));
  }
  s.show = [this](int i) {
    const CTovSigBlock& b = canvas_.blocks[static_cast<size_t>(i)];
    const CTovSigStyle& st = styles_[static_cast<size_t>(i)];
    const bool grid = b.signal != nullptr && b.signal->Type == kSigGrid;
    const bool offered[3] = {b.originX + b.fullMaxX > 0.0 && !(grid && b.fullMinX < 0.0),
                             b.originY + b.fullMinY > 0.0, grid && b.fullMinZ > 0.0};
    const bool on[3] = {st.logX, st.logY, st.logZ};
    const double base[3] = {st.logBaseX, st.logBaseY, st.logBaseZ};
    for (size_t k = 0; k < 3; ++k) {
      logBox_[k]->Enable(offered[k]);
      logBox_[k]->SetValue(offered[k] && on[k]);
      logBase_[k]->ChangeValue(wxString::Format("%g", base[k]));
    }
  };
  s.store = [this](int i) {
    CTovSigStyle& st = styles_[static_cast<size_t>(i)];
    bool* on[3] = {&st.logX, &st.logY, &st.logZ};
    double* base[3] = {&st.logBaseX, &st.logBaseY, &st.logBaseZ};
    for (size_t k = 0; k < 3; ++k) {
      *on[k] = logBox_[k]->IsEnabled() && logBox_[k]->GetValue();
      read_log_base(to_bytes(logBase_[k]->GetValue()), base[k]);
    }
  };
}

// --- Text page ----------------------------------------------------------------
// txtct6, checkshowt6, chtal6, chrotd, checkframe6, checkanchor6, textcxanch6,
// textcyanch6, buttrect6 ("Add text", 6639).
void CTovCanvasStyleDialog::BuildTextPage(wxPanel* page, Selector& s) {
  text_ = text(page, "txtct6", wxTE_MULTILINE);
  page->GetSizer()->Add(text_, 1, wxEXPAND | wxALL, 8);
  wxFlexGridSizer* g = grid_of(page);
  textAlign_ = row(g, page, "Align : ", choice(page, "chtal6", {"Left", "Right", "Center"}));
  textRotation_ = row(g, page, "Rotation", choice(page, "chrotd", {}));
  for (const char* r : {"0°", "90°", "-90°"}) textRotation_->Append(wxString::FromUTF8(r));  // the degree sign is UTF-8
  anchorX_ = row(g, page, "X : ", text(page, "textcxanch6"));
  anchorY_ = row(g, page, "Y : ", text(page, "textcyanch6"));
  textShow_ = check(page, " Show text ", "checkshowt6");
  textFramed_ = check(page, " Frame  ", "checkframe6");
  textAnchor_ = check(page, " Anchor  ", "checkanchor6");
  auto* line = new wxBoxSizer(wxHORIZONTAL);
  for (wxCheckBox* b : {textShow_, textFramed_, textAnchor_}) line->Add(b, 0, wxRIGHT, 8);
  auto* add = new wxButton(page, 6639, "Add text", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "buttrect6");
  add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddText(); });
  line->Add(add);
  font_button(page, line, 6619, "buttfont6",
              [this]() -> CTovTextItem& { return texts_[static_cast<size_t>(selectors_[kTabText].index)]; });
  page->GetSizer()->Add(line, 0, wxALL, 8);
  s.show = [this](int i) {
    const CTovTextItem& t = texts_[static_cast<size_t>(i)];
    text_->Enable(canvas_.textCount > 0);
    text_->ChangeValue(from_bytes(t.text));
    textShow_->SetValue(t.show);
    select(textAlign_, t.align);
    textRotation_->SetSelection(t.rotation == 90 ? 1 : t.rotation == 270 ? 2 : 0);
    textFramed_->SetValue(t.framed);
    textAnchor_->SetValue(t.anchor);
    anchorX_->ChangeValue(wxString::Format("%f", t.anchorX));
    anchorY_->ChangeValue(wxString::Format("%f", t.anchorY));
  };
  s.store = [this](int i) {
    CTovTextItem& t = texts_[static_cast<size_t>(i)];
    if (canvas_.textCount > 0) t.text = to_bytes(text_->GetValue());
    t.show = textShow_->GetValue();
    t.align = chosen(textAlign_);
    static const int kRotations[] = {0, 90, 270};
    t.rotation = kRotations[std::clamp(chosen(textRotation_), 0, 2)];
    t.framed = textFramed_->GetValue();
    t.anchor = textAnchor_->GetValue();
    read_number(to_bytes(anchorX_->GetValue()), &t.anchorX);
    read_number(to_bytes(anchorY_->GetValue()), &t.anchorY);
  };
}

// --- 3D grid page -------------------------------------------------------------
// scrollbargd1..8 with textcgd1..8, chstgd1, checkcont8. Positions: angles in
// 5-degree steps 0..72, distance 0..99, scale Z 0..19, offsets value + 250
// (0..499), scale XY tenths 0..19 (0 stores 0.1).
namespace {
struct ViewBar {
  const char* label;
  int positions;
  int (*position)(const CTovView3D&);
  void (*store)(CTovView3D&, int);
  wxString (*text)(int);
};
wxString steps_text(int p) { return wxString::Format("%d", p * 5); }
const ViewBar kViewBars[8] = {
    {"Azim :", 73, [](const CTovView3D& v) { return static_cast<int>(rot_angle_step(v.azimuth)); },
     [](CTovView3D& v, int p) { v.azimuth = rot_step_angle(p); }, steps_text},
    {"Elev : ", 73, [](const CTovView3D& v) { return static_cast<int>(rot_angle_step(v.elevation)); },
     [](CTovView3D& v, int p) { v.elevation = rot_step_angle(p); }, steps_text},
    {"Twist : ", 73, [](const CTovView3D& v) { return static_cast<int>(rot_angle_step(v.twist)); },
     [](CTovView3D& v, int p) { v.twist = rot_step_angle(p); }, steps_text},
    {"Distance : ", 100, [](const CTovView3D& v) { return static_cast<int>(v.distance); },
     [](CTovView3D& v, int p) { v.distance = p; }, [](int p) { return wxString::Format("%d", p - 50); }},
    {"Scale Z :", 20, [](const CTovView3D& v) { return static_cast<int>(v.zScale); },
     [](CTovView3D& v, int p) { v.zScale = p; }, [](int p) { return wxString::Format("%d", p - 10); }},
    {"Offset X :", 500, [](const CTovView3D& v) { return static_cast<int>(v.panX) + 250; },
     [](CTovView3D& v, int p) { v.panX = p - 250; }, [](int p) { return wxString::Format("%d", p - 250); }},
    {"Offset Y :", 500, [](const CTovView3D& v) { return static_cast<int>(v.panY) + 250; },
     [](CTovView3D& v, int p) { v.panY = p - 250; }, [](int p) { return wxString::Format("%d", p - 250); }},
    {"Scale XY :", 20, [](const CTovView3D& v) { return static_cast<int>(v.xyScale * 10); },
     [](CTovView3D& v, int p) { v.xyScale = p > 0 ? p / 10.0 : 0.1; },
     [](int p) { return wxString::Format("%4.2f", p / 10.0); }},
};
}  // namespace

void CTovCanvasStyleDialog::BuildGrid3DPage(wxPanel* page, Selector& s) {
  viewPage_ = std::make_unique<ViewPage>(*this, page, s);
  ViewPage* p = viewPage_.get();
  s.show = [p](int i) { p->Show(i); };
  s.store = [p](int i) { p->Store(i); };
}

CTovCanvasStyleDialog::ViewPage::ViewPage(CTovCanvasStyleDialog& dialog, wxPanel* page, Selector& selector)
    : dialog_(dialog), selector_(selector) {
  wxFlexGridSizer* g = grid_of(page);
  for (size_t k = 0; k < 8; ++k) {
    const std::string n = std::to_string(k + 1);
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    view_[k] = new wxScrollBar(page, wxID_ANY, wxDefaultPosition, wxSize(180, -1), wxSB_HORIZONTAL, wxDefaultValidator,
                               "scrollbargd" + n);
    view_[k]->SetScrollbar(0, 1, kViewBars[k].positions, 5);
    viewText_[k] = new wxTextCtrl(page, wxID_ANY, "", wxDefaultPosition, wxSize(56, -1), wxTE_READONLY,
                                  wxDefaultValidator, "textcgd" + n);
    line->Add(view_[k], 1, wxALIGN_CENTER_VERTICAL);
    line->Add(viewText_[k], 0, wxLEFT, 4);
    g->Add(new wxStaticText(page, wxID_ANY, kViewBars[k].label), 0, wxALIGN_CENTER_VERTICAL);
    g->Add(line, 1, wxEXPAND);
    for (const auto& kind : scroll_event_kinds())
      view_[k]->Bind(kind, [this, k](wxScrollEvent&) {
        viewText_[k]->ChangeValue(kViewBars[k].text(view_[k]->GetThumbPosition()));
        Store(selector_.index);
        ShowPreview();
      });
  }
  drawStyle_ = row(g, page, "Draw style :", choice(page, "chstgd1", {"line", "hidden-line", "surface grid", "smooth surface"}));
  contour_ = check(page, "Contour plot", "checkcont8");
  page->GetSizer()->Add(contour_, 0, wxLEFT | wxBOTTOM, 8);
  preview_ = new wxStaticBitmap(page, wxID_ANY, wxBitmap(90, 90), wxDefaultPosition, wxDefaultSize, 0, "preview3d");
  page->GetSizer()->Add(preview_, 0, wxLEFT | wxBOTTOM, 8);
  engine_.BuildDemo();
  engine_.SetViewport(1, 1, 88, 88);
}

void CTovCanvasStyleDialog::ViewPage::Show(int i) {
  const CTovView3D& v = dialog_.styles_[static_cast<size_t>(i)].view3D;
  for (size_t k = 0; k < 8; ++k) {
    const int p = std::clamp(kViewBars[k].position(v), 0, kViewBars[k].positions - 1);
    view_[k]->SetThumbPosition(p);
    viewText_[k]->ChangeValue(kViewBars[k].text(p));
  }
  select(drawStyle_, v.drawStyle);
  contour_->SetValue(v.contour);
  ShowPreview();
}

void CTovCanvasStyleDialog::ViewPage::Store(int i) {
  CTovView3D& v = dialog_.styles_[static_cast<size_t>(i)].view3D;
  for (size_t k = 0; k < 8; ++k) kViewBars[k].store(v, view_[k]->GetThumbPosition());
  v.drawStyle = chosen(drawStyle_);
  v.contour = contour_->GetValue();
}

// The axis triad in grey and the preview object in red, in the view of the
// record on the page.
void CTovCanvasStyleDialog::ViewPage::ShowPreview() {
  engine_.SetView(dialog_.styles_[static_cast<size_t>(std::clamp(selector_.index, 0, kMaxBlocks - 1))].view3D);
  wxBitmap preview(90, 90);
  {
    wxMemoryDC dc(preview);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxMEDIUM_GREY_PEN);
    engine_.DrawTriad(dc);
    dc.SetPen(*wxRED_PEN);
    engine_.Render(dc, nullptr);
  }
  preview_->SetBitmap(preview);
  preview_->Refresh();
  preview_->Update();
}

void CTovCanvasStyleDialog::AddText() {
  if (canvas_.textCount < 0 || canvas_.textCount >= kMaxTexts) return;
  Selector& s = selectors_[kTabText];
  if (canvas_.textCount > 0) s.store(s.index);
  CTovTextItem& t = texts_[static_cast<size_t>(canvas_.textCount)];
  t = CTovTextItem{};
  t.rect.Set(10, 10 + 40.0 * addedTexts_, 100, 40);
  t.show = true;
  ++addedTexts_;
  ++canvas_.textCount;  // the canvas counts its text areas at once
  ShowSelector(s);
}

void CTovCanvasStyleDialog::OnOk(wxCommandEvent&) {
  for (Selector& s : selectors_) s.store(s.index);
  const int signals = std::clamp<int>(canvas_.signalCount, 0, kMaxBlocks);
  if (signals >= 2 && samePosition_->GetValue()) {
    const CTovTextItem& first = styles_[0].titleText;
    for (int i = 1; i < signals; ++i) {
      CTovTextItem& t = styles_[static_cast<size_t>(i)].titleText;
      t.show = first.show;
      t.legend = first.legend;
      t.posH = first.posH;
      t.posV = first.posV;
      t.align = first.align;
      t.framed = first.framed;
      t.sameColour = first.sameColour;
    }
  }
  if (signals >= 2 && sameStyle_->GetValue()) {
    for (int i = 1; i < signals; ++i) {
      styles_[static_cast<size_t>(i)].lineType = styles_[0].lineType;
      styles_[static_cast<size_t>(i)].drawWidth = styles_[0].drawWidth;
    }
  }
  for (int i = 0; i < signals; ++i) {
    CTovSigBlock& b = canvas_.blocks[static_cast<size_t>(i)];
    const int before = b.style.lineType[0];
    b.style = styles_[static_cast<size_t>(i)];
    if (b.signalDraw) b.signalDraw->SetStyle(b.style.colourMap);
    const std::vector<CTovMarker>& zoom = zoomMarkers_[static_cast<size_t>(i)];
    b.zoomCount = static_cast<int16_t>(zoom.size());
    std::copy(zoom.begin(), zoom.end(), b.zoomMarkers.begin());
    const std::vector<CTovMarker>& pos = posMarkers_[static_cast<size_t>(i)];
    b.posCount = static_cast<int16_t>(pos.size());
    for (size_t k = 0; k < pos.size(); ++k) {
      b.posMarkers[k] = pos[k];
      b.posMarkers[k].value = b.signal != nullptr ? marker_value(*b.signal, pos[k].pos) : 0.0;
    }
    if (b.style.lineType[0] == kGrid3D && before != kGrid3D) {
      canvas_.CalcGridExtent(i);
      canvas_.ResetZoom(i);
    }
  }
  for (int k = 0; k < std::clamp<int>(canvas_.textCount, 0, kMaxTexts); ++k)
    canvas_.texts[static_cast<size_t>(k)] = texts_[static_cast<size_t>(k)];
  end_dialog(this, kDialogOk);
}
