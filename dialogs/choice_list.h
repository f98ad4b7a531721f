// A question "one of these": the toolkit's single-choice dialog, laid out so
// that its list shows every entry without scrolling (as many as fit on the
// screen), centred on its parent and run through the modal hooks.
#pragma once

#include <wx/arrstr.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>

// The list box of a single-choice dialog (null when it has none).
wxListBox* choice_list_of(wxDialog& dialog);

// Makes the dialog's list tall enough for all its entries, fits the dialog
// to its sizer and centres it on its parent (on the screen without one).
void fit_choice_dialog(wxSingleChoiceDialog& dialog);

// Asks for one of choices, preset selected: the index chosen, or -1 when
// the user cancelled.
int choose_one(wxWindow* parent, const wxString& message, const wxString& caption, const wxArrayString& choices,
               int preset = 0);
