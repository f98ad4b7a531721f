// CTovSignalChild: the signal window, a document window that shows signals
// of the signal bar on one drawing canvas. It takes a chain only when its
// acceptance rule holds (app/signal_acceptance.h); a refusal goes to the
// Error window through the frame services.
#pragma once

#include <cstdint>

#include "app/child_window.h"
#include "app/signal_acceptance.h"

class CTovCanvasWindow;
class CTovCanvDraw;
class CTovFrameServices;
class CTovSignal;

class CTovSignalChild : public CTovChild {
 public:
  // Mode menu commands.
  enum : int { kModeAnnotation = 166, kModePositioning = 167, kModeZoom = 168, kChildSettings = 169 };

  CTovSignalChild(wxWindow* parent, const wxString& title, CTovFrameServices& services);

  CTovCanvDraw& Canvas();
  CTovCanvasWindow* CanvasWindow() const { return canvasWindow_; }
  int16_t WindowType() const { return windowType_; }

  // The chain becomes the content (true), or is refused with the canvas unchanged.
  bool AddSignals(CTovSignal* chain);
  // Removes a signal; true when the canvas is left empty.
  bool RemoveSignal(int32_t serial);
  void DrawOnDC(wxDC& dc) override;

 private:
  void CreateMenus() override;
  void OnMode(wxCommandEvent& event);
  // Options > Child settings: the canvas style dialog; OK redraws the canvas.
  void OnChildSettings(wxCommandEvent& event);

  CTovFrameServices& services_;
  CTovCanvasWindow* canvasWindow_ = nullptr;
  int16_t windowType_ = kSignalWindowType;
};
