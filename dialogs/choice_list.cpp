/*
 * Builds a single-choice question, enlarges its list before the dialog is measured, runs it and
 * turns the answer into an index. The height of the list is limited by the screen that shows the
 * parent, so a very long list still scrolls.
 */
#include "dialogs/choice_list.h"

#include <wx/display.h>
#include <wx/sizer.h>

#include <algorithm>

#include "dialogs/modal_hooks.h"

namespace {

// The height of one entry of a list box: the text line and the padding the
// toolkit's theme puts around a row (generous, so the last entry is whole).
int row_height(const wxWindow& list) { return list.GetCharHeight() + 12; }

}  // namespace

wxListBox* choice_list_of(wxDialog& dialog) {
  for (wxWindow* child : dialog.GetChildren())
    if (auto* list = dynamic_cast<wxListBox*>(child)) return list;
  return nullptr;
}

void fit_choice_dialog(wxSingleChoiceDialog& dialog) {
  wxListBox* list = choice_list_of(dialog);
  wxWindow* parent = dialog.GetParent();
  if (list && dialog.GetSizer()) {
    const int display = wxDisplay::GetFromWindow(parent ? parent : &dialog);
    // wxNOT_FOUND is -1, so a window that is on no display uses display 0 instead.
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const int rows = static_cast<int>(list->GetCount());
    // Ten rows at a character height of 16 want 10 * 28 + 8 = 288 pixels; a client area 1080 high
    // leaves room for 880.
    const int wanted = rows * row_height(*list) + 8;
    const int room = std::max(120, screen.height - 200);
    wxSize best = list->GetBestSize();
    best.y = std::max(best.y, std::min(wanted, room));
    list->SetMinSize(best);
    // The old minimum size is cleared first, so that it cannot affect the size computed from the
    // enlarged list.
    dialog.SetMinSize(wxDefaultSize);
    dialog.GetSizer()->SetSizeHints(&dialog);
    dialog.Fit();
  }
  if (parent)
    dialog.CentreOnParent(wxBOTH);
  else
    dialog.CentreOnScreen(wxBOTH);
}

int choose_one(wxWindow* parent, const wxString& message, const wxString& caption, const wxArrayString& choices,
               int preset) {
  wxSingleChoiceDialog dialog(parent, message, caption, choices);
  if (preset >= 0 && preset < static_cast<int>(choices.size())) dialog.SetSelection(preset);
  fit_choice_dialog(dialog);
  const int answer = show_modal(dialog);
  if (answer != wxID_OK && answer != 5100) return -1;
  return dialog.GetSelection();
}
