// CTovCanvasStyleDialog: "Signal window options": the display style of one
// canvas on tabbed pages. It edits copies of the canvas's styles, texts and
// marker lists and writes them back only on OK (5100); Cancel and the close
// box (5101) discard them. Add text raises the canvas's text count at once.
//
// The pages are the rows of one table (kPages in the source), in notebook
// order, so the index of a page's tab is its Tab value: "Style", "Area",
// "Title", "Colour map", "Marker", "Zoom marker", "Axis", "Log", "Text",
// "3D grid". A row names the tab's title, the page's heading, its selector
// (label, id, name), what the selector runs over and the page's builder.
// Every page has a selector slider "slidnr<k>" (1..n) with the index shown
// in "txtnr<k>" and n in "statnr<k>" (n: see Over); changing it stores the
// page into the record it showed and shows the chosen one. OK stores every
// page in tab order before writing back. Controls carry the names listed at
// each page builder. The marker, colour map and 3D grid pages, which have
// handlers and previews of their own, are classes (MarkerPage,
// ColourMapPage, ViewPage, defined in the source); the other pages are a
// builder and their controls below.
#pragma once

#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "draw/canv_style.h"

class wxCheckBox;
class wxChoice;
class wxStaticBitmap;
class wxRadioBox;
class wxScrollBar;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

// A colour index 0..127: the scroll bar "scrollcol<k>", its position in the
// read-only "txtcol<k>" and a 24 x 18 sample of the colour.
class CTovColourBar : public wxPanel {
 public:
  CTovColourBar(wxWindow* parent, const char* name);
  int Get() const;
  void Set(int32_t index);  // modulo 128

 private:
  wxScrollBar* bar_ = nullptr;
  wxTextCtrl* value_ = nullptr;
  wxStaticBitmap* sample_ = nullptr;
};

class CTovCanvasStyleDialog : public wxDialog {
 public:
  // The pages in notebook order (rows of the page table).
  enum Tab : int { kTabStyle, kTabArea, kTabTitle, kTabColourMap, kTabMarker, kTabZoomMarker, kTabAxis, kTabLog, kTabText, kTabGrid3D, kTabCount };

  // first: the signal shown first (outside the signals: 0).
  CTovCanvasStyleDialog(wxWindow* parent, CTovCanvStyle& canvas, int first = 0);
  ~CTovCanvasStyleDialog() override;
  wxNotebook* Tabs() const { return tabs_; }

 private:
  struct Selector {
    wxSlider* slider = nullptr;
    wxTextCtrl* shown = nullptr;
    wxStaticText* count = nullptr;
    int index = 0;
    std::function<int()> limit;       // n of the selector
    std::function<void(int)> show;    // record -> controls
    std::function<void(int)> store;   // controls -> record
  };
  // What a page's selector runs over: the canvas's signals; its signals when
  // each has a plot of its own (windowKind not 0), else only the first, whose
  // settings the shared plot uses; its text areas.
  enum class Over { kSignals, kCanvas, kTextAreas };
  // A row of the page table.
  struct Page {
    Tab tab;
    const char* tabTitle;
    const char* heading;        // bold, below the selector
    const char* selectorLabel;
    int selectorId;
    const char* selectorName;   // "slidnr<k>"; "txtnr<k>" and "statnr<k>" follow from it
    Over over;
    // Makes the page's controls on the panel and sets the selector's show and store.
    void (CTovCanvasStyleDialog::*build)(wxPanel* page, Selector& s);
  };
  static const Page kPages[kTabCount];
  class MarkerPage;
  class ColourMapPage;
  class ViewPage;

  // The panel with the selector row and heading of the table's row, added as its tab.
  wxPanel* AddPage(const Page& entry);
  void BuildStylePage(wxPanel* page, Selector& s);
  void BuildAreaPage(wxPanel* page, Selector& s);
  void BuildTitlePage(wxPanel* page, Selector& s);
  void BuildColourMapPage(wxPanel* page, Selector& s);
  void BuildMarkerPage(wxPanel* page, Selector& s);
  void BuildZoomMarkerPage(wxPanel* page, Selector& s);
  void BuildAxisPage(wxPanel* page, Selector& s);
  void BuildLogPage(wxPanel* page, Selector& s);
  void BuildTextPage(wxPanel* page, Selector& s);
  void BuildGrid3DPage(wxPanel* page, Selector& s);
  void ShowSelector(Selector& s);
  void OnSelector(Selector& s);
  void ShowStyle(int s);
  void StoreStyle(int s);
  void AddText();
  void OnOk(wxCommandEvent& event);

  CTovCanvStyle& canvas_;
  wxNotebook* tabs_ = nullptr;
  std::array<Selector, kTabCount> selectors_;
  std::array<CTovSigStyle, kMaxBlocks> styles_;
  std::array<CTovTextItem, kMaxTexts> texts_;
  std::array<std::vector<CTovMarker>, kMaxBlocks> zoomMarkers_, posMarkers_;
  int channel_ = 0;
  int addedTexts_ = 0;
  std::vector<int> lineCodes_;  // the code of each "Style : " item
  std::unique_ptr<MarkerPage> posMarkerPage_, zoomMarkerPage_;
  std::unique_ptr<ColourMapPage> colourMapPage_;
  std::unique_ptr<ViewPage> viewPage_;

  // Style page
  wxSlider* channelSlider_ = nullptr;
  wxSlider* drawWidth_ = nullptr;
  CTovColourBar* colour_ = nullptr;
  wxChoice* lineType_ = nullptr;
  wxCheckBox* drawChannel_ = nullptr;
  wxChoice* pointType_ = nullptr;
  wxSlider* isolines_ = nullptr;
  wxCheckBox* sameStyle_ = nullptr;
  // Area page
  std::array<wxTextCtrl*, 4> area_{};  // FromX, FromY, ToX, ToY
  wxCheckBox* capture_ = nullptr;
  wxCheckBox* gridX_ = nullptr;
  wxCheckBox* gridY_ = nullptr;
  wxChoice* gridPlace_ = nullptr;
  CTovColourBar* bgColour_ = nullptr;
  CTovColourBar* bgColourArea_ = nullptr;
  // Title page
  wxTextCtrl* titleText_ = nullptr;
  wxRadioBox* titleShow_ = nullptr;
  wxChoice* titlePosV_ = nullptr;
  wxChoice* titlePosH_ = nullptr;
  wxChoice* titleAlign_ = nullptr;
  wxCheckBox* titleFramed_ = nullptr;
  wxCheckBox* titleSameColour_ = nullptr;
  wxCheckBox* samePosition_ = nullptr;
  // Axis page
  wxCheckBox* frame_ = nullptr;
  wxCheckBox* centerX_ = nullptr;
  wxCheckBox* drawAxes_ = nullptr;
  wxSlider* axisWidth_ = nullptr;
  CTovColourBar* axisColour_ = nullptr;
  wxTextCtrl* formatX_ = nullptr;
  wxTextCtrl* formatY_ = nullptr;
  wxTextCtrl* unitX_ = nullptr;
  wxTextCtrl* unitY_ = nullptr;
  // Log page
  std::array<wxCheckBox*, 3> logBox_{};
  std::array<wxTextCtrl*, 3> logBase_{};
  // Text page
  wxTextCtrl* text_ = nullptr;
  wxCheckBox* textShow_ = nullptr;
  wxChoice* textAlign_ = nullptr;
  wxChoice* textRotation_ = nullptr;
  wxCheckBox* textFramed_ = nullptr;
  wxCheckBox* textAnchor_ = nullptr;
  wxTextCtrl* anchorX_ = nullptr;
  wxTextCtrl* anchorY_ = nullptr;
};
