// Axes, curves and legends in written pictures: a canvas draws a signal,
// saves a PNG, and the file read back shows the curve on the rows and columns
// the axis mapping predicts, a label beside every tick and a legend row per
// channel. The label texts come from the same drawing on a recording context.
#include <gtest/gtest.h>

#include <unistd.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "canvas_support.h"
#include "draw/axis_draw_1d.h"
#include "draw/image_dc.h"
#include "draw/style_names.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 600, kH = 400;

// True where the pixel differs visibly from the white background.
bool inked(const wxImage& img, int x, int y) {
  if (x < 0 || y < 0 || x >= img.GetWidth() || y >= img.GetHeight()) return false;
  return std::min({img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)}) < 200;
}

bool inked_box(const wxImage& img, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (inked(img, x, y)) return true;
  return false;
}

struct Axes {
  bool logX = false, logY = false;
  int lineType = kLine;
};

// A canvas that shows one signal, its picture written and read back.
class Picture {
 public:
  Picture(CTovSignal* s, const Axes& a) : canvas(kW, kH, false) {
    init_headless_wx();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    canvas.SetSignal(s);
    CTovSigStyle& st = style().blocks[0].style;
    st.logX = a.logX;
    st.logY = a.logY;
    st.lineType[0] = a.lineType;
    st.colour[0] = 127;  // black curve
    canvas.RefreshCanvas();
    char dir[] = "/tmp/axis_picture_XXXXXX";
    if (!mkdtemp(dir)) return;
    const fs::path file = fs::path(dir) / "picture.png";
    if (canvas.SaveBitmap(file.string(), kBitmapPng)) image.LoadFile(file.string(), wxBITMAP_TYPE_PNG);
    fs::remove_all(dir);
    // The same drawing on a recording context tells the label texts.
    canvas.Draw(recording, false);
    for (const DrawOp& op : recording.Of(DrawOp::kText)) labels.insert(strip(op.text));
    canvas.RefreshCanvas();  // back to the picture's own metrics
  }
  CTovCanvStyle& style() { return canvas.Style(); }
  CTovAxisDraw1D& axis() { return dynamic_cast<CTovAxisDraw1D&>(*style().blocks[0].axisDraw); }
  const CTovRect& plot() { return style().plotRect; }
  int Bottom() { return to_px(plot().y + plot().h); }
  int Top() { return to_px(plot().y); }
  // The ink of a y label right-aligned 10 pixels left of the axis at row py.
  bool YLabelAt(int py) {
    const CTovAxisDraw1D& a = axis();
    return inked_box(image, a.axisX - 10 - a.labelChars * a.charWidth, py - a.charHeight / 3, a.axisX - 9,
                     py + a.charHeight / 3);
  }
  // The ink of an x label centred under column px.
  bool XLabelAt(int px) {
    const CTovAxisDraw1D& a = axis();
    return inked_box(image, px - a.charWidth / 2, a.axisY + 12, px + a.charWidth / 2, a.axisY + 11 + a.charHeight);
  }
  // The rows of one column that hold ink, between two rows.
  int InkedRows(int x, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y) n += inked(image, x, y) ? 1 : 0;
    return n;
  }
  bool Has(const std::string& label) const { return labels.count(label) > 0; }
  // A copy for review in the build folder's screenshots.
  void Keep(const std::string& name) {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec).parent_path();
    while (!p.empty() && p != p.root_path() && !fs::exists(p / "CMakeCache.txt")) p = p.parent_path();
    if (p.empty() || p == p.root_path()) return;
    fs::create_directories(p / "screenshots", ec);
    image.SaveFile((p / "screenshots" / ("picture_" + name + ".png")).string(), wxBITMAP_TYPE_PNG);
  }

  CTovCanvDraw canvas;
  wxImage image;
  RecordingDC recording;
  std::set<std::string> labels;

 private:
  static int to_px(double v) { return static_cast<int>(v); }
  static std::string strip(const std::string& t) {
    const size_t b = t.find_first_not_of(' ');
    return b == std::string::npos ? "" : t.substr(b);
  }
};

// The decade rows of a logarithmic y axis from lo to hi over the plot rows
// top .. bottom (the axis runs from log lo at the bottom to log hi at the top).
int decade_row(double v, double lo, double hi, int top, int bottom) {
  const double f = (std::log10(v) - std::log10(lo)) / (std::log10(hi) - std::log10(lo));
  return static_cast<int>(std::lround(bottom - f * (bottom - top)));
}

struct LogCase {
  const char* name;
  double first, last;  // the data run geometrically from first to last
  std::vector<const char*> decades;  // labels expected
};

TEST(AxisPicture, ALogarithmicYAxisStartsAtTheSmallestPositiveValueAndLabelsDecades) {
  const LogCase cases[] = {
      {"1e3 down to 1e-3", 1e3, 1e-3, {"0.001", "0.01", "0.1", "1", "10", "100"}},
      {"1e-12 up to 1e12", 1e-12, 1e12, {"1e-12", "1e-06", "1", "1e+06"}},
      {"1 up to 1000", 1, 1000, {"1", "10", "100"}},
  };
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> v;
    const int n = 241;
    for (int i = 0; i < n; ++i) v.push_back(static_cast<float>(c.first * std::pow(c.last / c.first, i / (n - 1.0))));
    auto s = make_series(v);
    Picture pic(s.get(), Axes{false, true});
    ASSERT_TRUE(pic.image.IsOk());
    if (c.first < 1e-6) pic.Keep("log_y_24_decades");
    const double lo = std::min(c.first, c.last), hi = std::max(c.first, c.last);
    // The smallest value lies on the bottom row, the largest on the top row:
    // no empty decades below the data.
    const int lowX = pic.style().WorldToPixelX(c.first < c.last ? 0 : n - 1);
    EXPECT_GT(pic.InkedRows(lowX, pic.Bottom() - 2, pic.Bottom() + 2), 0);
    EXPECT_EQ(pic.InkedRows(lowX, pic.Top() + 10, pic.Bottom() - 10), 0);
    for (const char* d : c.decades) EXPECT_TRUE(pic.Has(d)) << d;
    // Every decade between the ends gets a label at its row (as many as fit).
    int labelled = 0, decades = 0;
    for (double d = lo; d < hi / 1.5; d *= 10, ++decades)
      labelled += pic.YLabelAt(decade_row(d, lo, hi, pic.Top(), pic.Bottom())) ? 1 : 0;
    EXPECT_GE(labelled, std::min(decades, 6)) << decades;
  }
}

TEST(AxisPicture, AnInverseSquareOnLogLogAxesIsAStraightLineWithADecadeLabelEach) {
  // y = x^-2 for x = 1 .. 1e5: ten decades of y on five of x (x = 0 has no
  // place on the log axis).
  std::vector<float> v{1};
  for (int x = 1; x <= 100000; ++x) v.push_back(static_cast<float>(1 / (static_cast<double>(x) * x)));
  auto s = make_series(v);
  Picture pic(s.get(), Axes{true, true});
  ASSERT_TRUE(pic.image.IsOk());
  for (const char* d : {"1e-10", "1e-08", "1e-06", "0.0001", "0.01"}) EXPECT_TRUE(pic.Has(d)) << d;
  // On the line: x = 1000 (three of five decades of x from the left edge) is
  // y = 1e-6 (four of ten decades of y from the bottom).
  const CTovRect& p = pic.plot();
  const int px = static_cast<int>(p.x + p.w * 3 / 5), py = static_cast<int>(p.y + p.h * (1 - 4 / 10.0));
  EXPECT_TRUE(inked_box(pic.image, px - 2, py - 2, px + 2, py + 2)) << px << "," << py;
  int labelled = 0;
  for (int d = 0; d < 10; ++d) labelled += pic.YLabelAt(static_cast<int>(p.y + p.h * (1 - d / 10.0))) ? 1 : 0;
  EXPECT_GE(labelled, 9);
}

TEST(AxisPicture, ALogarithmicXAxisLeavesOutThePointAtZero) {
  // The point at x = 0 is far above the others: on a log x axis it has no
  // place, in a series and in an XY plot alike.
  std::vector<float> xs, ys{100};
  for (int i = 0; i <= 100; ++i) xs.push_back(static_cast<float>(i));
  for (int i = 1; i <= 100; ++i) ys.push_back(1);
  for (bool plot : {false, true}) {
    SCOPED_TRACE(plot ? "xy plot" : "series");
    auto s = plot ? make_channels({xs, ys}) : make_series(ys);
    if (plot) {
      s->Type = kSigPlot;
      ASSERT_TRUE(s->Validate());
    }
    Picture pic(s.get(), Axes{true, false});
    ASSERT_TRUE(pic.image.IsOk());
    ASSERT_TRUE(pic.style().blocks[0].style.logX);
    const int left = static_cast<int>(pic.plot().x);
    const int row100 = pic.style().WorldToPixelY(100), row1 = pic.style().WorldToPixelY(1);
    for (int x = left - 1; x <= left + 2; ++x) EXPECT_EQ(pic.InkedRows(x, row100 - 3, row1 - 4), 0) << x;
    // The points from x = 1 on are drawn, from the left edge (log 1 = 0).
    EXPECT_GT(pic.InkedRows(left + 1, row1 - 1, row1 + 1), 0);
    EXPECT_TRUE(pic.Has("1") && pic.Has("10"));
  }
}

struct SmallCase {
  const char* name;
  float value0, valueStep, xStep;
  std::vector<const char*> labels;
};

TEST(AxisPicture, SmallMagnitudesKeepTheirScaleAndLabels) {
  const SmallCase cases[] = {
      {"y 1e-30 .. 2e-30", 1e-30f, 1e-32f, 1.0f, {"1e-30", "1.2e-30", "1.4e-30", "1.6e-30"}},
      {"y 0 .. 3e-9", 0.0f, 3e-11f, 1.0f, {"0", "5e-10", "1e-09", "2e-09"}},
      {"x steps of 1e-30", 0.0f, 1.0f, 1e-30f, {"2e-29", "4e-29", "6e-29", "8e-29"}},
  };
  for (const SmallCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> v;
    for (int i = 0; i <= 100; ++i) v.push_back(c.value0 + i * c.valueStep);
    auto s = make_series(v, c.xStep);
    Picture pic(s.get(), Axes{});
    ASSERT_TRUE(pic.image.IsOk());
    for (const char* l : c.labels) EXPECT_TRUE(pic.Has(l)) << l;
    // The ramp fills the plot: first sample on the bottom row, last on the top.
    const int x0 = pic.style().WorldToPixelX(0), x1 = pic.style().WorldToPixelX(100 * static_cast<double>(c.xStep));
    const int bottom = pic.Bottom(), top = pic.Top();
    EXPECT_GT(pic.InkedRows(x0 + 1, bottom - 3, bottom + 1), 0);
    EXPECT_GT(pic.InkedRows(x1 - 1, top - 1, top + 3), 0);
    EXPECT_LT(x1 - x0, pic.plot().w + 2);
    EXPECT_GT(x1 - x0, pic.plot().w - 8);
  }
}

TEST(AxisPicture, OneSampleShowsItsPoint) {
  auto s = make_series({2.0f});
  Picture pic(s.get(), Axes{});
  ASSERT_TRUE(pic.image.IsOk());
  const int x = pic.style().WorldToPixelX(0), y = pic.style().WorldToPixelY(2.0);
  EXPECT_TRUE(inked(pic.image, x, y));
  EXPECT_TRUE(inked(pic.image, x + 1, y) && inked(pic.image, x - 1, y));
  EXPECT_TRUE(inked(pic.image, x, y + 1) && inked(pic.image, x, y - 1));
}

TEST(AxisPicture, TheRightEndOfTheXAxisIsLabelledUnlessTheUnitStandsThere) {
  for (const char* unit : {"", "s"}) {
    SCOPED_TRACE(unit);
    auto s = make_series({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});  // x 0 .. 10
    s->UnitX = unit;
    Picture pic(s.get(), Axes{});
    ASSERT_TRUE(pic.image.IsOk());
    const int end = pic.style().WorldToPixelX(10);
    for (double x : {0.0, 2.0, 4.0, 6.0, 8.0}) EXPECT_TRUE(pic.XLabelAt(pic.style().WorldToPixelX(x))) << x;
    // The unit text takes the place of the last label.
    EXPECT_EQ(pic.Has("10"), *unit == 0);
    EXPECT_EQ(pic.XLabelAt(end - pic.axis().charWidth), *unit == 0);
  }
}

TEST(AxisPicture, AMultiChannelLegendHasOneNamedRowPerChannelALineApart) {
  auto s = make_channels({{1, 2, 3}, {2, 3, 4}, {3, 4, 5}});
  Picture pic(s.get(), Axes{});
  ASSERT_TRUE(pic.image.IsOk());
  pic.Keep("legend_three_channels");
  const CTovSigStyle& st = pic.style().blocks[0].style;
  ASSERT_TRUE(st.titleText.show && st.titleText.legend);
  // The title's font tells the line height.
  wxImage scratch(10, 10);
  int ch = 0;
  {
    CTovImageDC idc(scratch);
    idc.dc().SetFont(st.titleText.font);
    ch = idc.dc().GetCharHeight();
  }
  ASSERT_GT(ch, 8);
  const CTovRect& r = st.titleText.rect;
  const int x0 = static_cast<int>(r.x) + static_cast<int>(r.w + 4.0);
  const int first = static_cast<int>(r.y) + 5 + ch / 2, pitch = std::max(12, ch);
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    const int y = first + c * pitch;
    // The line sample of the channel in the channel's colour ...
    const wxColour want = st.GetDrawColour(st.colour[c]);
    const int x = x0 + 10;
    EXPECT_EQ(wxColour(pic.image.GetRed(x, y), pic.image.GetGreen(x, y), pic.image.GetBlue(x, y)), want);
    // ... alone on its row: nothing between the rows.
    EXPECT_EQ(pic.InkedRows(x, y + 2, y + pitch - 3), 0);
    // ... and its number right of it.
    EXPECT_TRUE(inked_box(pic.image, x0 + 24, y - ch / 3, x0 + 24 + ch / 2, y + ch / 3));
  }
  EXPECT_NE(st.colour[0], st.colour[1]);
}

TEST(AxisPicture, CurvesAxesAndTextsAreAntialiasedOnTheirPixels) {
  std::vector<float> v;
  for (int i = 0; i <= 100; ++i) v.push_back(0.37f * i);  // a slanted line
  auto s = make_series(v);
  Picture pic(s.get(), Axes{});
  ASSERT_TRUE(pic.image.IsOk());
  pic.Keep("antialiased_ramp");
  const wxImage& img = pic.image;
  const auto grey = [&](int x, int y) {  // neither paper nor full ink
    const int m = std::min({img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)});
    return m > 30 && m < 225;
  };
  // In every column of the curve its darkest pixel lies on the row of the
  // line, and the curve blends into its neighbours in many columns.
  const CTovRect& p = pic.plot();
  int blended = 0, columns = 0;
  for (int x = static_cast<int>(p.x) + 20; x < static_cast<int>(p.x + p.w) - 20; x += 3, ++columns) {
    const double world = (x - p.x) / p.w * 101;  // x of the column
    const int row = pic.style().WorldToPixelY(0.37 * world);
    int darkest = -1, ink = 766;
    for (int y = row - 6; y <= row + 6; ++y) {
      const int sum = img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y);
      if (sum < ink) ink = sum, darkest = y;
    }
    EXPECT_LE(std::abs(darkest - row), 1) << x;
    blended += grey(x, darkest - 1) || grey(x, darkest + 1) ? 1 : 0;
  }
  EXPECT_GT(blended, columns / 3);
  // The texts are smooth: their glyphs have grey edges.
  const CTovAxisDraw1D& a = pic.axis();
  int greyText = 0;
  for (int y = a.axisY + 12; y < a.axisY + 12 + a.charHeight; ++y)
    for (int x = a.axisX; x < kW; ++x) greyText += grey(x, y) ? 1 : 0;
  EXPECT_GT(greyText, 20);
  // The axes keep their pixels: the y axis is one exact column.
  const int mid = (a.axisY + pic.Top()) / 2;
  EXPECT_EQ(wxColour(img.GetRed(a.axisX, mid), img.GetGreen(a.axisX, mid), img.GetBlue(a.axisX, mid)), *wxBLACK);
  EXPECT_FALSE(inked(img, a.axisX - 1, mid));
  EXPECT_FALSE(inked(img, a.axisX + 1, mid));
}

}  // namespace
