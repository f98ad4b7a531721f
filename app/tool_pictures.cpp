/*
 * Paints each picture with wx drawing calls on a small bitmap, then makes the background colour
 * transparent. tool_picture holds the bitmap and the device context, draw picks the strokes for an
 * id, and the helpers paint single motifs. They share the context's pen and brush: a helper leaves
 * its own behind, so code after it must set them again unless it wants what is left. Later shapes
 * cover earlier ones, so the order of calls matters.
 */
#include "app/tool_pictures.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cmath>

namespace {

constexpr int kSize = 22;
const wxColour kBack(192, 192, 192);
const wxColour kInk(0, 0, 0);
const wxColour kPaper(255, 255, 255);
const wxColour kRed(200, 0, 0);
const wxColour kBlue(0, 0, 190);
const wxColour kYellow(230, 200, 60);
const wxColour kDark(90, 90, 90);
const wxColour kTitle(0, 0, 128);

void pen(wxDC& dc, const wxColour& c, int width = 1) { dc.SetPen(wxPen(c, width)); }
void fill(wxDC& dc, const wxColour& c) { dc.SetBrush(wxBrush(c)); }

// The outline cuts the upper right corner by 5 pixels and the two lines draw the fold: sheet(4, 2,
// 13, 18) cuts from (12, 2) to (17, 7) and folds at (12, 7). Both w and h must exceed 5 for the
// shape to hold.
void sheet(wxDC& dc, int x, int y, int w, int h) {
  pen(dc, kInk);
  fill(dc, kPaper);
  wxPoint p[5] = {{x, y}, {x + w - 5, y}, {x + w, y + 5}, {x + w, y + h}, {x, y + h}};
  dc.DrawPolygon(5, p);
  dc.DrawLine(x + w - 5, y, x + w - 5, y + 5);
  dc.DrawLine(x + w - 5, y + 5, x + w, y + 5);
}

void window(wxDC& dc, int x, int y, int w, int h) {
  pen(dc, kInk);
  fill(dc, kPaper);
  dc.DrawRectangle(x, y, w, h);
  fill(dc, kTitle);
  dc.DrawRectangle(x, y, w, 4);
}

// One full sine period over w pixels, in w - 1 short segments around height y. Device y grows
// downward, so the sine is subtracted to rise. The cast cuts toward zero: with y 11, w 18 and
// amplitude 6, i = 4 gives 5.9, cut to 5, and the curve tops out at y = 6.
void curve(wxDC& dc, int x, int y, int w, int amplitude, const wxColour& c) {
  pen(dc, c);
  for (int i = 0; i + 1 < w; ++i) {
    const int y0 = y - static_cast<int>(amplitude * std::sin(i * 2 * M_PI / w));
    const int y1 = y - static_cast<int>(amplitude * std::sin((i + 1) * 2 * M_PI / w));
    dc.DrawLine(x + i, y0, x + i + 1, y1);
  }
}

void red_cross(wxDC& dc, int x, int y, int w, int h) {
  pen(dc, kRed, 2);
  dc.DrawLine(x, y, x + w, y + h);
  dc.DrawLine(x + w, y, x, y + h);
}

// The transparent brush keeps what lies under the lens visible. For (12, 11, 4) the handle runs
// from (15, 14) toward (20, 19), still inside the 22-pixel picture.
void magnifier(wxDC& dc, int x, int y, int r) {
  pen(dc, kInk, 2);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawCircle(x, y, r);
  dc.DrawLine(x + r - 1, y + r - 1, x + r + 4, y + r + 4);
}

// A turn about an axis: the axis letter, a curved arrow and the sign.
void rotation(wxDC& dc, const char* axis, bool plus) {
  pen(dc, kBlue, 2);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  // Angles count counterclockwise in degrees from three o'clock, so the arc goes from 200 round to
  // 160, a sweep of 320 that leaves a gap of 40 at the left.
  dc.DrawEllipticArc(2, 5, 18, 12, 200, 520 - 360);
  fill(dc, kBlue);
  pen(dc, kBlue);
  wxPoint head[3] = {{17, 3}, {21, 9}, {14, 9}};
  dc.DrawPolygon(3, head);
  wxFont font(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
  dc.SetFont(font);
  dc.SetTextForeground(kInk);
  dc.DrawText(axis, 3, 10);
  pen(dc, kRed, 2);
  dc.DrawLine(12, 17, 20, 17);
  if (plus) dc.DrawLine(16, 13, 16, 21);
}

void zoom_sign(wxDC& dc, bool plus) {
  magnifier(dc, 9, 9, 6);
  pen(dc, kRed, 2);
  dc.DrawLine(6, 9, 13, 9);
  if (plus) dc.DrawLine(9, 6, 9, 13);
}

// A wire cube in the start view.
void cube(wxDC& dc) {
  pen(dc, kInk);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  // Each square covers 11 pixels, so the front one spans x 3..13 and y 8..18. The back one is
  // moved 5 right and 5 up, and the loop joins the front corners to it by the same offset.
  dc.DrawRectangle(3, 8, 11, 11);
  dc.DrawRectangle(8, 3, 11, 11);
  for (const wxPoint& p : {wxPoint(3, 8), wxPoint(13, 8), wxPoint(3, 18), wxPoint(13, 18)})
    dc.DrawLine(p.x, p.y, p.x + 5, p.y - 5);
}

// x is the centre line and y the base of the head: the tip lies 5 below and the shaft 5 above, so
// a call with (11, 12) reaches from y 7 to 17.
void arrow_down(wxDC& dc, int x, int y, const wxColour& c) {
  pen(dc, c);
  fill(dc, c);
  wxPoint p[3] = {{x - 4, y}, {x + 4, y}, {x, y + 5}};
  dc.DrawPolygon(3, p);
  dc.DrawRectangle(x - 1, y - 5, 3, 5);
}

// The ids repeat the values of the CTovToolBar and CTovView3DTool enums as plain numbers, so an id
// changed there must change here too. An id without a case, such as 6512, paints nothing and ends
// up fully transparent.
void draw(wxDC& dc, int id) {
  switch (id) {
    case 6500: sheet(dc, 4, 2, 13, 18); break;  // New file
    case 6501:                                     // Load signal: open folder with an arrow
      pen(dc, kInk);
      fill(dc, kYellow);
      dc.DrawRectangle(2, 8, 15, 11);
      dc.DrawRectangle(2, 6, 6, 3);
      {
        wxPoint lid[4] = {{5, 11}, {20, 11}, {17, 19}, {2, 19}};
        fill(dc, wxColour(250, 225, 110));
        dc.DrawPolygon(4, lid);
      }
      pen(dc, kBlue, 2);
      dc.DrawArc(19, 7, 11, 5, 15, 6);
      break;
    case 6502:  // Save signal: floppy disk
      pen(dc, kInk);
      fill(dc, wxColour(40, 40, 120));
      dc.DrawRectangle(3, 3, 16, 16);
      fill(dc, kPaper);
      dc.DrawRectangle(6, 3, 10, 7);
      // This is also the mask colour, so the tool bar shows through here.
      fill(dc, kBack);
      dc.DrawRectangle(7, 13, 8, 6);
      pen(dc, kInk);
      dc.DrawLine(12, 14, 12, 18);
      break;
    case 6503:  // Preview
      sheet(dc, 2, 2, 13, 17);
      magnifier(dc, 12, 11, 4);
      break;
    case 6504:  // Print: printer
      pen(dc, kInk);
      fill(dc, kPaper);
      dc.DrawRectangle(6, 2, 10, 8);
      fill(dc, kDark);
      dc.DrawRectangle(2, 9, 18, 8);
      fill(dc, kPaper);
      dc.DrawRectangle(5, 14, 12, 6);
      pen(dc, wxColour(0, 200, 0));
      dc.DrawPoint(17, 11);
      break;
    case 6517:  // Open window: two overlapping windows
      window(dc, 2, 2, 13, 11);
      window(dc, 7, 8, 13, 11);
      break;
    case 6505:  // Delete selected signals: a curve crossed out in red
      curve(dc, 2, 11, 18, 6, kBlue);
      red_cross(dc, 4, 4, 14, 14);
      break;
    case 6506:  // Cut: scissors
      pen(dc, kInk, 2);
      dc.DrawLine(7, 2, 13, 13);
      dc.DrawLine(15, 2, 9, 13);
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      dc.DrawCircle(7, 16, 3);
      dc.DrawCircle(15, 16, 3);
      break;
    case 6507:  // Copy: two sheets
      sheet(dc, 2, 2, 10, 13);
      sheet(dc, 9, 7, 10, 13);
      break;
    case 6508:  // Paste: clipboard with sheet
      pen(dc, kInk);
      fill(dc, wxColour(160, 110, 50));
      dc.DrawRectangle(2, 4, 13, 16);
      fill(dc, kBack);
      dc.DrawRectangle(5, 2, 7, 4);
      sheet(dc, 9, 8, 10, 12);
      break;
    case 6509:  // Error window: window with a pickaxe
      window(dc, 2, 2, 18, 18);
      pen(dc, kDark, 2);
      dc.DrawLine(7, 17, 15, 9);
      pen(dc, kInk, 2);
      dc.DrawArc(9, 8, 17, 14, 13, 11);
      break;
    case 6510:  // Message window: window with text lines
      window(dc, 2, 2, 18, 18);
      pen(dc, kInk);
      for (int y = 9; y <= 17; y += 3) dc.DrawLine(5, y, y == 17 ? 12 : 17, y);
      break;
    case 6511:  // Report window: window with spectacles
      window(dc, 2, 2, 18, 18);
      pen(dc, kInk);
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      dc.DrawCircle(7, 13, 3);
      dc.DrawCircle(15, 13, 3);
      dc.DrawLine(10, 12, 12, 12);
      break;
    case 6518: {  // Annotation mode: letter A
      wxFont font(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
      dc.SetFont(font);
      dc.SetTextForeground(kInk);
      const wxSize e = dc.GetTextExtent("A");
      dc.DrawText("A", (kSize - e.x) / 2, (kSize - e.y) / 2);
      break;
    }
    case 6519:  // Positioning mode: rectangle with corner handles
      pen(dc, kInk);
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      dc.DrawRectangle(4, 5, 14, 12);
      fill(dc, kInk);
      // The frame covers x 4..17 and y 5..16, so 3-pixel handles starting at x 3 and 16 and y 4
      // and 15 sit centred on its corners.
      for (int x : {3, 16})
        for (int y : {4, 15}) dc.DrawRectangle(x, y, 3, 3);
      break;
    case 6520:  // Zooming mode: signal with magnifying glass
      curve(dc, 1, 8, 20, 5, kBlue);
      magnifier(dc, 10, 12, 4);
      break;
    case 6513:  // Split main window: two panes with a downward arrow
      pen(dc, kInk);
      fill(dc, kPaper);
      dc.DrawRectangle(2, 2, 18, 18);
      fill(dc, kTitle);
      dc.DrawRectangle(2, 2, 18, 4);
      pen(dc, kInk, 2);
      dc.DrawLine(3, 12, 19, 12);
      arrow_down(dc, 11, 12, kRed);
      break;
    case 6514:  // Start macro: list with a down arrow
      pen(dc, kInk);
      fill(dc, kPaper);
      dc.DrawRectangle(2, 2, 12, 18);
      for (int y = 5; y <= 17; y += 3) dc.DrawLine(4, y, 12, y);
      arrow_down(dc, 17, 11, wxColour(0, 140, 0));
      break;
    case 6515:  // Delete macro: crumpled page crossed out in red
      pen(dc, kInk);
      fill(dc, kPaper);
      {
        wxPoint p[8] = {{4, 4}, {9, 2}, {14, 5}, {18, 3}, {17, 12}, {19, 18}, {11, 19}, {3, 17}};
        dc.DrawPolygon(8, p);
      }
      pen(dc, kDark);
      dc.DrawLine(7, 7, 12, 12);
      dc.DrawLine(12, 6, 8, 15);
      red_cross(dc, 4, 4, 14, 14);
      break;
    case 6516: {  // Help: blue question mark
      wxFont font(15, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
      dc.SetFont(font);
      dc.SetTextForeground(kBlue);
      const wxSize e = dc.GetTextExtent("?");
      dc.DrawText("?", (kSize - e.x) / 2, (kSize - e.y) / 2);
      break;
    }
    case 420: rotation(dc, "X", true); break;
    case 421: rotation(dc, "X", false); break;
    case 422: rotation(dc, "Y", true); break;
    case 423: rotation(dc, "Y", false); break;
    case 424: zoom_sign(dc, false); break;
    case 425: zoom_sign(dc, true); break;
    case 426: cube(dc); break;
    default: break;
  }
}

}  // namespace

wxBitmap tool_picture(int id) {
  wxBitmap bitmap(kSize, kSize, 24);
  {
    // The inner block ends the context's life before the conversion below: a bitmap should not be
    // read while it is still selected into a memory context.
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kBack));
    dc.Clear();
    draw(dc, id);
  }
  wxImage image = bitmap.ConvertToImage();
  // The mask matches this exact RGB value, so a near grey would stay opaque.
  image.SetMaskColour(kBack.Red(), kBack.Green(), kBack.Blue());
  return wxBitmap(image);
}
