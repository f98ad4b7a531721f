/*
 * Shows the settings on eight notebook pages and writes them back only on Ok. The constructor
 * copies settings_ into work_, from which the page builders fill their controls; the two map
 * editors get entry lists built from the settings. While the dialog is open, the font buttons
 * change work_ and the other values live in the controls and editors. OnOk runs StoreValues, which
 * checks ranges and fills settings_, so closing the dialog in another way leaves settings_ as it
 * was. The colour bars and the colour map editor both lead to RedrawSamples, which paints the map
 * entry each colour bar points to.
 */
#include "app/config_dialog.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/fontdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "app/draw_settings.h"
#include "dialogs/colour_editor.h"
#include "dialogs/dialog_common.h"
#include "draw/style_names.h"

namespace {

// Tab ids in page order.
constexpr int kTabs[8] = {CTovConfigDialog::kTabGeneral,    CTovConfigDialog::kTabFile,
                          CTovConfigDialog::kTabDraw,       CTovConfigDialog::kTabMacro,
                          CTovConfigDialog::kTabExport,     CTovConfigDialog::kTabColourmap,
                          CTovConfigDialog::kTabContourmap, CTovConfigDialog::kTabAxis};
// In the order of kTabs: the constructor adds page i under kTabNames[i], and PageOf takes the
// position in kTabs as the page index. A new tab needs the same place in both arrays and in the
// constructor's pages array.
constexpr const char* kTabNames[8] = {"General", "File",       "Draw",       "Macro",
                                      "Export",  "Colourmap", "Contourmap", "Axis"};

// The shared handlers tell controls apart by these ids: OnFont picks the font by its button and
// OnBarScroll finds the bar that moved, so no two may be equal.
constexpr int kFontGeneral = 6206, kFontDraw = 6193, kFontAxis = 6201;
constexpr int kColourChannel = 6169, kColourPlot = 6170, kColourAxis = 6172;
constexpr int kWidthChannel = 6177, kWidthPlot = 6178, kWidthAxis = 6198;
// The lengths of the two style lists. StoreValues accepts styles up to one less: 0..8 for channels
// and 0..3 for XY-plots.
constexpr int kChannelStyles = 9, kPlotStyles = 4;
constexpr int kSampleW = 24, kSampleH = 18;
constexpr int kMinWidth = 680;
constexpr size_t kMaxNameLength = 254;  // the longest line the configuration reader keeps

// The list position is the stored style number. The XY-plot list is therefore the beginning of the
// channel list, and style 2 has the same name in both.
wxArrayString style_items(int count) {
  wxArrayString a;
  for (int i = 0; i < count; ++i) a.Add(line_type_name(i));
  return a;
}

wxArrayString point_items() {
  wxArrayString a;
  for (int i = 0; i < kPointTypeCount; ++i) a.Add(point_type_name(i));
  return a;
}

wxChoice* choice(wxWindow* page, wxSizer* grid, const char* label, const wxArrayString& list, const char* name,
                 int value) {
  grid->Add(new wxStaticText(page, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
  auto* c = new wxChoice(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, list, 0, wxDefaultValidator, name);
  // A value outside the list leaves the choice blank. Its selection is then wxNOT_FOUND, which
  // StoreValues does not take, so Ok keeps the old value unless the user picks an item.
  c->SetSelection(value >= 0 && value < static_cast<int>(list.size()) ? value : wxNOT_FOUND);
  grid->Add(c, 1, wxEXPAND);
  return c;
}

wxRadioBox* radio(wxWindow* page, const char* label, const wxArrayString& list, const char* name, int value) {
  auto* r = new wxRadioBox(page, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, list, 1, wxRA_SPECIFY_COLS,
                           wxDefaultValidator, name);
  // A value outside the list leaves the toolkit's initial selection, and Ok stores that one; here
  // the old value does not survive as it does with a blank choice.
  if (value >= 0 && value < static_cast<int>(list.size())) r->SetSelection(value);
  return r;
}

wxStaticBoxSizer* box(wxWindow* page, const char* label) { return new wxStaticBoxSizer(wxVERTICAL, page, label); }

// Assigns value when it lies in [lo, hi] (a choice showing nothing is -1).
void take(int32_t* field, int value, int lo, int hi) {
  // Both limits are valid values. A selection of -1 with the limits 0 and 4 leaves the field as it
  // was.
  if (value >= lo && value <= hi) *field = value;
}

CTovFontSpec font_spec_of(const wxFont& f) {
  return CTovFontSpec{static_cast<int32_t>(f.GetFamily()), f.GetPointSize(), static_cast<int32_t>(f.GetStyle()),
                      f.GetUnderlined() ? 1 : 0, f.GetNumericWeight()};
}

// A file name as the configuration file can keep it: without line breaks,
// 4..254 characters (shorter ones are not read back).
void take_name(std::string* field, const wxString& text) {
  std::string s = to_bytes(text);
  // Line breaks go first because the limits apply to what is stored: "ab", a line feed and "cd"
  // make 4 bytes and are taken, while "abc" is too short and the old name stays.
  std::erase_if(s, [](char c) { return c == '\n' || c == '\r'; });
  if (s.size() > 3 && s.size() <= kMaxNameLength) *field = s;
}

}  // namespace

// Splits at line feeds. A line that ends in one is kept at any length, even empty, but a last line
// without one needs at least 4 bytes: "/usr/a", a line feed and "/b" give only "/usr/a".
std::vector<std::string> include_paths_of(const std::string& text) {
  std::vector<std::string> out;
  std::string entry;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      out.push_back(entry);
      entry.clear();
      continue;
    }
    entry += c;
  }
  if (entry.size() > 3) out.push_back(entry);
  return out;
}

// The index of the notebook page with this tab id, -1 for an unknown id.
int CTovConfigDialog::PageOf(int tab) {
  for (int i = 0; i < 8; ++i)
    if (kTabs[i] == tab) return i;
  return -1;
}

CTovConfigDialog::CTovConfigDialog(wxWindow* parent, CTovSettings& settings)
    : wxDialog(parent, wxID_ANY, "Configuration", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX,
               "configDialog"),
      settings_(settings),
      work_(settings) {
  tabs_ = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
  // The settings hold the map by channel (row 0 red, 1 green, 2 blue), the editor by entry. The
  // values are regrouped here and put back in StoreValues.
  std::vector<CTovRgbBytes> colours(CTovColourMapEditor::kEntries);
  for (size_t i = 0; i < colours.size(); ++i)
    colours[i] = {settings.ColourMap[0][i], settings.ColourMap[1][i], settings.ColourMap[2][i]};
  // Each contour map takes three rows of the settings, one per channel: map 2 has red in row 6,
  // green in row 7 and blue in row 8. The editor gets the maps end to end, with entry e of map m
  // at m * kEntries + e.
  std::vector<CTovRgbBytes> contours(CTovContourMapEditor::kMaps * CTovContourMapEditor::kEntries);
  for (size_t m = 0; m < 3; ++m)
    for (size_t e = 0; e < CTovContourMapEditor::kEntries; ++e)
      contours[m * CTovContourMapEditor::kEntries + e] = {
          settings.ContourMaps[3 * m][e], settings.ContourMaps[3 * m + 1][e], settings.ContourMaps[3 * m + 2][e]};

  // The three null slots are filled below and must be set before the AddPage loop.
  wxWindow* pages[8] = {GeneralPage(), FilePage(), DrawPage(), MacroPage(), ExportPage(), nullptr, nullptr,
                        nullptr};
  colourMap_ = new CTovColourMapEditor(tabs_, kTabColourmap, std::move(colours));
  contourMaps_ = new CTovContourMapEditor(tabs_, kTabContourmap, std::move(contours));
  pages[5] = colourMap_;
  pages[6] = contourMaps_;
  pages[7] = AxisPage();
  // Pages go in by array position, which PageOf relies on; only the first is selected.
  for (int i = 0; i < 8; ++i) tabs_->AddPage(pages[i], kTabNames[i], i == 0);
  // Edits of the colour map show in the colour samples at once.
  colourMap_->OnChange([this] { RedrawSamples(); });
  // The first painting of the samples, since MakeBar gives them bitmaps without content. It comes
  // after AxisPage so that the axis sample is included.
  RedrawSamples();

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(tabs_, 1, wxEXPAND | wxALL, 5);
  top->Add(ok_cancel_row(this, "Ok"), 0, wxEXPAND | wxALL, 5);
  // This also makes the fitted size the dialog's minimum; the SetSize below can only enlarge it.
  SetSizerAndFit(top);
  // Wide enough for all eight tabs in one row (the toolkit's notebook has no
  // rows of tabs), at least 420 x 485.
  SetSize(wxSize(std::max(GetSize().x, kMinWidth), std::max(GetSize().y, 485)));

  bind_ok_cancel(this);
  // wxWidgets tries the handler bound last first, and OnOk does not skip the event, so the values
  // are stored before the dialog ends.
  Bind(wxEVT_BUTTON, &CTovConfigDialog::OnOk, this, kDialogOk);
  for (int id : {kFontGeneral, kFontDraw, kFontAxis}) Bind(wxEVT_BUTTON, &CTovConfigDialog::OnFont, this, id);
  // A scroll bar sends a separate event type for each kind of move, such as a drag of the thumb or
  // a page step, so each bar is bound once per type.
  for (const auto& t : scroll_event_kinds())
    for (int id : {kColourChannel, kColourPlot, kColourAxis, kWidthChannel, kWidthPlot, kWidthAxis})
      Bind(t, &CTovConfigDialog::OnBarScroll, this, id);
  Centre(wxBOTH);
}

// The box has no handler of its own; its state is read when StoreValues runs.
wxCheckBox* CTovConfigDialog::Check(wxWindow* page, wxSizer* sizer, const char* label, const char* name,
                                    bool value) {
  auto* c = new wxCheckBox(page, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
  c->SetValue(value);
  sizer->Add(c, 0, wxALL, 4);
  return c;
}

// The bar counts from 0 to positions - 1, and offset turns a position into the value shown. A
// width of 3 comes in as position 2 with offset 1 and reads "3"; StoreValues adds the 1 again.
CTovConfigDialog::ValueBar CTovConfigDialog::MakeBar(wxWindow* page, wxSizer* sizer, const char* label, int id,
                                                     const char* barName, const char* textName, int positions,
                                                     int position, int offset, bool withSample) {
  ValueBar b;
  b.offset = offset;
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(page, wxID_ANY, label, wxDefaultPosition, wxSize(70, -1)), 0,
           wxALIGN_CENTER_VERTICAL);
  b.bar = new wxScrollBar(page, id, wxDefaultPosition, wxSize(150, -1), wxSB_HORIZONTAL, wxDefaultValidator,
                          barName);
  // A setting out of range starts at the nearest end, and Ok then stores that end instead of the
  // old value. With a thumb of size 1 the last position is positions - 1.
  b.bar->SetScrollbar(std::clamp(position, 0, positions - 1), 1, positions, 1);
  row->Add(b.bar, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  b.text = new wxTextCtrl(page, wxID_ANY, "", wxDefaultPosition, wxSize(50, -1), wxTE_READONLY,
                          wxDefaultValidator, textName);
  row->Add(b.text, 0, wxALIGN_CENTER_VERTICAL);
  if (withSample) {
    b.sample = new wxStaticBitmap(page, wxID_ANY, wxBitmap(kSampleW, kSampleH), wxDefaultPosition,
                                  wxSize(kSampleW, kSampleH), 0, wxString(barName) + "Sample");
    row->Add(b.sample, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
  } else {
    row->AddSpacer(kSampleW + 8);  // bars with and without a sample line up
  }
  sizer->Add(row, 0, wxEXPAND | wxALL, 4);
  // The text must exist by now. The bar is returned by value, but it holds pointers to windows
  // owned by the page, so the copy kept in the dialog works on the same controls.
  ShowBar(b);
  return b;
}

void CTovConfigDialog::ShowBar(ValueBar& b) {
  // ChangeValue sets the text without sending a text event, unlike SetValue.
  b.text->ChangeValue(wxString::Format("%d", b.bar->GetThumbPosition() + b.offset));
}

// ------------------------------------------------------------ pages

wxWindow* CTovConfigDialog::GeneralPage() {
  auto* page = new wxPanel(tabs_, kTabGeneral);
  auto* s = new wxBoxSizer(wxVERTICAL);
  // The item order is the meaning of the stored number, here 0..2 and for "Print :" 0..1. A new
  // item also needs a higher limit in StoreValues.
  inpSignal_ = radio(page, "Show signal input dialog :",
                     choice_items({"Always", "Only if number of inputs incorrect", "If number of required inputs > 1"}),
                     "inpSignal", work_.InputDialogMode);
  s->Add(inpSignal_, 0, wxEXPAND | wxALL, 5);
  // The print font belongs to the "Print :" choice: its button stands beside it.
  auto* printRow = new wxBoxSizer(wxHORIZONTAL);
  print_ = radio(page, "Print :", choice_items({"No fit", "Fit to page"}), "print", work_.PrintFit);
  printRow->Add(print_, 1, wxEXPAND | wxRIGHT, 10);
  // OnFont has no test for this id; the print font is what it edits when neither other button
  // matches.
  printRow->Add(new wxButton(page, kFontGeneral, "Font", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                             "buttondr1"),
                0, wxALIGN_BOTTOM | wxBOTTOM, 4);
  s->Add(printRow, 0, wxEXPAND | wxALL, 5);
  delSignal_ = Check(page, s, "Show dialog before deletion of selected signals", "delSignal", work_.ConfirmDelete);
  cherrdia_ = Check(page, s, "Show error messages in a dialog", "cherrdia", work_.ErrorDialog);
  chresultw_ = Check(page, s, "Open result window after function call", "chresultw", work_.OpenResultWindow);
  chfuncm_ = Check(page, s, "Show function calls in the message window", "chfuncm", work_.ShowFunctionCalls);
  chtoolts_ = Check(page, s, "Show tooltip ", "chtoolts", work_.ShowTips);
  page->SetSizer(s);
  return page;
}

wxWindow* CTovConfigDialog::FilePage() {
  auto* page = new wxPanel(tabs_, kTabFile);
  auto* s = new wxBoxSizer(wxVERTICAL);
  auto* report = box(page, "Save report file :");
  auto* grid = new wxFlexGridSizer(2, 4, 8);
  grid->AddGrowableCol(1);
  // Adds one row to the two-column grid: the check box first, then its file name. The box is the
  // result and the name field goes out through text, so one call sets both members.
  auto named_file = [&](const char* label, const char* name, bool on, const char* fileName,
                        const std::string& file, wxTextCtrl** text) {
    auto* c = new wxCheckBox(page, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
    c->SetValue(on);
    grid->Add(c, 0, wxALIGN_CENTER_VERTICAL);
    *text = new wxTextCtrl(page, wxID_ANY, from_bytes(file), wxDefaultPosition, wxSize(200, -1), 0,
                           wxDefaultValidator, fileName);
    grid->Add(*text, 1, wxEXPAND);
    return c;
  };
  repMess_ = named_file("Messages ", "repMess", work_.SaveMessageFile, "repMessFile", work_.MessageFileName,
                        &repMessFile_);
  repErr_ = named_file("Errors", "repErr", work_.SaveErrorFile, "repErrFile", work_.ErrorFileName, &repErrFile_);
  report->Add(grid, 0, wxEXPAND | wxALL, 4);
  s->Add(report, 0, wxEXPAND | wxALL, 5);
  auto* restore = box(page, "Restore all loaded :");
  resSignal_ = Check(page, restore, "Signals ", "resSignal", work_.RestoreSignals);
  resMacro_ = Check(page, restore, "Macros", "resMacro", work_.RestoreMacros);
  s->Add(restore, 0, wxEXPAND | wxALL, 5);
  auto* menu = box(page, "Restore user menu");
  chmenu_ = Check(page, menu, "Load user menu", "chmenu", work_.LoadUserMenu);
  s->Add(menu, 0, wxEXPAND | wxALL, 5);
  page->SetSizer(s);
  return page;
}

wxWindow* CTovConfigDialog::DrawPage() {
  auto* page = new wxPanel(tabs_, kTabDraw);
  auto* s = new wxBoxSizer(wxVERTICAL);
  // What differs between the two groups: saved values, ids, window names and the addresses of the
  // dialog members that receive the controls. The entries are filled by position, so a new field
  // must go into both at the same place.
  struct Group {
    const char* title;
    int styles;
    int32_t style, point, colour, width;
    int colourId, widthId;
    const char *styleName, *pointName, *colourBar, *colourText, *widthBar, *widthText;
    wxChoice **styleChoice, **pointChoice;
    ValueBar *colourOut, *widthOut;
  };
  const Group groups[2] = {
      {"Default values for channel", kChannelStyles, work_.ChannelStyle, work_.ChannelPoint, work_.ChannelColour,
       work_.ChannelWidth, kColourChannel, kWidthChannel, "choicest1", "choicepo1", "scrollbarc1", "textctrlc1",
       "scrollbarw1", "textctrlw1", &choicest1_, &choicepo1_, &channelColour_, &channelWidth_},
      {"Default values for XY-plot", kPlotStyles, work_.PlotStyle, work_.PlotPoint, work_.PlotColour,
       work_.PlotWidth, kColourPlot, kWidthPlot, "choicest2", "choicepo2", "scrollbarc2", "textctrlc2",
       "scrollbarw2", "textctrlw2", &choicest2_, &choicepo2_, &plotColour_, &plotWidth_}};
  // Each g is const, but its pointers lead to members of the dialog, which the loop sets.
  for (const Group& g : groups) {
    auto* b = box(page, g.title);
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->AddGrowableCol(1);
    *g.styleChoice = choice(page, grid, "Style : ", style_items(g.styles), g.styleName, g.style);
    *g.pointChoice = choice(page, grid, "Point : ", point_items(), g.pointName, g.point);
    // Below the choices stand two bars. The colour bar has 128 positions for the map indexes
    // 0..127; the width bar has 10, shown with offset 1 as widths 1..10.
    b->Add(grid, 0, wxEXPAND | wxALL, 4);
    *g.colourOut = MakeBar(page, b, "Colour : ", g.colourId, g.colourBar, g.colourText, 128, g.colour, 0, true);
    *g.widthOut = MakeBar(page, b, "Width : ", g.widthId, g.widthBar, g.widthText, 10, g.width - 1, 1, false);
    s->Add(b, 0, wxEXPAND | wxALL, 5);
  }
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  checkmin1_ = Check(page, row, "Capture min and max", "checkmin1", work_.CaptureMinMax);
  row->AddStretchSpacer();
  row->Add(new wxButton(page, kFontDraw, "Font", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                        "buttonc1"),
           0, wxALL, 4);
  s->Add(row, 0, wxEXPAND | wxALL, 5);
  page->SetSizer(s);
  return page;
}

wxWindow* CTovConfigDialog::MacroPage() {
  auto* page = new wxPanel(tabs_, kTabMacro);
  auto* s = new wxBoxSizer(wxVERTICAL);
  auto* paths = box(page, "Search include path");
  std::string text;
  // The last path gets a line feed too, so include_paths_of does not drop it for being short when
  // the text comes back unedited.
  for (const std::string& p : work_.IncludePaths) text += p + "\n";
  macropath_ = new wxTextCtrl(page, wxID_ANY, from_bytes(text), wxDefaultPosition, wxSize(360, 120),
                              wxTE_MULTILINE | wxHSCROLL, wxDefaultValidator, "macropath");
  paths->Add(macropath_, 1, wxEXPAND | wxALL, 4);
  s->Add(paths, 1, wxEXPAND | wxALL, 5);
  mlselect_ = Check(page, s, "Preselect all macros found in the macro load dialog", "mlselect",
                    work_.PreselectMacros);
  auto* config = box(page, "Config");
  mshowfunc_ = Check(page, config, "Show function calls in the message window", "mshowfunc", work_.MacroShowCalls);
  mchwarn_ = Check(page, config, "Macro compilation warnings on", "mchwarn", work_.MacroWarnings);
  auto* grid = new wxFlexGridSizer(2, 4, 8);
  // The list position is the debug level, 0 to 3.
  mdebug_ = choice(page, grid, "Debug :", choice_items({"No", "Level 1", "Level 2", "Level 3"}), "mdebug",
                   work_.MacroDebugLevel);
  config->Add(grid, 0, wxALL, 4);
  s->Add(config, 0, wxEXPAND | wxALL, 5);
  page->SetSizer(s);
  return page;
}

wxWindow* CTovConfigDialog::ExportPage() {
  auto* page = new wxPanel(tabs_, kTabExport);
  auto* s = new wxBoxSizer(wxVERTICAL);
  auto* saving = box(page, "Property for saving and clipboard");
  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->AddGrowableCol(1);
  // Two items stand for a bool: item 0, the comma, is false and item 1, the point, is true.
  chDecip_ = choice(page, grid, "Decimal character", choice_items({"Comma", "Point"}), "chDecip", work_.DecimalPoint ? 1 : 0);
  // SeparatorIndex is the position in this list, so reordering the items would change the meaning
  // of saved settings.
  chSepip_ = choice(page, grid, "Separation character ", choice_items({"Tab", "Space", "Semicolon", "Comma ", "Other "}),
                    "chSepip", work_.SeparatorIndex);
  saving->Add(grid, 0, wxEXPAND | wxALL, 4);
  s->Add(saving, 0, wxEXPAND | wxALL, 5);
  auto* clip = box(page, "Clipboard for windows");
  auto* clipGrid = new wxFlexGridSizer(2, 6, 8);
  clipGrid->AddGrowableCol(1);
  chClipaus_ = choice(page, clipGrid, "By use Clipboard : ",
                      choice_items({"Show Dialog", "Default is text", "Default is bitmap", "Default is metafile"}),
                      "chClipaus", work_.ClipboardDefault);
  clip->Add(clipGrid, 0, wxEXPAND | wxALL, 4);
  s->Add(clip, 0, wxEXPAND | wxALL, 5);
  page->SetSizer(s);
  return page;
}

wxWindow* CTovConfigDialog::AxisPage() {
  auto* page = new wxPanel(tabs_, kTabAxis);
  auto* s = new wxBoxSizer(wxVERTICAL);
  auto* b = box(page, "Default values");
  axisColour_ = MakeBar(page, b, "Colour : ", kColourAxis, "scrollbar4", "textctrl4", 128, work_.AxisColour, 0, true);
  // As on the Draw page, a width of 1 sits at position 0, hence the subtraction here and the
  // offset of 1.
  axisWidth_ = MakeBar(page, b, "Width : ", kWidthAxis, "scrollbar2", "textctrl3", 10, work_.AxisWidth - 1, 1, false);
  b->Add(new wxButton(page, kFontAxis, "Font", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button5"),
         0, wxALL, 4);
  s->Add(b, 0, wxEXPAND | wxALL, 5);
  page->SetSizer(s);
  return page;
}

// ------------------------------------------------------------ events

void CTovConfigDialog::RedrawSamples() {
  // The samples take their colours from the editor, so there is nothing to paint before it exists.
  if (!colourMap_) return;
  for (ValueBar* b : {&channelColour_, &plotColour_, &axisColour_}) {
    if (!b->sample) continue;
    // The entry comes from the editor's working copy, so a colour edited but not yet confirmed
    // shows here. The clamp keeps the index in 0..127.
    const CTovRgbBytes& e = colourMap_->Entries()[static_cast<size_t>(std::clamp(b->bar->GetThumbPosition(), 0, 127))];
    // The inner block ends the life of the dc, which must release the bitmap before SetBitmap uses
    // it. The border leaves a filled area of 20 by 14 pixels.
    wxBitmap bitmap(kSampleW, kSampleH);
    {
      // The colour inside a black border two pixels wide (filled areas: exact pixels).
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxBLACK_BRUSH);
      dc.Clear();
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(wxColour(e[0], e[1], e[2])));
      dc.DrawRectangle(2, 2, kSampleW - 4, kSampleH - 4);
    }
    b->sample->SetBitmap(bitmap);
    b->sample->Refresh();
    // Paints at once instead of at the next idle moment, so the sample keeps up while a thumb is
    // dragged.
    b->sample->Update();
  }
}

void CTovConfigDialog::OnBarScroll(wxScrollEvent& event) {
  for (ValueBar* b : {&channelColour_, &plotColour_, &axisColour_, &channelWidth_, &plotWidth_, &axisWidth_}) {
    if (b->bar->GetId() != event.GetId()) continue;
    // ShowBar and RedrawSamples read the position from the bar, so the event's position is put
    // there first.
    b->bar->SetThumbPosition(event.GetPosition());
    ShowBar(*b);
  }
  RedrawSamples();
}

void CTovConfigDialog::OnFont(wxCommandEvent& event) {
  // Both pointers lead into work_, so a chosen font reaches settings_ only through StoreValues.
  // The print font is the default for an id that matches neither test below.
  CTovFontSpec* font = &work_.PrintFont;
  CTovRgb* colour = nullptr;  // the General page ignores the colour
  if (event.GetId() == kFontDraw) {
    font = &work_.ChannelFont;
    colour = &work_.ChannelFontColour;
  } else if (event.GetId() == kFontAxis) {
    font = &work_.AxisFont;
    colour = &work_.AxisFontColour;
  }
  wxFontData data;
  data.SetInitialFont(font_of(*font));
  data.SetColour(colour ? wxColour(colour->r, colour->g, colour->b) : *wxBLACK);
  wxFontDialog d(this, data);
  // Cancelling the font dialog leaves font and colour in work_ unchanged.
  if (d.ShowModal() != wxID_OK) return;
  const wxFontData& chosen = d.GetFontData();
  *font = font_spec_of(chosen.GetChosenFont());
  if (colour) {
    const wxColour c = chosen.GetColour();
    *colour = CTovRgb{c.Red(), c.Green(), c.Blue()};
  }
}

void CTovConfigDialog::OnOk(wxCommandEvent&) {
  // The values are stored before the dialog ends, so whoever waits for it finds settings_ up to
  // date.
  StoreValues();
  end_dialog(this, kDialogOk);
}

// Copies page by page from the controls, and the fonts from work_. Values are checked one at a
// time: a rejected one keeps its old setting and the rest are still stored.
void CTovConfigDialog::StoreValues() {
  CTovSettings& s = settings_;
  // File page
  s.SaveErrorFile = repErr_->GetValue();
  s.SaveMessageFile = repMess_->GetValue();
  s.RestoreMacros = resMacro_->GetValue();
  s.RestoreSignals = resSignal_->GetValue();
  // A rejected name keeps the old one, while the check box beside it is stored all the same.
  take_name(&s.MessageFileName, repMessFile_->GetValue());
  take_name(&s.ErrorFileName, repErrFile_->GetValue());
  s.LoadUserMenu = chmenu_->GetValue();
  // Export page
  if (chDecip_->GetSelection() != wxNOT_FOUND) s.DecimalPoint = chDecip_->GetSelection() != 0;
  // The upper limit is the last index of the list built in ExportPage; the two must change
  // together.
  take(&s.SeparatorIndex, chSepip_->GetSelection(), 0, 4);
  take(&s.ClipboardDefault, chClipaus_->GetSelection(), 0, 3);
  // Draw page
  take(&s.ChannelStyle, choicest1_->GetSelection(), 0, kChannelStyles - 1);
  take(&s.ChannelPoint, choicepo1_->GetSelection(), 0, kPointTypeCount - 1);
  take(&s.ChannelColour, channelColour_.bar->GetThumbPosition(), 0, 127);
  // Position 0 means width 1, so 1 is added before the range check: positions 0..9 become 1..10.
  take(&s.ChannelWidth, channelWidth_.bar->GetThumbPosition() + 1, 1, 10);
  take(&s.PlotStyle, choicest2_->GetSelection(), 0, kPlotStyles - 1);
  take(&s.PlotPoint, choicepo2_->GetSelection(), 0, kPointTypeCount - 1);
  take(&s.PlotColour, plotColour_.bar->GetThumbPosition(), 0, 127);
  take(&s.PlotWidth, plotWidth_.bar->GetThumbPosition() + 1, 1, 10);
  // Fonts and colours only as the configuration file accepts them.
  CTovSettings::ParseFontLine(CTovSettings::FontLine(work_.ChannelFont), &s.ChannelFont);
  CTovSettings::ParseColourLine(CTovSettings::ColourLine(work_.ChannelFontColour), &s.ChannelFontColour);
  s.CaptureMinMax = checkmin1_->GetValue();
  // Axis page
  CTovSettings::ParseFontLine(CTovSettings::FontLine(work_.AxisFont), &s.AxisFont);
  CTovSettings::ParseColourLine(CTovSettings::ColourLine(work_.AxisFontColour), &s.AxisFontColour);
  take(&s.AxisColour, axisColour_.bar->GetThumbPosition(), 0, 127);
  take(&s.AxisWidth, axisWidth_.bar->GetThumbPosition() + 1, 1, 10);
  // General page
  take(&s.InputDialogMode, inpSignal_->GetSelection(), 0, 2);
  take(&s.PrintFit, print_->GetSelection(), 0, 1);
  s.ConfirmDelete = delSignal_->GetValue();
  s.OpenResultWindow = chresultw_->GetValue();
  s.ErrorDialog = cherrdia_->GetValue();
  s.ShowFunctionCalls = chfuncm_->GetValue();
  s.ShowTips = chtoolts_->GetValue();
  // No colour goes with the print font, since OnFont takes none for it.
  CTovSettings::ParseFontLine(CTovSettings::FontLine(work_.PrintFont), &s.PrintFont);
  // Macro page
  s.MacroShowCalls = mshowfunc_->GetValue();
  take(&s.MacroDebugLevel, mdebug_->GetSelection(), 0, 3);
  s.PreselectMacros = mlselect_->GetValue();
  s.MacroWarnings = mchwarn_->GetValue();
  std::vector<std::string> paths = include_paths_of(to_bytes(macropath_->GetValue()));
  // Paths past the limit are dropped from the end, so the first ones typed stay. Empty lines kept
  // by include_paths_of count towards the limit.
  if (paths.size() > CTovSettings::kMaxIncludePaths) paths.resize(CTovSettings::kMaxIncludePaths);
  s.IncludePaths = std::move(paths);
  // The colour editors' working copies.
  const auto& colours = colourMap_->Entries();
  // From entries back to one row per channel, the reverse of the constructor's loop.
  for (size_t i = 0; i < colours.size(); ++i)
    for (size_t c = 0; c < 3; ++c) s.ColourMap[c][i] = colours[i][c];
  const auto& contours = contourMaps_->Entries();
  // The same row layout as in the constructor: entry e of map 1 goes to column e of rows 3, 4 and
  // 5.
  for (size_t m = 0; m < 3; ++m)
    for (size_t e = 0; e < CTovContourMapEditor::kEntries; ++e)
      for (size_t c = 0; c < 3; ++c)
        s.ContourMaps[3 * m + c][e] = contours[m * CTovContourMapEditor::kEntries + e][c];
}
