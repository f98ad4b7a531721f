// CTovFuncDialog: the parameter dialog generated from a catalogue function's
// parameter records. One row per parameter: a label and a text field
// (numbers, texts, file names), a check box (booleans) or a choice (option
// lists). The rows open with the remembered value texts (else the defaults,
// computed from the selected signals where the record says so), clamped into
// the parameter's current range; a clamped row says so under its control
// ("Adjusted value from %g to %g."), a ranged number shows its range.
//
// Controls are named so that callers and tests find them: "param<k>" for
// the control of parameter k, "label<k>" for its label, "note<k>" for its
// range or adjustment note; IDs are 3003 + k for the text field of a number
// and 3100 + k for every other control. OK is 5100, Cancel 5101 (also the
// Escape key and the close box). The dialog lays itself out with sizers:
// the size the caller passes is its minimum.
#pragma once

#include <wx/dialog.h>
#include <wx/scrolwin.h>

#include <array>
#include <cstdint>
#include <vector>

class CTovSignal;
struct CTovFuncRecord;

class CTovFuncDialog : public wxDialog {
 public:
  enum : int { kOk = 5100, kCancel = 5101, kNumberFieldId = 3003, kControlId = 3100 };
  // Kinds of a row's control.
  enum : int16_t { kNoControl = 0, kCheckBox = 2, kChoice = 3, kTextField = 4 };

  CTovFuncDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size);

  // One row per parameter of rec; ranges and computed defaults refer to the
  // signals of the selection chain (null: none).
  void CreateControls(const CTovFuncRecord& rec, CTovSignal* selected);
  // One text per row into texts: "1"/"0" for a check box, the option index
  // for a choice, else the field's text. Unless keep_record is set, every
  // parameter that has a value text gets the new one, so the next dialog
  // opens with it.
  void ReadValues(std::array<wxString, 15>* texts, CTovFuncRecord* rec, bool keep_record) const;

  int RowCount() const { return static_cast<int>(Controls.size()); }
  wxWindow* Control(int row) const { return Controls.at(static_cast<size_t>(row)); }
  int16_t ControlKind(int row) const { return ControlKinds.at(static_cast<size_t>(row)); }
  // The text a row gives by the rules of ReadValues ("" for a row without control).
  wxString RowText(int row) const;

 protected:
  struct Row {
    int16_t kind = kTextField;
    int id = wxID_ANY;
    int param = 0;  // parameter index: names the controls
    wxString label;
    wxString text;  // initial text
    std::vector<wxString> options;
    wxString hint;  // range, shown under the control
    wxString note;  // adjustment, shown under the control in red
  };
  // Adds the row's controls to the panel (a row of kind kNoControl keeps
  // its place in Controls with a null control).
  void AddRow(const Row& row);
  // Lays out the rows and the buttons, sizes the dialog to fit its content
  // (at least the size given at construction, at most the screen) and
  // centres it on its parent.
  void FinishLayout();

  wxScrolledWindow* Panel;
  std::vector<wxWindow*> Controls;
  std::vector<int16_t> ControlKinds;

 private:
  void OnButton(wxCommandEvent& event);
  wxSizer* rows_;
  wxSize min_size_;
};
