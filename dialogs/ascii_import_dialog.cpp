/*
 * Shows the import settings for a text file beside a preview of its first lines and writes them
 * back on OK. The control names are the link between the methods: the constructor assigns them,
 * and ShowPreview, Load and Store find the controls by them, with no member pointers kept.
 * show_ascii_import_dialog runs the sequence of construct, preview, load, show and store. The
 * settings belong to the caller and are written in Store, so a cancelled dialog leaves them as
 * they were.
 */
#include "dialogs/ascii_import_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "dialogs/dialog_common.h"
#include "dialogs/modal_hooks.h"

namespace {

// Searches below the given dialog only, so equal names in other windows do not interfere. The cast
// is unchecked: T and the name must agree with what the constructor created, and a renamed control
// has to be renamed in Load and Store too.
template <class T>
T* Find(const wxWindow* dialog, const char* name) {
  return static_cast<T*>(wxWindow::FindWindowByName(name, dialog));
}

// Invalid UTF-8 converts to an empty string. When the input was not empty, the bytes are then
// taken one by one as 8-bit characters, so text in an older encoding still shows.
wxString FromBytes(const std::string& s) {
  wxString w = wxString::FromUTF8(s);
  return w.empty() && !s.empty() ? wxString::From8BitData(s.data(), s.size()) : w;
}

}  // namespace

CTovAsciiImportDialog::CTovAsciiImportDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "ASCII import filter", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "d_impasc") {
  auto check = [this](const char* label, const char* name) {
    return new wxCheckBox(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
  };
  auto* separators = new wxStaticBoxSizer(wxHORIZONTAL, this, "Separation characters");
  // Each pair is the visible label and the name used for the lookup; changing a label is harmless
  // to Load and Store, changing a name is not.
  for (auto [label, name] : {std::pair{"Tab", "chiTab"}, {"Space", "chiSpace"}, {"Comma ", "chiComma"},
                             {"Semicolon", "chiSemicolon"}, {"Other :", "chiOther"}})
    separators->Add(check(label, name), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
  auto* other = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(40, -1), 0, wxDefaultValidator,
                               "textiOther");
  separators->Add(other, 0, wxALIGN_CENTER_VERTICAL);

  auto* grid = new wxFlexGridSizer(2, 8, 12);
  grid->AddGrowableCol(1);
  // The order matters: Load and Store translate between these positions and the decimal setting.
  const wxString decimals[] = {"Point", "Comma"};
  grid->Add(new wxStaticText(this, wxID_ANY, "Decimal character"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, decimals, 0, wxDefaultValidator,
                         "chiTrComma"));
  grid->Add(check("Select one column :", "chiColumn"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxTextCtrl(this, wxID_ANY, "1", wxDefaultPosition, wxSize(80, -1), 0, wxDefaultValidator,
                           "textiColumn"));
  // The position in this list is stored directly as signal_type, so entries cannot be reordered
  // without changing the stored meaning.
  const wxString types[] = {"Channel", "IBI", "XY(Z) data", "Grid"};
  grid->Add(new wxStaticText(this, wxID_ANY, "Signal type :"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 4, types, 0, wxDefaultValidator,
                         "choiceStype"));

  auto* preview = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(520, 220),
                                 wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL, wxDefaultValidator,
                                 "textiprev");
  // A fixed-width font keeps number columns aligned, and wxTE_DONTWRAP above keeps each file line
  // on one row.
  preview->SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE)));

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(this, 5100, "OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ok");
  buttons->Add(ok, 0, wxRIGHT, 10);
  buttons->Add(new wxButton(this, 5101, "Cancel", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "cancel"));
  ok->SetDefault();
  SetAffirmativeId(5100);
  // Escape counts as Cancel.
  SetEscapeId(5101);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(separators, 0, wxEXPAND | wxALL, 10);
  top->Add(check("Create only one channel", "chiDimOne"), 0, wxLEFT | wxRIGHT, 10);
  top->Add(grid, 0, wxEXPAND | wxALL, 10);
  top->Add(new wxStaticText(this, wxID_ANY, "Text preview"), 0, wxLEFT | wxRIGHT, 10);
  // The only row with a stretch factor, so the preview takes the extra height when the dialog is
  // enlarged.
  top->Add(preview, 1, wxEXPAND | wxALL, 10);
  top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(top);
  Bind(wxEVT_BUTTON, &CTovAsciiImportDialog::OnButton, this, 5100);
  Bind(wxEVT_BUTTON, &CTovAsciiImportDialog::OnButton, this, 5101);
  centre_dialog(this);
}

// The button's own id becomes the dialog result, which is how the caller tells 5100 from 5101.
void CTovAsciiImportDialog::OnButton(wxCommandEvent& event) { end_dialog(*this, event.GetId()); }

void CTovAsciiImportDialog::ShowPreview(const std::string& file) {
  wxString text;
  // Binary mode leaves line ends as they are in the file; the "\r" of a "\r\n" pair is removed
  // below.
  std::ifstream in(file, std::ios::binary);
  std::string line;
  // The count is tested before getline, so no line beyond the limit is read. A file that did not
  // open fails the first test and leaves the preview empty.
  for (int n = 0; in && n < kPreviewLines && std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Cuts by bytes, as the line is not converted yet.
    if (line.size() > static_cast<size_t>(kPreviewLineLength)) line.resize(kPreviewLineLength);
    text << FromBytes(line) << "\n";
  }
  // ChangeValue, unlike SetValue, sends no text-changed event.
  Find<wxTextCtrl>(this, "textiprev")->ChangeValue(text);
}

void CTovAsciiImportDialog::Load(const CTovAsciiImport& s) {
  Find<wxCheckBox>(this, "chiTab")->SetValue(s.tab);
  Find<wxCheckBox>(this, "chiSpace")->SetValue(s.space);
  Find<wxCheckBox>(this, "chiComma")->SetValue(s.comma);
  Find<wxCheckBox>(this, "chiSemicolon")->SetValue(s.semicolon);
  Find<wxCheckBox>(this, "chiOther")->SetValue(s.other);
  Find<wxCheckBox>(this, "chiDimOne")->SetValue(s.one_channel);
  Find<wxCheckBox>(this, "chiColumn")->SetValue(s.select_column);
  // The setting and the list run in opposite directions: any nonzero decimal selects "Point" at
  // position 0, and zero selects "Comma" at position 1.
  Find<wxChoice>(this, "chiTrComma")->SetSelection(s.decimal != 0 ? 0 : 1);
  // A blank is the Space box's separator: the field shows only another character.
  const bool shown = s.other_char != 0 && s.other_char != ' ';
  Find<wxTextCtrl>(this, "textiOther")->ChangeValue(shown ? FromBytes(std::string(1, s.other_char)) : wxString());
  Find<wxTextCtrl>(this, "textiColumn")->ChangeValue(wxString::Format("%d", s.column));
  // An unknown type shows as the first entry.
  Find<wxChoice>(this, "choiceStype")->SetSelection(s.signal_type >= 0 && s.signal_type <= 3 ? s.signal_type : 0);
}

void CTovAsciiImportDialog::Store(CTovAsciiImport* s) const {
  s->tab = Find<wxCheckBox>(this, "chiTab")->GetValue();
  s->space = Find<wxCheckBox>(this, "chiSpace")->GetValue();
  s->comma = Find<wxCheckBox>(this, "chiComma")->GetValue();
  s->semicolon = Find<wxCheckBox>(this, "chiSemicolon")->GetValue();
  s->other = Find<wxCheckBox>(this, "chiOther")->GetValue();
  s->one_channel = Find<wxCheckBox>(this, "chiDimOne")->GetValue();
  s->select_column = Find<wxCheckBox>(this, "chiColumn")->GetValue();
  s->decimal = Find<wxChoice>(this, "chiTrComma")->GetSelection() == 0 ? 1 : 0;
  // A blank that Load left out of the field comes back as 0 here unless the user types a
  // character.
  const std::string other = Find<wxTextCtrl>(this, "textiOther")->GetValue().utf8_string();
  // The reader compares single bytes: a character beyond ASCII cannot separate.
  s->other_char = !other.empty() && static_cast<unsigned char>(other[0]) < 128 ? other[0] : 0;
  const std::string column = Find<wxTextCtrl>(this, "textiColumn")->GetValue().utf8_string();
  char* end = nullptr;
  // strtol sets errno on a range error but does not clear it, so an old value has to be removed
  // first.
  errno = 0;
  const long v = std::strtol(column.c_str(), &end, 10);
  // When no number is found, end stays at the start of the text and the previous column is kept.
  // "3x" gives 3, and 5000000000 is capped at INT32_MAX.
  if (end != column.c_str()) s->column = errno == ERANGE || v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
  // Applies to a kept column as well, so the result is at least 1 in either case.
  if (s->column < 2) s->column = 1;
  const int type = Find<wxChoice>(this, "choiceStype")->GetSelection();
  // Covers an empty selection too, which wxChoice reports as -1.
  s->signal_type = type >= 0 && type <= 3 ? type : 0;
}

bool show_ascii_import_dialog(wxWindow* parent, const std::string& file, CTovAsciiImport* settings) {
  CTovAsciiImportDialog dialog(parent);
  if (!file.empty()) dialog.ShowPreview(file);
  dialog.Load(*settings);
  // Any result but OK returns before Store.
  if (show_modal(dialog) != 5100) return false;
  dialog.Store(settings);
  return true;
}
