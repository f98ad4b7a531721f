// CTovTextItem: a text annotation of a canvas, also the title and the unit
// text of a signal: its box in pixels, the text (lines separated by CR, LF or
// CR LF), font, colours and placement flags.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>

#include <cstdint>
#include <iosfwd>
#include <string>

#include "draw/draw_rect.h"

struct CTovTextItem {
  CTovTextItem();

  CTovRect rect;
  std::string text;
  wxFont font;
  wxColour textColour{0, 0, 0};        // "BLACK"
  wxColour backColour{255, 255, 255};  // "WHITE"
  bool show = false;
  bool legend = true;    // a title shows the channel legend beside it
  int32_t align = 0;     // 0 left, 1 right, 2 center
  int32_t posH = 2;      // title: 0 left, 1 middle, 2 right
  int32_t posV = 0;      // title: 0 top, 1 bottom, 2 outside, 3 overwrite
  int32_t rotation = 0;  // 0, 90 or 270 degrees
  bool extraFlag = false;  // placed by hand
  bool sameColour = true;  // a title takes its signal's colour
  bool framed = false;
  bool anchor = false;     // a line joins the text to (anchorX, anchorY)
  double anchorX = 0.0, anchorY = 0.0;

  const wxFont& GetFont() const { return font; }
  // The colour to draw in: backColour when textColour is black and the
  // background index bgColour is 127, else textColour.
  wxColour GetColour(int32_t bgColour) const;

  // The window text form (window_text_items.cpp). Write appends the item's
  // section. Read takes one: mode 0 skips lines up to its header, 1 follows
  // an old "[Text]" header, 2 a "[Text 1.1]" header; font codes, colours and
  // alignment out of range are clamped. false when the stream ends before
  // the rectangle.
  void Write(std::ostream& out) const;
  bool Read(std::istream& in, int mode);
};
