/*
 * Draws one signal with its axes into an image off screen and shows the result in a small panel.
 * The panel keeps a finished bitmap and painting merely copies it, so the drawing code runs only
 * at construction and when the x window changes. Every picture starts from a fresh style, and no
 * zoom carries over from the one before.
 */
#include "dialogs/signal_preview.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>

#include "draw/axis_draw_1d.h"
#include "draw/canv_style.h"
#include "draw/image_dc.h"
#include "draw/signal_draw_1d.h"
#include "signal/listed_signal.h"

namespace {
constexpr int kRightMargin = 14;
}  // namespace

wxImage draw_signal_image(const CTovSignal& signal, int width, int height, double xFrom, double xTo) {
  wxImage image(width, height);
  image.Clear(255);
  {
    // The inner block closes the drawing context before the image is returned; if the context
    // cannot be set up, the caller gets a plain white image.
    CTovImageDC idc(image);
    if (!idc.IsOk()) return image;
    CTovCanvStyle style;
    style.signalCount = 1;
    CTovSigBlock& b = style.blocks[0];
    // The drawers only read the signal; the block's pointer is not const.
    b.signal = b.listed = const_cast<CTovSignal*>(&signal);
    b.SetDefaults(0, true);
    style.InitOffsets(0);
    style.InitSampling(0);
    style.CalcExtent(0);
    style.ResetZoom(0);
    // Both ends must be finite; if either is not, the range from the steps above stays. It has to
    // be set before CalcWorld.
    if (std::isfinite(xFrom) && std::isfinite(xTo)) {
      b.style.from.x = xFrom;
      b.style.to.x = xTo;
    }
    style.CalcWorld(0);
    CTovAxisDraw1D axis;
    // Room on the right for the half of the last x label that lies beyond the plot.
    axis.SetAxisRect(CTovRect{0, 0, static_cast<double>(width - kRightMargin), static_cast<double>(height)});
    // Keep this order: layout, then scale, then drawing, with all of them sharing the one style
    // object. At width 300 the axis rectangle ends at 286.
    axis.CalcLayout(idc.dc(), style);
    style.CalcScale();
    axis.Draw(idc.dc(), style);
    CTovSignalDraw1D draw;
    draw.DrawClipped(idc.dc(), style, 0);
  }
  return image;
}

wxBitmap draw_signal_preview(const CTovSignal& signal, int width, int height, double xFrom, double xTo) {
  return wxBitmap(draw_signal_image(signal, width, height, xFrom, xTo));
}

CTovSignalPreview::CTovSignalPreview(wxWindow* parent, const CTovSignal& signal, const wxSize& size,
                                     const wxString& name)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, wxBORDER_NONE, name), signal_(signal) {
  SetMinSize(size);
  // wxAutoBufferedPaintDC requires this style; OnPaint then has to cover the whole background
  // itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  picture_ = draw_signal_preview(signal_, size.x, size.y);
  Bind(wxEVT_PAINT, &CTovSignalPreview::OnPaint, this);
}

void CTovSignalPreview::SetWindowX(double xFrom, double xTo) {
  // The minimum size is the one given at construction, so the picture keeps its size even if a
  // sizer stretches the panel.
  const wxSize size = GetMinSize();
  picture_ = draw_signal_preview(signal_, size.x, size.y, xFrom, xTo);
  Refresh();
  // Repaints at once instead of waiting for the event loop, so the view follows a series of quick
  // calls.
  Update();
}

void CTovSignalPreview::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(*wxWHITE_BRUSH);
  // Whitens whatever part of the panel the bitmap does not cover.
  dc.Clear();
  dc.DrawBitmap(picture_, 0, 0);
}
