// Test support for the drawing code: start wxWidgets without a display,
// a device context that records every drawing call with fixed font metrics
// (8 x 12 pixels a character), and small signal fixtures.
#pragma once

#include <wx/dc.h>
#include <wx/init.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "draw/canv_style.h"
#include "draw/image_dc.h"
#include "signal/listed_signal.h"

// Fontconfig, pango, cairo and GLib keep caches for the life of the process.
extern "C" __attribute__((used, weak)) const char* __lsan_default_suppressions() {
  // LeakSanitizer takes one "leak:pattern" a line and ignores leaks whose stack matches it. The
  // symbol is weak so that several test files can include this header without a clash at link
  // time.
  return "leak:libfontconfig\nleak:libpango\nleak:libpangoft2\nleak:libcairo\nleak:libglib\nleak:libgobject\n"
         "leak:libharfbuzz\n";
}

// wxWidgets without GTK and without any display.
inline void init_headless_wx() {
  // A static local of an inline function runs its initializer once per process, so every fixture
  // may call this function and later calls do nothing.
  static const bool done = [] {
    // Both variables must be gone before wxInitializer runs, or the toolkit could still find a
    // display through them.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Static, because the destructor of wxInitializer shuts wxWidgets down again: as a plain local
    // it would do so when this lambda returns.
    static wxInitializer init;
    draw_init_headless();
    return init.IsOk();
  }();
  (void)done;
}

// One recorded call together with the pen, brush and text colour in force at that moment. Fields a
// kind does not use keep their defaults. Op() fills this struct by position, so a field added or
// moved here must be matched there.
struct DrawOp {
  enum Kind { kPoint, kLine, kLines, kPolygon, kEllipse, kText, kRotatedText, kClip, kUnclip, kRect } kind;
  std::vector<wxPoint> points;  // lines, polygons; the corner of ellipses and texts
  int w = 0, h = 0;             // ellipses, clips
  std::string text;
  double angle = 0;
  wxColour pen;
  int penWidth = 0;
  wxPenStyle penStyle = wxPENSTYLE_SOLID;
  wxColour brush;
  wxColour textFg;
};

// Setters only store their value in the inherited members, and the drawing calls listed in
// DrawOp::Kind append to ops in call order. Arcs, rounded rectangles, icons, bitmaps and blits are
// dropped without a record, so a test cannot notice them through ops.
class RecordingDCImpl : public wxDCImpl {
 public:
  explicit RecordingDCImpl(wxDC* owner) : wxDCImpl(owner) { m_ok = true; }
  std::vector<DrawOp> ops;

  bool CanDrawBitmap() const override { return false; }
  bool CanGetTextExtent() const override { return true; }
  void DoGetSize(int* w, int* h) const override { *w = 2000, *h = 2000; }
  void DoGetSizeMM(int* w, int* h) const override { *w = 500, *h = 500; }
  int GetDepth() const override { return 24; }
  wxSize GetPPI() const override { return wxSize(96, 96); }
  void SetFont(const wxFont& f) override { m_font = f; }
  void SetPen(const wxPen& p) override { m_pen = p; }
  void SetBrush(const wxBrush& b) override { m_brush = b; }
  void SetBackground(const wxBrush& b) override { m_backgroundBrush = b; }
  void SetBackgroundMode(int m) override { m_backgroundMode = m; }
  void SetPalette(const wxPalette&) override {}
  void SetLogicalFunction(wxRasterOperationMode f) override { m_logicalFunction = f; }
  wxCoord GetCharHeight() const override { return 12; }
  wxCoord GetCharWidth() const override { return 8; }
  void DoGetTextExtent(const wxString& s, wxCoord* x, wxCoord* y, wxCoord* descent, wxCoord* lead,
                       const wxFont*) const override {
    // The font argument is ignored and the length counts characters, not UTF-8 bytes: "abc"
    // measures 24 x 12 in any font. Callers may pass null for results they do not want.
    if (x) *x = 8 * static_cast<wxCoord>(s.length());
    if (y) *y = 12;
    if (descent) *descent = 0;
    if (lead) *lead = 0;
  }
  void Clear() override {}
  void DoSetClippingRegion(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override {
    // The clip is only noted. Later calls are recorded with their full coordinates, so ops may
    // hold points outside the region, and a test of clipping must compare them with this entry
    // itself.
    DrawOp op = Op(DrawOp::kClip);
    op.points = {wxPoint(x, y)};
    op.w = w;
    op.h = h;
    ops.push_back(op);
  }
  void DestroyClippingRegion() override { ops.push_back(Op(DrawOp::kUnclip)); }
  void DoSetDeviceClippingRegion(const wxRegion&) override {}
  bool DoFloodFill(wxCoord, wxCoord, const wxColour&, wxFloodFillStyle) override { return false; }
  bool DoGetPixel(wxCoord, wxCoord, wxColour*) const override { return false; }
  void DoDrawPoint(wxCoord x, wxCoord y) override { Push(DrawOp::kPoint, {wxPoint(x, y)}); }
  void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override {
    Push(DrawOp::kLine, {wxPoint(x1, y1), wxPoint(x2, y2)});
  }
  void DoDrawArc(wxCoord, wxCoord, wxCoord, wxCoord, wxCoord, wxCoord) override {}
  void DoDrawEllipticArc(wxCoord, wxCoord, wxCoord, wxCoord, double, double) override {}
  void DoDrawRectangle(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override {
    DrawOp op = Op(DrawOp::kRect);
    op.points = {wxPoint(x, y)};
    op.w = w;
    op.h = h;
    ops.push_back(op);
  }
  void DoDrawRoundedRectangle(wxCoord, wxCoord, wxCoord, wxCoord, double) override {}
  void DoDrawEllipse(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override {
    DrawOp op = Op(DrawOp::kEllipse);
    op.points = {wxPoint(x, y)};
    op.w = w;
    op.h = h;
    ops.push_back(op);
  }
  void DoCrossHair(wxCoord, wxCoord) override {}
  void DoDrawIcon(const wxIcon&, wxCoord, wxCoord) override {}
  void DoDrawBitmap(const wxBitmap&, wxCoord, wxCoord, bool) override {}
  void DoDrawText(const wxString& s, wxCoord x, wxCoord y) override {
    DrawOp op = Op(DrawOp::kText);
    op.points = {wxPoint(x, y)};
    // Stored as UTF-8 so that tests can compare with ordinary string literals.
    op.text = s.utf8_string();
    ops.push_back(op);
  }
  void DoDrawRotatedText(const wxString& s, wxCoord x, wxCoord y, double a) override {
    DrawOp op = Op(DrawOp::kRotatedText);
    op.points = {wxPoint(x, y)};
    op.text = s.utf8_string();
    op.angle = a;
    ops.push_back(op);
  }
  bool DoBlit(wxCoord, wxCoord, wxCoord, wxCoord, wxDC*, wxCoord, wxCoord, wxRasterOperationMode, bool, wxCoord,
              wxCoord) override {
    return false;
  }
  void DoDrawLines(int n, const wxPoint p[], wxCoord dx, wxCoord dy) override {
    std::vector<wxPoint> v;
    // The offset is folded in: the point (3, 4) with an offset of (10, 20) is stored as (13, 24).
    for (int i = 0; i < n; ++i) v.emplace_back(p[i].x + dx, p[i].y + dy);
    Push(DrawOp::kLines, v);
  }
  void DoDrawPolygon(int n, const wxPoint p[], wxCoord dx, wxCoord dy, wxPolygonFillMode) override {
    std::vector<wxPoint> v;
    for (int i = 0; i < n; ++i) v.emplace_back(p[i].x + dx, p[i].y + dy);
    Push(DrawOp::kPolygon, v);
  }

 private:
  DrawOp Op(DrawOp::Kind k) const {
    // The values follow the declaration order of DrawOp; the text colour comes last.
    DrawOp op{k, {}, 0, 0, "", 0, wxColour(), 0, wxPENSTYLE_SOLID, wxColour(), m_textForegroundColour};
    // An unset pen or brush has no attributes to read, so the op then keeps an invalid colour and,
    // for the pen, width 0 and the solid style.
    if (m_pen.IsOk()) {
      op.pen = m_pen.GetColour();
      op.penWidth = m_pen.GetWidth();
      op.penStyle = m_pen.GetStyle();
    }
    // Only the colour is kept, not the brush style, so a transparent brush cannot be told from a
    // solid one in the record.
    if (m_brush.IsOk()) op.brush = m_brush.GetColour();
    return op;
  }
  void Push(DrawOp::Kind k, std::vector<wxPoint> pts) {
    DrawOp op = Op(k);
    op.points = std::move(pts);
    ops.push_back(op);
  }
};

class RecordingDC : public wxDC {
 public:
  // The wxDC base owns the implementation and deletes it.
  RecordingDC() : wxDC(new RecordingDCImpl(this)) {}
  // The cast holds because the constructor above is what installs the implementation. The
  // reference is to the live list, which grows with further drawing.
  std::vector<DrawOp>& ops() { return static_cast<RecordingDCImpl*>(GetImpl())->ops; }
  // Empties the record and hides wxDC::Clear, which is not virtual: a call through a wxDC
  // reference reaches the empty Clear of the implementation and leaves the record as it is.
  void Clear() { ops().clear(); }
  // The ops of one kind.
  std::vector<DrawOp> Of(DrawOp::Kind k) {
    std::vector<DrawOp> out;
    for (const DrawOp& op : ops())
      if (op.kind == k) out.push_back(op);
    return out;
  }
  // Every straight segment drawn, from lines and polylines.
  std::vector<std::pair<wxPoint, wxPoint>> Segments() {
    std::vector<std::pair<wxPoint, wxPoint>> out;
    for (const DrawOp& op : ops()) {
      // Polygons and rectangles are left out, so their edges do not appear among the segments.
      if (op.kind != DrawOp::kLine && op.kind != DrawOp::kLines) continue;
      // A polyline of n points gives n - 1 segments. Starting at 1 also makes empty and
      // single-point lists give none.
      for (size_t i = 1; i < op.points.size(); ++i) out.emplace_back(op.points[i - 1], op.points[i]);
    }
    return out;
  }
  std::vector<std::string> Texts() {
    // Rotated texts are not included; Of(kRotatedText) finds those.
    std::vector<std::string> out;
    for (const DrawOp& op : ops())
      if (op.kind == DrawOp::kText) out.push_back(op.text);
    return out;
  }
};

// A validated single-channel signal of the samples, x = Shift + i * Scale.
inline std::unique_ptr<CTovSignal> make_series(const std::vector<float>& v, float scale = 1.0f, float shift = 0.0f) {
  auto s = std::make_unique<CTovSignal>();
  // Two floats more than there are samples, both set to zero below, while the size passed on
  // leaves them out: 3 samples give an array of 5 and a size of 3. The array is not freed here
  // once SetData has it.
  float* d = new float[v.size() + 2];
  for (size_t i = 0; i < v.size(); ++i) d[i] = v[i];
  d[v.size()] = d[v.size() + 1] = 0;
  s->SetData(d, static_cast<int32_t>(v.size()));
  s->Scale = scale;
  s->Shift = shift;
  // Comes after the data, scale and shift are in place.
  s->Validate();
  return s;
}

// The pixel probe of an image: true when the pixel is dark.
inline bool dark(const wxImage& img, int x, int y) {
  // Probes beyond the border count as light, so tests may look at the neighbours of an edge pixel.
  if (x < 0 || y < 0 || x >= img.GetWidth() || y >= img.GetHeight()) return false;
  // Equals a mean below 128: grey 127 sums to 381 and is dark, grey 128 sums to 384 and is not.
  // Pure red, with a sum of 255, is dark too.
  return img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y) < 384;
}

// A multi-channel signal: channel c holds values[c].
inline std::unique_ptr<CTovSignal> make_channels(const std::vector<std::vector<float>>& values) {
  auto s = std::make_unique<CTovSignal>();
  const int16_t dim = static_cast<int16_t>(values.size());
  // The first channel sets the length for all, so there must be at least one channel and none may
  // be longer than the first.
  const int32_t n = static_cast<int32_t>(values[0].size());
  std::vector<float*> arrays;
  for (const auto& v : values) {
    // The trailing () zeroes the array, which clears the two extra floats and pads channels
    // shorter than the first.
    float* d = new float[static_cast<size_t>(n) + 2]();
    std::copy(v.begin(), v.end(), d);
    arrays.push_back(d);
  }
  s->SetMultiData(arrays.data(), n, dim);
  s->Scale = 1.0f;
  s->Validate();
  return s;
}

// Block 0 of the style alone shows the signal in the world window
// (x0, y0)..(x1, y1) on the plot (100, 100, 200, 100).
inline void show_alone(CTovCanvStyle& style, CTovSignal* s, double x0, double y0, double x1, double y1) {
  style.signalCount = 1;
  CTovSigBlock& b = style.blocks[0];
  // The style gets a plain pointer, so the caller keeps the signal alive while the style is in
  // use.
  b.signal = b.listed = s;
  style.plotRect.Set(100, 100, 200, 100);
  b.worldMin.Set(x0, y0, 0);
  b.worldMax.Set(x1, y1, 0);
  // The selection covers the whole world window.
  b.selMin = b.worldMin;
  b.selMax = b.worldMax;
  // Must come last, since the scale depends on the plot rectangle and the world window set above.
  style.CalcScale();
}
