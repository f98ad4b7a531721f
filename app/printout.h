// CTovPrintout: what the print and preview commands print. A signal window
// prints its canvas, scaled and centred on the page; a text window or the
// function listing prints its text in the print font, wrapped and cut into
// as many pages as it needs; with no window the drawing area's canvas is
// printed. Any other window prints nothing and says so.
#pragma once

#include <wx/font.h>
#include <wx/print.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/child_window.h"

class CTovCanvZoom;

struct CTovPrintOptions {
  // "Fit to page": the two scales of a canvas stay apart.
  bool fit = false;
  // The font of printed texts.
  wxFont font;
  // Where the printout's error texts go.
  std::function<void(const std::string&)> error;
  // The drawing area's canvas, printed when no window is given (none: a
  // blank page).
  std::function<CTovCanvZoom*()> area_canvas;
};

class CTovPrintout : public wxPrintout {
 public:
  // Prints window, or the drawing area's canvas when window is null. A
  // window closed before its page is printed leaves the page blank.
  CTovPrintout(const wxString& title, CTovChild* window, CTovPrintOptions options);

  void OnPreparePrinting() override;
  // Pages 1 to the page count; without a context to measure a text with,
  // the count is not known yet and up to 9999 pages are offered.
  void GetPageInfo(int* min_page, int* max_page, int* from, int* to) override;
  bool HasPage(int page) override;
  bool OnPrintPage(int page) override;

  // The pages known: 1 for a canvas, the text's pages once measured.
  int32_t PageCount() const { return pageCount; }

 private:
  // What the page shows, by the window's kind; *text (when given) is the
  // text to print.
  enum class Content { kNothing, kCanvas, kText, kRefused };
  Content WhatToPrint(CTovCanvZoom** canvas, wxString* text) const;
  void PrintCanvas(wxDC& dc, CTovCanvZoom& canvas);
  // The user scale of a printed text: printer over screen resolution, times
  // the context's width over the page's width in pixels (1 when unknown).
  double TextScale(const wxDC& dc) const;
  // Measures the text on the context into lines and page starts.
  void LayOutText(wxDC& dc, const wxString& text);
  void PrintText(wxDC& dc, int page);

  int32_t pageCount = 1;
  bool laidOut = false;
  bool hasWindow;
  wxWeakRef<CTovChild> window_;
  CTovPrintOptions options_;
  std::vector<std::string> lines_;
  std::vector<size_t> pageStarts_;
};
