// CTovCanvasStyleDialog: "Signal window options": the display style of one
// canvas on tabbed pages. It edits copies of the canvas's styles, texts and
// marker lists and writes them back only on OK (5100); Cancel and the close
// box (5101) discard them. Add text raises the canvas's text count at once.
//
// Tabs, in this order (the index of kTab... in the notebook): "Style",
// "Area", "Title", "Colour map", "Marker", "Zoom marker", "Axis", "Log", "Text", "3D grid". Every page has a
// selector slider "slidnr<k>" (1..n) with the index shown in "txtnr<k>" and n
// in "statnr<k>"; changing it stores the page into the record it showed and
// shows the chosen one. Controls carry the names listed at each page builder.
#pragma once

#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "draw/canv_style.h"
#include "draw/surface_3d.h"

class wxCheckBox;
class wxChoice;
class wxListBox;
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
  enum Tab : int { kTabStyle, kTabArea, kTabTitle, kTabColourMap, kTabMarker, kTabZoomMarker, kTabAxis, kTabLog, kTabText, kTabGrid3D, kTabCount };

  // first: the signal shown first (outside the signals: 0).
  CTovCanvasStyleDialog(wxWindow* parent, CTovCanvStyle& canvas, int first = 0);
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
  struct MarkerPage {
    bool position = false;  // position markers (else zoom markers)
    wxSlider* width = nullptr;
    wxSlider* size = nullptr;
    CTovColourBar* colour = nullptr;
    wxChoice* type = nullptr;
    wxCheckBox* show = nullptr;
    wxListBox* list = nullptr;
    wxTextCtrl* posX = nullptr;
  };

  wxPanel* AddPage(Tab tab, const char* title, const char* selectorLabel, bool perCanvas,
                   std::function<int()> limit = {});
  void BuildStylePage();
  void BuildAreaPage();
  void BuildTitlePage();
  void BuildColourMapPage();
  void ShowColourMap(int map);
  void BuildMarkerPage(Tab tab, bool position);
  void BuildAxisPage();
  void BuildLogPage();
  void BuildTextPage();
  void BuildGrid3DPage();
  // Draws the preview object in the view of the record shown.
  void ShowViewPreview();
  void ShowSelector(Selector& s);
  void OnSelector(Selector& s);
  void ShowStyle(int s);
  void StoreStyle(int s);
  void ShowMarkers(MarkerPage& p, int s);
  void StoreMarkers(MarkerPage& p, int s);
  void EditMarkers(MarkerPage& p, int edit);
  void AddText();
  void OnOk(wxCommandEvent& event);

  CTovCanvStyle& canvas_;
  wxNotebook* tabs_ = nullptr;
  std::array<Selector, kTabCount> selectors_;
  std::array<CTovSigStyle, kMaxBlocks> styles_;
  std::array<CTovTextItem, kMaxTexts> texts_;
  std::array<std::vector<CTovMarker>, kMaxBlocks> zoomMarkers_, posMarkers_;
  std::array<MarkerPage, 2> markerPages_;  // zoom, position
  int channel_ = 0;
  int addedTexts_ = 0;
  std::vector<int> lineCodes_;  // the code of each "Style : " item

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
  // Colour map page
  wxSlider* colourMap_ = nullptr;
  wxTextCtrl* colourMapIndex_ = nullptr;
  wxStaticBitmap* colourMapPreview_ = nullptr;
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
  // 3D grid page: azimuth, elevation, twist, distance, scale Z, offsets X and Y, scale XY
  std::array<wxScrollBar*, 8> view_{};
  std::array<wxTextCtrl*, 8> viewText_{};
  wxChoice* drawStyle_ = nullptr;
  wxCheckBox* contour_ = nullptr;
  wxStaticBitmap* viewPreview_ = nullptr;  // "preview3d", 90 x 90
  CTovPlot3D viewEngine_;                  // the preview object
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
