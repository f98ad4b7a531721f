#include "draw/image_dc.h"

#include <wx/brush.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>
#include <wx/graphics.h>

void draw_init_headless() {
  if (!wxThePenList || !wxTheBrushList || !wxTheFontList) wxInitializeStockLists();
}

CTovImageDC::CTovImageDC(wxImage& image) {
  wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
  wxGraphicsContext* gc = renderer ? renderer->CreateContextFromImage(image) : nullptr;
  if (!gc) return;
  gc->SetAntialiasMode(wxANTIALIAS_NONE);
  // One-pixel lines at whole coordinates cover the pixels of those
  // coordinates (as on a window), not the row above or the column left.
  gc->EnableOffset(true);
  dc_ = std::make_unique<wxGCDC>(gc);
}

CTovImageDC::~CTovImageDC() = default;
