/*
 * Puts a drawing canvas in a signal window and, for 3D plots, a tool bar whose clicks change the
 * view of the first signal and then redraw it.
 */
#include "app/signal_child.h"

#include <wx/toolbar.h>

#include <memory>

#include "app/tool_pictures.h"
#include "app/view3d_tools.h"
#include "draw/canvas_window.h"

namespace {

struct Tool3D {
  int id;
  const char* help;
};
constexpr Tool3D kTools3D[] = {{kRotXPlus, "rot X +"},    {kRotXMinus, "rot X -"}, {kRotYPlus, "rot Y +"},
                               {kRotYMinus, "rot Y -"},   {kZoomOut3D, "Zoom out"}, {kZoomIn3D, "Zoom in"},
                               {kStartView3D, "Start view"}};

}  // namespace

CTovSignalChild::CTovSignalChild(wxWindow* parent, const wxString& title, CTovAppCore& core, bool with3D)
    : CTovSigChild(parent, title, core, kSignalWindowType) {
  // The tool bar comes first because it takes space from the client area measured next for the
  // canvas.
  if (with3D) AddToolBar3D();
  const wxSize client = GetClientSize();
  SetCanvas(std::make_unique<CTovCanvDraw>(client.x, client.y, false), wxPoint(0, 0), client);
  LayoutCanvas();
}

void CTovSignalChild::AddToolBar3D() {
  has3DPanel_ = true;
  wxToolBar* tools = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, wxID_ANY, "view3d_tools");
  tools->SetToolBitmapSize(wxSize(22, 22));
  for (const Tool3D& t : kTools3D) tools->AddTool(t.id, t.help, tool_picture(t.id), t.help);
  tools->Realize();
  // One binding covers the id range, so the ids in kTools3D must lie between kRotXPlus and
  // kStartView3D.
  Bind(wxEVT_TOOL, &CTovSignalChild::OnView3DTool, this, kRotXPlus, kStartView3D);
}

void CTovSignalChild::AddView3DTools() {
  if (has3DPanel_) return;
  AddToolBar3D();
  // The new tool bar has shrunk the client area, so the canvas is fitted again.
  LayoutCanvas();
}

void CTovSignalChild::OnView3DTool(wxCommandEvent& event) {
  CTovCanvStyle& style = Canvas().Style();
  // Without a signal there is no first block whose view could be changed.
  if (style.signalCount < 1) return;
  if (!apply_view3d_tool(event.GetId(), style.blocks[0].style.view3D)) return;
  Canvas().Redraw();
  CanvasWindow()->Refresh();
}
