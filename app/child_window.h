// The base of every document window: a top-level frame of its own (there is
// no MDI) that is listed in the main frame's window list while it lives,
// with a two-field status bar, a minimal menu, print commands that have
// the main frame print this window, and a close decision of its own (QueryClose).
#pragma once

#include <wx/frame.h>
#include <wx/menu.h>

#include <cstdint>
#include <vector>

class CTovChild : public wxFrame {
 public:
  // The window kinds.
  enum : int16_t { kSignal = 0, kText = 1, kGrid = 4, kMenuEditor = 5, kFunctionList = 7 };
  // Menu commands of child windows.
  enum : int {
    kLoadText = 155,
    kSaveText = 156,
    kPageSetup = 158,
    kPrintPreview = 159,
    kPrint = 160,
    kCloseWindow = 161,
    kCut = 162,
    kCopy = 163,
    kPaste = 164,
    kCompileMacro = 165,
    kAbout = 170,
    kClear = 172,
  };

  CTovChild(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size, long style,
            int16_t kind);
  ~CTovChild() override;

  int16_t Kind() const { return kind_; }
  void SetKind(int16_t kind) { kind_ = kind; }
  // File > "&Close window".
  virtual void CreateMenus();
  // Draws the window's contents for printing (the default draws nothing).
  virtual void DrawOnDC(wxDC& dc);
  virtual int Cut() { return 0; }
  virtual void Copy() {}
  virtual void Paste() {}
  // Whether the window may be destroyed.
  virtual bool QueryClose() { return true; }

  // The open child windows in creation order, and the active one.
  static const std::vector<CTovChild*>& Windows();
  static CTovChild* Active();
  static void SetActive(CTovChild* child);
  // Set while the application closes: every close then destroys.
  static void SetApplicationClosing(bool closing);
  static bool ApplicationClosing();

 protected:
  void OnCloseWindow(wxCloseEvent& event);
  // The File menu's tail every document window has (page setup, preview,
  // print, separator, close) and the Edit menu (cut, copy, paste).
  static void AppendPrintItems(wxMenu* file);
  static wxMenu* NewEditMenu();

 private:
  void OnActivate(wxActivateEvent& event);
  void OnPrintCommand(wxCommandEvent& event);
  int16_t kind_;
};
