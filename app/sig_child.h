// CTovSigChild: the base of the four signal windows. It holds one drawing
// canvas (shown by a CTovCanvasWindow), builds the menus every signal
// window has (File: Save window, Export window, printing, Close; Edit;
// Mode; Options: Child settings; Help: About), keeps the canvas sized to the
// window, takes signals dropped from the icon bar, and writes and reads the
// window's part of a window file. The subclasses choose the canvas and the
// acceptance rule (app/signal_acceptance.h) by their window type.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/child_window.h"
#include "app/signal_acceptance.h"
#include "app/signal_drag.h"

// Why Save window writes no file for a scroll window.
inline constexpr const char* kScrollNotSaved =
    "A scroll window can't be saved: window files keep signal, multiple signals and tag windows.";

class CTovCanvasWindow;
class CTovCanvDraw;
class CTovAppCore;
class CTovSignal;

class CTovSigChild : public CTovChild, public CTovSignalDropSink {
 public:
  // Menu commands of every signal window (with those of CTovChild).
  enum : int {
    kSaveWindow = 156,
    kModeAnnotation = 166,
    kModePositioning = 167,
    kModeZoom = 168,
    kChildSettings = 169,
    kExportWindow = 173,
  };

  ~CTovSigChild() override;

  CTovCanvDraw& Canvas();
  CTovCanvasWindow* CanvasWindow() const { return canvasWindow_; }
  int16_t WindowType() const { return windowType_; }
  bool Has3DPanel() const { return has3DPanel_; }

  // The chain becomes the content (true), or is refused (its text in the
  // Error window) with the canvas unchanged.
  bool AddSignals(CTovSignal* chain);
  // The chain is added to the content: false when refused.
  bool InsertSignals(CTovSignal* chain);
  // Removes a signal; true when the canvas is left empty.
  bool RemoveSignal(int32_t serial);
  // The acceptance rule of the window type; a refusal is written to the
  // Error window.
  virtual bool CheckSignals(CTovSignal* chain, bool replacing);
  // A new window's size for its content: windows that give each signal (or
  // channel) an area of its own grow until every area has a readable height.
  virtual void FitDefaultSize() {}

  void DrawOnDC(wxDC& dc) override;
  int Cut() override;
  void Copy() override;
  void Paste() override;

  // The window file: banner, "[Signal-window]", type, geometry and the
  // canvas's window text. By title (the windows saved at exit) the signals
  // are named by their titles; else each is saved beside the file. false,
  // with the reason, when nothing usable was written.
  virtual bool WriteWindowInfo(std::ostream& out, const std::string& file, bool byTitle, std::string* error);
  // The canvas's window text after the geometry line; true when the canvas
  // content was restored.
  virtual bool ReadWindowInfo(std::istream& in, const std::string& file, std::string* error);
  // File > Save window and Export window, for a chosen path.
  void SaveWindowAs(const std::string& path);
  void ExportWindowAs(const std::string& path);

  // --- CTovSignalDropSink: a signal icon dropped on the window ------------
  bool DropSignal(int32_t serial, bool add) override;

 protected:
  CTovSigChild(wxWindow* parent, const wxString& title, CTovAppCore& core, int16_t type);
  // The subclass hands over its canvas, placed at pos with the client size
  // less what the window shows besides it.
  void SetCanvas(std::unique_ptr<CTovCanvDraw> canvas, const wxPoint& pos, const wxSize& size);
  // Places the canvas (and what else the window shows) in the client area.
  virtual void LayoutCanvas();
  // Makes the client area tall enough for rows of areas of row_height
  // pixels and a margin below the canvas (within the screen); never smaller.
  void FitAreaRows(int rows, int row_height, int below);
  CTovAppCore& Core() { return core_; }

  bool has3DPanel_ = false;

 private:
  void CreateMenus() override;
  void SetModeChecks();
  void OnMode(wxCommandEvent& event);
  void OnChildSettings(wxCommandEvent& event);
  void OnSaveWindow(wxCommandEvent& event);
  void OnExportWindow(wxCommandEvent& event);
  void OnEditCommand(wxCommandEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnActivateCanvas(wxActivateEvent& event);

  CTovAppCore& core_;
  CTovCanvasWindow* canvasWindow_ = nullptr;
  bool modeGuard_ = false;
  int16_t windowType_;
};
