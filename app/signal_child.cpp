#include "app/signal_child.h"

#include <wx/menu.h>
#include <wx/sizer.h>

#include <memory>

#include "dialogs/canvas_style_dialog.h"
#include "dialogs/dialog_common.h"
#include "dialogs/modal_hooks.h"
#include "draw/canvas_window.h"
#include "signal/frame_services.h"
#include "signal/listed_signal.h"

namespace {

// Canvas modes of the Mode menu items, in item order.
constexpr int16_t kCanvasModes[3] = {6518, 6519, 6520};

}  // namespace

CTovSignalChild::CTovSignalChild(wxWindow* parent, const wxString& title, CTovFrameServices& services)
    : CTovChild(parent, title, wxPoint(0, 0), wxSize(600, 450), wxDEFAULT_FRAME_STYLE, kSignal),
      services_(services) {
  SetCursor(wxCursor(wxCURSOR_PENCIL));
  CreateMenus();
  const wxSize client = GetClientSize();
  auto canvas = std::make_unique<CTovCanvDraw>(std::max(client.x, 11), std::max(client.y, 11), false);
  canvas->Style().windowKind = windowType_;
  canvasWindow_ = new CTovCanvasWindow(this, std::move(canvas), wxPoint(0, 0));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(canvasWindow_, 1, wxEXPAND);
  SetSizer(sizer);
  Bind(wxEVT_MENU, &CTovSignalChild::OnMode, this, kModeAnnotation, kModeZoom);
  Bind(wxEVT_MENU, &CTovSignalChild::OnChildSettings, this, kChildSettings);
}

CTovCanvDraw& CTovSignalChild::Canvas() { return canvasWindow_->Canvas(); }

void CTovSignalChild::CreateMenus() {
  CTovChild::CreateMenus();
  // The frame prints this window's canvas.
  wxMenu* file = GetMenuBar()->GetMenu(0);
  file->Insert(0, kPageSetup, "Page set&up");
  file->Insert(1, kPrintPreview, "Print &preview");
  file->Insert(2, kPrint, "&Print");
  file->InsertSeparator(3);
  auto* mode = new wxMenu;
  mode->AppendCheckItem(kModeAnnotation, "&Annotation");
  mode->AppendCheckItem(kModePositioning, "&Positioning");
  mode->AppendCheckItem(kModeZoom, "&Zoom");
  mode->Check(kModeZoom, true);
  GetMenuBar()->Append(mode, "&Mode");
  auto* options = new wxMenu;
  options->Append(kChildSettings, "&Child settings...");
  GetMenuBar()->Append(options, "&Options");
}

void CTovSignalChild::OnMode(wxCommandEvent& event) {
  const int id = event.GetId();
  for (int item = kModeAnnotation; item <= kModeZoom; ++item) GetMenuBar()->Check(item, item == id);
  Canvas().SetMode(kCanvasModes[id - kModeAnnotation]);
}

bool CTovSignalChild::AddSignals(CTovSignal* chain) {
  if (!chain) return false;
  const std::string refusal = signal_window_refusal(windowType_, chain, true, 0);
  if (!refusal.empty()) {
    services_.WriteError(refusal, 0);
    return false;
  }
  if (!Canvas().SetSignal(chain)) return false;
  Canvas().Style().windowKind = windowType_;
  Canvas().RefreshCanvas();
  return true;
}

bool CTovSignalChild::RemoveSignal(int32_t serial) { return Canvas().RemoveSignal(serial) != 0; }

void CTovSignalChild::DrawOnDC(wxDC& dc) { Canvas().Draw(dc, false); }

void CTovSignalChild::OnChildSettings(wxCommandEvent&) {
  CTovCanvasStyleDialog dialog(this, Canvas().Style());
  if (show_modal(dialog) != kDialogOk) return;
  Canvas().RefreshCanvas();
  canvasWindow_->Refresh();
}
