/*
 * Prints a canvas on one page or a text over several, through the toolkit's printout callbacks.
 * WhatToPrint() decides afresh at each callback, so a window closed meanwhile is noticed.
 * OnPreparePrinting() measures a text into lines_ and pageStarts_, and OnPrintPage() does so
 * itself if no context was available earlier. Measuring and drawing must use the same font and
 * scale, or the wrapped lines would not fit the page.
 */
#include "app/printout.h"

#include <wx/dc.h>
#include <wx/dcps.h>
#include <wx/paper.h>

#include <algorithm>
#include <cmath>

#include "app/signal_child.h"
#include "app/text_window.h"
#include "draw/canv_draw.h"
#include "draw/print_scale.h"
#include "draw/text_pages.h"

namespace {

// Pages offered before a text has been measured.
constexpr int kUnknownLastPage = 9999;
// Where printed text lines start on the page, in screen pixels.
constexpr int kTextLeft = 30, kTextTop = 20;

// The scale and font must be set before anything is measured, since text extents come back in
// scaled units.
void prepare_text_dc(wxDC& dc, const wxFont& font, double scale) {
  dc.SetUserScale(scale, scale);
  dc.SetFont(font.IsOk() ? font : *wxNORMAL_FONT);
  dc.SetTextForeground(*wxBLACK);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

// The PostScript context turns a landscape page by "90 rotate" alone, which
// turns the drawing off the paper (its y runs over the paper's width, 0 at
// the bottom): moving the turned page back by that width puts it on the
// paper. Other contexts are left alone.
void place_landscape_page(wxDC& dc) {
  auto* ps = dynamic_cast<wxPostScriptDCImpl*>(dc.GetImpl());
  if (!ps || ps->GetPrintData().GetOrientation() != wxLANDSCAPE) return;
  const wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(ps->GetPrintData().GetPaperId());
  // An unknown paper is treated as A4. Its width of 210 mm is about 595 points, which gives "0
  // -595 translate".
  if (!paper) paper = wxThePrintPaperDatabase->FindPaperType(wxPAPER_A4);
  if (!paper) return;
  ps->PsPrint(wxString::Format("0 %d translate\n", -paper->GetSizeDeviceUnits().x));
}

}  // namespace

// hasWindow keeps the fact that a window was given, because the weak reference becomes null when
// it closes. Without it a closed window would look like none, and the drawing area would be
// printed instead.
CTovPrintout::CTovPrintout(const wxString& title, CTovChild* window, CTovPrintOptions options)
    : wxPrintout(title), hasWindow(window != nullptr), window_(window), options_(std::move(options)) {}

// canvas must not be null, and is set to a usable canvas when kCanvas is returned. A null text
// skips fetching the contents when just the kind matters. A window whose class does not match its
// kind is refused.
CTovPrintout::Content CTovPrintout::WhatToPrint(CTovCanvZoom** canvas, wxString* text) const {
  if (!hasWindow) {
    *canvas = options_.area_canvas ? options_.area_canvas() : nullptr;
    return *canvas ? Content::kCanvas : Content::kNothing;
  }
  CTovChild* window = window_.get();
  if (!window) return Content::kNothing;
  switch (window->Kind()) {
    case CTovChild::kText:
    case CTovChild::kFunctionList:
      if (auto* t = dynamic_cast<CTovTextChild*>(window)) {
        if (text) *text = t->Text()->GetValue();
        return Content::kText;
      }
      break;
    case CTovChild::kSignal:
      if (auto* s = dynamic_cast<CTovSignalChild*>(window)) {
        *canvas = &s->Canvas();
        return Content::kCanvas;
      }
      break;
    default:
      break;
  }
  return Content::kRefused;
}

void CTovPrintout::OnPreparePrinting() {
  // Clears the earlier layout, so a printout used again measures the current text.
  laidOut = false;
  pageCount = 1;
  if (wxDC* dc = GetDC()) {
    CTovCanvZoom* canvas = nullptr;
    wxString text;
    if (WhatToPrint(&canvas, &text) == Content::kText) LayOutText(*dc, text);
  }
}

void CTovPrintout::GetPageInfo(int* min_page, int* max_page, int* from, int* to) {
  CTovCanvZoom* canvas = nullptr;
  const bool text_pages = WhatToPrint(&canvas, nullptr) == Content::kText;
  const int last = text_pages && !laidOut ? kUnknownLastPage : pageCount;
  *min_page = *from = 1;
  *max_page = *to = last;
}

bool CTovPrintout::HasPage(int page) { return page >= 1 && page <= pageCount; }

bool CTovPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc) return false;
  place_landscape_page(*dc);
  CTovCanvZoom* canvas = nullptr;
  switch (WhatToPrint(&canvas, nullptr)) {
    case Content::kRefused:
      // Returning true lets the job go on; only a missing context returns false, which stops it.
      if (options_.error) options_.error("Window not appropriate for preview");
      return true;
    case Content::kNothing:
      return true;
    case Content::kCanvas:
      if (HasPage(page)) PrintCanvas(*dc, *canvas);
      return true;
    case Content::kText:
      // The layout must come before HasPage(): pageCount is 1 until then, so page 3 of a five-page
      // text would be left out.
      if (!laidOut) {
        wxString text;
        WhatToPrint(&canvas, &text);
        LayOutText(*dc, text);
      }
      if (HasPage(page)) PrintText(*dc, page);
      return true;
  }
  return true;
}

void CTovPrintout::PrintCanvas(wxDC& dc, CTovCanvZoom& canvas) {
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const wxSize page = dc.GetSize();
  const wxSize size = canvas.GetCanvasSize();
  const CTovPrintPlacement p = print_placement(page.x, page.y, size.x, size.y, options_.fit);
  dc.SetUserScale(p.scale_x, p.scale_y);
  // The origin is in device pixels and is not multiplied by the user scale.
  dc.SetDeviceOrigin(p.origin_x, p.origin_y);
  canvas.Draw(dc, true);
  // Texts, titles and markers are drawn after the canvas, so they lie on top of it.
  canvas.DrawTextItems(dc);
  canvas.DrawTitles(dc);
  canvas.DrawZoomMarkers(dc);
  canvas.DrawPosMarkers(dc);
}

double CTovPrintout::TextScale(const wxDC& dc) const {
  int ppi_printer = 0, ppi_printer_y = 0, ppi_screen = 0, ppi_screen_y = 0, page_w = 0, page_h = 0;
  GetPPIPrinter(&ppi_printer, &ppi_printer_y);
  GetPPIScreen(&ppi_screen, &ppi_screen_y);
  GetPageSizePixels(&page_w, &page_h);
  const int dc_w = dc.GetSize().x;
  if (ppi_printer <= 0 || ppi_screen <= 0 || page_w <= 0 || dc_w <= 0) return 1.0;
  // With 600 dpi against a 100 dpi screen, a printer context as wide as the page gives 6. A
  // preview 1200 pixels wide for a 4800-pixel page gives 6 * 1200 / 4800 = 1.5, so both show the
  // same layout.
  return static_cast<double>(ppi_printer) / ppi_screen * dc_w / page_w;
}

void CTovPrintout::LayOutText(wxDC& dc, const wxString& text) {
  const double scale = TextScale(dc);
  prepare_text_dc(dc, options_.font, scale);
  CTovTextMetrics m;
  m.char_width = dc.GetCharWidth();
  m.line_height = dc.GetCharHeight();
  m.width = [&dc](const std::string& s) { return static_cast<double>(dc.GetTextExtent(wxString::FromUTF8(s)).x); };
  const wxSize size = dc.GetSize();
  // Converts the page to the units the text is measured in: 4800 pixels at scale 6 leave a width
  // of 800.
  const double width = std::trunc(size.x / scale), height = std::trunc(size.y / scale);
  lines_ = text_print_lines(text.utf8_string(), width, m);
  pageStarts_ = text_page_starts(lines_.size(), text_lines_per_page(height, m));
  // An empty text still counts as one page.
  pageCount = static_cast<int32_t>(std::max<size_t>(pageStarts_.size(), 1));
  laidOut = true;
}

void CTovPrintout::PrintText(wxDC& dc, int page) {
  const size_t index = static_cast<size_t>(page - 1);
  if (index >= pageStarts_.size()) return;
  // Set again for each page, as the context may differ from the one used for measuring.
  prepare_text_dc(dc, options_.font, TextScale(dc));
  const size_t end = index + 1 < pageStarts_.size() ? pageStarts_[index + 1] : lines_.size();
  const int line_height = dc.GetCharHeight();
  int y = kTextTop;
  for (size_t i = pageStarts_[index]; i < end; ++i, y += line_height)
    dc.DrawText(wxString::FromUTF8(lines_[i]), kTextLeft, y);
}
