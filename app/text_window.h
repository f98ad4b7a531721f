// The text window: a child window around an editor control with menus to
// clear, load, save, print and compile its text. The same class serves the
// Error, Message and Report windows of the main frame (roles 1, 2, 3), which
// only hide when closed, and the function listing.
#pragma once

#include <string>

#include "app/child_window.h"
#include "app/edit_text.h"

class CTovTextChild : public CTovChild {
 public:
  enum : int16_t { kPlain = 0, kError = 1, kMessage = 2, kReport = 3 };

  CTovTextChild(wxWindow* parent, const wxString& title, int16_t role);

  CTovEditText* Text() const { return editor_; }
  int16_t Role() const { return role_; }
  int Number() const { return role_; }
  // Appends to the text (the message windows' texts from the core).
  void Append(const std::string& text);

  int Cut() override;
  void Copy() override;
  void Paste() override;
  bool QueryClose() override;
  void DrawOnDC(wxDC& dc) override;
  void CreateTextMenus(int16_t role);

  // Load and save without a file selector: false, with the reason in the
  // Error window, when the file cannot be read or written; the window keeps
  // its text. Saving writes beside the file and replaces it only when the
  // whole text was written.
  bool LoadText(const std::string& path);
  bool SaveText(const std::string& path);
  // The "Save the changed text ?" question; replaceable for tests
  // (true = OK).
  using Question = bool (*)(wxWindow* parent);
  static void SetCloseQuestion(Question question);

 private:
  void OnLoadText(wxCommandEvent& event);
  void OnSaveText(wxCommandEvent& event);
  void OnCompileMacro(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  // The remembered directory of texts.
  std::string TextDir() const;
  void RememberTextDir(const std::string& path);

  CTovEditText* editor_;
  int16_t role_;
};
