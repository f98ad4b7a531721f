// CTovConfigDialog: "Configuration", the preferences dialog: eight tabs
// (General, File, Draw, Macro, Export, Colourmap, Contourmap, Axis; tab ids
// 1012, 1015, 1013, 1014, 1016, 1017, 1018, 1019) over a working copy of the
// preferences. OK stores every value back into the record, each checked
// against the range the configuration file accepts; Cancel and the close
// box leave the record unchanged. Nothing is applied to open windows.
//
// Controls are named as the preferences call them ("chresultw", "inpSignal",
// "scrollbarc1", "macropath", "chDecip", ...; see the page builders).
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/scrolbar.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include <array>
#include <string>
#include <vector>

#include "app/settings.h"

class CTovColourMapEditor;
class CTovContourMapEditor;

// The include paths that a multi-line text stands for: each line feed ends
// one entry (also an empty one), carriage returns are skipped, and a rest
// without a line feed counts only when longer than 3 characters.
std::vector<std::string> include_paths_of(const std::string& text);

class CTovConfigDialog : public wxDialog {
 public:
  enum : int { kTabGeneral = 1012, kTabDraw = 1013, kTabMacro = 1014, kTabFile = 1015, kTabExport = 1016,
               kTabColourmap = 1017, kTabContourmap = 1018, kTabAxis = 1019 };

  CTovConfigDialog(wxWindow* parent, CTovSettings& settings);
  // Writes every control back into the settings (what OK does before it ends).
  void StoreValues();
  wxNotebook* Tabs() const { return tabs_; }
  // The page index of a tab id, -1 for none.
  static int PageOf(int tab);
  CTovColourMapEditor* ColourMap() const { return colourMap_; }
  CTovContourMapEditor* ContourMaps() const { return contourMaps_; }

 private:
  // A scroll bar with the read-only text that shows its value.
  struct ValueBar {
    wxScrollBar* bar = nullptr;
    wxTextCtrl* text = nullptr;
    int offset = 0;              // text = position + offset
    wxStaticBitmap* sample = nullptr;  // colour-index bars: the 24 x 18 sample
  };

  wxWindow* GeneralPage();
  wxWindow* FilePage();
  wxWindow* DrawPage();
  wxWindow* MacroPage();
  wxWindow* ExportPage();
  wxWindow* AxisPage();
  wxCheckBox* Check(wxWindow* page, wxSizer* sizer, const char* label, const char* name, bool value);
  ValueBar MakeBar(wxWindow* page, wxSizer* sizer, const char* label, int id, const char* barName,
                   const char* textName, int positions, int position, int offset, bool withSample);
  void ShowBar(ValueBar& b);
  void RedrawSamples();
  void OnBarScroll(wxScrollEvent& event);
  void OnFont(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);

  CTovSettings& settings_;
  CTovSettings work_;  // fonts and font colours chosen so far
  wxNotebook* tabs_ = nullptr;
  // General
  wxCheckBox *chresultw_, *cherrdia_, *delSignal_, *chfuncm_, *chtoolts_;
  wxRadioBox *inpSignal_, *print_;
  // File
  wxCheckBox *repMess_, *repErr_, *resMacro_, *resSignal_, *chmenu_;
  wxTextCtrl *repMessFile_, *repErrFile_;
  // Draw
  wxChoice *choicest1_, *choicepo1_, *choicest2_, *choicepo2_;
  ValueBar channelColour_, channelWidth_, plotColour_, plotWidth_;
  wxCheckBox* checkmin1_;
  // Macro
  wxTextCtrl* macropath_;
  wxCheckBox *mlselect_, *mshowfunc_, *mchwarn_;
  wxChoice* mdebug_;
  // Export
  wxChoice *chDecip_, *chSepip_, *chClipaus_;
  // Axis
  ValueBar axisColour_, axisWidth_;
  // Colour editors
  CTovColourMapEditor* colourMap_ = nullptr;
  CTovContourMapEditor* contourMaps_ = nullptr;
};
