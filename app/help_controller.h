// CTovHelpController: the program's manual in the toolkit's HTML help
// window. The help window keeps its position, size and options in a
// configuration file of its own ("hvmanual" in the user's home directory).
//
// The book path is a setting: $HALVARIND_HELP_BOOK when set, else the
// installed manual, else (a run from the build tree) the book the build wrote. A book that cannot be added is reported once, through
// the report function the owner passes (the frame writes it to the Error
// window, so no start-up and no test run waits for a box); the controller
// stays usable and later opens the help window without the book.
#pragma once

#include <wx/html/helpctrl.h>

#include <functional>
#include <memory>
#include <string>

class wxFileConfig;

// Where the installed manual's project file lives.
std::string installed_help_book();
// The book of the build this program comes from; empty when it has none.
std::string built_help_book();
// The configured book: $HALVARIND_HELP_BOOK, else the installed book when it
// exists, else the built book when that exists, else the installed path.
std::string help_book_path();

class CTovHelpController : public wxHtmlHelpController {
 public:
  using Report = std::function<void(const std::string& text)>;
  CTovHelpController(const std::string& book, const Report& report);
  ~CTovHelpController() override;

  // Opens the help window (made when needed) at "Halvarind help page".
  void ShowManual();
  bool HasBook() const { return has_book_; }
  // The page shown in place of a missing book: where it was looked for.
  wxString MissingBookPage() const;
  const std::string& Book() const { return book_; }

 private:
  std::unique_ptr<wxFileConfig> config_;
  std::string book_;
  bool has_book_ = false;
};
