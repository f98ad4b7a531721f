#include "app/help_controller.h"

#include <wx/fileconf.h>
#include <wx/filename.h>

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
  if (!has_book_) {
    DisplayContents();
    return;
  }
  if (!Display("Halvarind help page")) DisplayContents();
}
