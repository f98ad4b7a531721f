/*
 * Builds a parameter dialog at run time from a function record. The constructor makes the scrolled
 * panel and the buttons; CreateControls then turns each parameter into a Row, AddRow creates its
 * controls, and FinishLayout sizes the dialog once all rows exist. Controls and ControlKinds are
 * parallel lists indexed by row, which RowText uses to read a control back as text. OnButton
 * checks the number fields before OK may end the dialog, and ReadValues hands the texts to the
 * caller.
 */
#include "dialogs/func_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "catalog/func_record.h"
#include "catalog/module_range.h"
#include "dialogs/modal_hooks.h"
#include "signal/listed_signal.h"

namespace {

constexpr int kControlWidth = 250;
constexpr int kMargin = 10;

// Indexed("label", 3) gives "label3", the name by which OnButton finds a field's label again.
wxString Indexed(const char* stem, int k) { return wxString::Format("%s%d", stem, k); }

// The number a text starts with ("%lg"); false when it holds none.
bool ReadsAsNumber(const wxString& text, double* v) { return std::sscanf(text.utf8_str(), "%lg", v) == 1; }

// Converting NaN or an oversized double to an integer is undefined, so NaN becomes 0 and the rest
// is held within 9.2e18, just below the 2^63 limit of a 64-bit long.
long Truncated(double w) {
  if (std::isnan(w)) return 0;
  return static_cast<long>(std::clamp(std::trunc(w), -9.2e18, 9.2e18));
}

}  // namespace

CTovFuncDialog::CTovFuncDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                               const wxSize& size)
    : wxDialog(parent, id, title, pos, size, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialog"),
      min_size_(size) {
  Panel = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxVSCROLL,
                               "panel");
  // The sizer is filled row by row and handed to the panel only in FinishLayout.
  rows_ = new wxBoxSizer(wxVERTICAL);
  auto* ok = new wxButton(this, kOk, "OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ok");
  new wxButton(this, kCancel, "Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "cancel");
  ok->SetDefault();
  SetAffirmativeId(kOk);
  // With this id, Esc and the close box also arrive in OnButton as kCancel.
  SetEscapeId(kCancel);
  Bind(wxEVT_BUTTON, &CTovFuncDialog::OnButton, this, kOk);
  Bind(wxEVT_BUTTON, &CTovFuncDialog::OnButton, this, kCancel);
}

void CTovFuncDialog::OnButton(wxCommandEvent& event) {
  // A number field must hold a number: its text would otherwise be read as 0.
  for (size_t r = 0; event.GetId() == kOk && r < Controls.size(); ++r) {
    wxWindow* c = Controls[r];
    // Number fields have ids from kNumberFieldId up to, but not including, kControlId; rows
    // without a control are null. The cast to wxTextCtrl below depends on this id split.
    if (!c || c->GetId() < kNumberFieldId || c->GetId() >= kControlId) continue;
    double v = 0;
    // A leading number is enough, so "5 mm" passes.
    if (ReadsAsNumber(static_cast<wxTextCtrl*>(c)->GetValue(), &v)) continue;
    const auto* label = wxWindow::FindWindowByName(Indexed("label", c->GetId() - kNumberFieldId), this);
    show_message(this, "The value (" + (label ? label->GetLabel() : wxString()) + ") is not a number.", "Error");
    c->SetFocus();
    return;
  }
  end_dialog(*this, event.GetId());
}

// Settles each parameter's text in a fixed order: default, stored value, integer form, range
// limits. Later steps work on the result of earlier ones, so a stored value is also held within
// the range. Params must hold at least ParamCount entries.
void CTovFuncDialog::CreateControls(const CTovFuncRecord& rec, CTovSignal* selected) {
  // Computed ranges and defaults refer to the selected signals.
  CTovCModulRangeDef module;
  for (CTovSignal* s = selected; s; s = s->NextSelected) module.AddInput(s);
  for (int32_t k = 0; k < rec.ParamCount; ++k) {
    const CTovParamRecord& p = rec.Params[static_cast<size_t>(k)];
    Row row;
    row.param = k;
    row.label = p.Label;
    double lo = p.Min, hi = p.Max;
    // A positive RangeRule computes the limits, 0 keeps Min and Max, and a negative one means no
    // limits and no hint.
    if (p.RangeRule > 0) module.GetRange(p.RangeRule, &lo, &hi);
    // A negative DefaultRule leaves the text empty, 0 takes the fixed default, and a positive one
    // lets the module replace it.
    if (p.DefaultRule >= 0) {
      row.text = p.Default;
      if (p.DefaultRule > 0) module.GetDefault(p.DefaultRule, &row.text);
    }
    if (p.Value) row.text = *p.Value;
    const bool number = p.ParamType == TYPE_INTEGER || p.ParamType == TYPE_REAL;
    double v = 0;
    // An integer given with a zero fraction ("5.0") shows as the integer.
    if (p.ParamType == TYPE_INTEGER && ReadsAsNumber(row.text, &v) && std::isfinite(v) && v == std::trunc(v) &&
        std::abs(v) < 9e18)
      row.text = wxString::Format("%ld", static_cast<long>(v));
    if (p.RangeRule >= 0 && ReadsAsNumber(row.text, &v)) {
      double w = v;
      // The negated comparisons also catch NaN, which becomes lo. With limits 0 to 10, a text of
      // 12 becomes 10 and the row notes the change; a value equal to a limit stays as it is.
      if (!(lo < w)) w = lo;
      if (!(hi > w)) w = hi;
      if (w != v || std::isnan(v)) {
        row.text = p.ParamType == TYPE_REAL ? wxString::Format("%g", w) : wxString::Format("%ld", Truncated(w));
        row.note = wxString::Format("Adjusted value from %g to %g.", v, w);
      }
    }
    if (number && p.RangeRule >= 0) row.hint = wxString::Format("Range: %g to %g", lo, hi);
    switch (p.ParamType) {
      case TYPE_BOOLEAN:
        row.kind = kCheckBox;
        row.id = kControlId + k;
        break;
      case TYPE_OPTION: {
        row.kind = kChoice;
        row.id = kControlId + k;
        // The smaller of the two counts is used, and a negative OptionCount yields an empty list.
        const size_t n = std::min(p.Options.size(), static_cast<size_t>(std::max(0, p.OptionCount)));
        row.options.assign(p.Options.begin(), p.Options.begin() + static_cast<long>(n));
        break;
      }
      default:
        row.kind = kTextField;
        // This id puts number fields in the block that OnButton checks.
        row.id = number ? kNumberFieldId + k : kControlId + k;
        break;
    }
    AddRow(row);
  }
  FinishLayout();
}

void CTovFuncDialog::AddRow(const Row& row) {
  if (row.kind == kNoControl) {
    // The null entry keeps later rows at their own index.
    Controls.push_back(nullptr);
    ControlKinds.push_back(kNoControl);
    return;
  }
  const int k = row.param;
  // A check box carries its label itself.
  if (row.kind != kCheckBox) {
    auto* label = new wxStaticText(Panel, wxID_ANY, row.label, wxDefaultPosition, wxDefaultSize, 0, Indexed("label", k));
    rows_->Add(label, 0, wxLEFT | wxRIGHT | wxTOP, kMargin);
  }
  wxWindow* control = nullptr;
  switch (row.kind) {
    case kCheckBox: {
      auto* box = new wxCheckBox(Panel, row.id, row.label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                 Indexed("param", k));
      // Only a text that reads as 1 ticks the box.
      box->SetValue(std::atol(row.text.utf8_str()) == 1);
      control = box;
      break;
    }
    case kChoice: {
      wxArrayString options;
      for (const wxString& o : row.options) options.Add(o);
      auto* choice = new wxChoice(Panel, row.id, wxDefaultPosition, wxDefaultSize, options, 0, wxDefaultValidator,
                                  Indexed("param", k));
      const long index = std::atol(row.text.utf8_str());
      // An index outside the list falls back to the first option. An empty list gets no selection,
      // and RowText then returns "-1".
      if (!options.empty()) choice->SetSelection(index >= 0 && index < static_cast<long>(options.size()) ? static_cast<int>(index) : 0);
      control = choice;
      break;
    }
    default:
      control = new wxTextCtrl(Panel, row.id, row.text, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                               Indexed("param", k));
      break;
  }
  control->SetMinSize(wxSize(std::max(kControlWidth, control->GetBestSize().x), -1));
  rows_->AddSpacer(row.kind == kCheckBox ? kMargin + 4 : 3);
  rows_->Add(control, 0, wxEXPAND | wxLEFT | wxRIGHT, kMargin);
  if (!row.note.empty() || !row.hint.empty()) {
    wxString text = row.note;
    if (!row.hint.empty()) text += (text.empty() ? "" : "  ") + row.hint;
    auto* note = new wxStaticText(Panel, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, Indexed("note", k));
    note->SetFont(note->GetFont().Smaller());
    // Red marks a value that was adjusted, grey a plain range hint.
    note->SetForegroundColour(row.note.empty() ? wxColour(96, 96, 96) : wxColour(170, 20, 20));
    rows_->AddSpacer(4);
    rows_->Add(note, 0, wxLEFT | wxRIGHT, kMargin);
  }
  Controls.push_back(control);
  ControlKinds.push_back(row.kind);
}

void CTovFuncDialog::FinishLayout() {
  rows_->AddSpacer(kMargin);
  Panel->SetSizer(rows_);
  Panel->SetScrollRate(0, 10);

  // The rows scroll only when they would not fit on the screen.
  const int display = wxDisplay::GetFromWindow(GetParent() ? GetParent() : this);
  const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  wxSize content = rows_->GetMinSize();
  // On a screen 1080 high, room is 920: rows needing 1500 get a 920 high panel, widened by 20 for
  // the scroll bar.
  const int room = std::max(200, screen.height - 160);
  Panel->SetMinSize(wxSize(content.x + (content.y > room ? 20 : 0), std::min(content.y, room)));

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(FindWindow(kOk), 0, wxRIGHT, kMargin);
  buttons->Add(FindWindow(kCancel), 0);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(Panel, 1, wxEXPAND);
  top->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxLEFT | wxRIGHT, kMargin);
  top->Add(buttons, 0, wxEXPAND | wxALL, kMargin);
  // The width asked for is a least width of the content. The dialog is
  // sized by its client area only: an outer size set here would keep its
  // height when the window manager adds its title bar later, and the title
  // bar's height would be taken from the last rows.
  top->SetMinSize(wxSize(min_size_.x, -1));
  SetSizerAndFit(top);
  if (GetParent())
    CentreOnParent(wxBOTH);
  else
    CentreOnScreen(wxBOTH);
}

// Gives the same text forms that AddRow reads: "1" or "0" for a check box, the option index for a
// choice. The kind alone selects the cast, so it must match the control.
wxString CTovFuncDialog::RowText(int row) const {
  wxWindow* c = Control(row);
  switch (ControlKind(row)) {
    case kCheckBox:
      return static_cast<wxCheckBox*>(c)->GetValue() ? "1" : "0";
    case kChoice:
      return wxString::Format("%d", static_cast<wxChoice*>(c)->GetSelection());
    case kTextField:
      return static_cast<wxTextCtrl*>(c)->GetValue();
    default:
      return wxEmptyString;
  }
}

void CTovFuncDialog::ReadValues(std::array<wxString, 15>* texts, CTovFuncRecord* rec, bool keep_record) const {
  // Texts beyond the last row keep what the caller passed in.
  for (int r = 0; r < RowCount() && r < static_cast<int>(texts->size()); ++r) {
    (*texts)[static_cast<size_t>(r)] = RowText(r);
    // Row r doubles as the parameter index, which holds because CreateControls adds one row per
    // parameter in order.
    if (keep_record || !rec || r >= rec->ParamCount) continue;
    CTovParamRecord& p = rec->Params[static_cast<size_t>(r)];
    // Only a parameter that already has a value takes the new text; the others still start from
    // their default next time.
    if (p.Value) p.Value = (*texts)[static_cast<size_t>(r)];
  }
}
