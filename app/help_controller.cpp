#include "app/help_controller.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

#include <cstdlib>

#ifndef HALVARIND_HELP_DIR
#define HALVARIND_HELP_DIR "/usr/share/doc/packages/halvarind/HTML"
#endif

std::string installed_help_book() { return std::string(HALVARIND_HELP_DIR) + "/hv_manual.hhp"; }

std::string built_help_book() {
#ifdef HALVARIND_BUILD_HELP_BOOK
  return HALVARIND_BUILD_HELP_BOOK;
#else
  return {};
#endif
}

std::string help_book_path() {
  const char* configured = std::getenv("HALVARIND_HELP_BOOK");
  if (configured && *configured) return configured;
  const std::string installed = installed_help_book(), built = built_help_book();
  if (!wxFileName::FileExists(wxString::FromUTF8(installed)) && !built.empty() &&
      wxFileName::FileExists(wxString::FromUTF8(built)))
    return built;
  return installed;
}

CTovHelpController::CTovHelpController(const std::string& book, const Report& report)
    : wxHtmlHelpController(wxHF_TOOLBAR | wxHF_CONTENTS | wxHF_INDEX | wxHF_SEARCH | wxHF_BOOKMARKS | wxHF_PRINT),
      book_(book) {
  config_ = std::make_unique<wxFileConfig>("hvmanual", wxEmptyString, wxEmptyString, wxEmptyString,
                                           wxCONFIG_USE_LOCAL_FILE);
  config_->SetUmask(0077);  // the user's file only
  UseConfig(config_.get(), wxEmptyString);
  const wxFileName file(wxString::FromUTF8(book));
  // AddBook of a missing file would put up the toolkit's own error box.
  has_book_ = file.FileExists() && AddBook(file, false);
  if (!has_book_ && report) report("Failed adding book helpfiles : " + book);
}

CTovHelpController::~CTovHelpController() {
  // The help window's settings are written while the configuration still
  // lives; the base destructor then finds no configuration to write to.
  if (config_) {
    WriteCustomization(config_.get(), wxEmptyString);
    m_Config = nullptr;
  }
}

void CTovHelpController::ShowManual() {
  // A book installed since the start is taken now.
  if (!has_book_) {
    const wxFileName file(wxString::FromUTF8(book_));
    has_book_ = file.FileExists() && AddBook(file, false);
  }
  if (has_book_) {
    if (!Display("Halvarind help page")) DisplayContents();
    return;
  }
  // Without a book the window would open empty: it says where the manual
  // was looked for and how to name another place.
  DisplayContents();
  wxHtmlHelpWindow* window = GetFrame() ? GetFrame()->GetHelpWindow() : GetHelpWindow();
  if (window)
    if (wxHtmlWindow* page = window->GetHtmlWindow()) page->SetPage(MissingBookPage());
}

wxString CTovHelpController::MissingBookPage() const {
  return "<html><head><title>Halvarind manual not found</title></head><body>"
         "<h3>The Halvarind manual was not found.</h3>"
         "<p>It was looked for in:</p><p><tt>" +
         wxString::FromUTF8(book_) +
         "</tt></p><p>Install the manual there, or set the environment variable "
         "<tt>HALVARIND_HELP_BOOK</tt> to the manual's <tt>.hhp</tt> file and start Halvarind again.</p>"
         "</body></html>";
}
