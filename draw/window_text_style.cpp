// The window text form of one block's style: the "[Canvas 1.1]" section
// with its 128 channel lines, unit and title texts and the "[3D]" section.
//
// Values out of range are held within their ranges on reading: colour
// indexes outside 0..128 read as 0, widths as 1..19, line types outside
// 0..16 and point types outside 0..9 as 0, isolines as 1..30, colour maps
// outside 0..19 as 0, the surface distance as 0..99 and a draw style
// outside 0..3 as 2; a window bound, log base or 3D value that is not a
// finite number (or a log base of 1 or less than 0) keeps the previous value.
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>

#include "draw/canv_style.h"
#include "draw/style_names.h"
#include "draw/window_lines.h"

namespace {

// Both ends count as valid: 128 is kept, while 129 and -1 give 0.
int32_t colour_index(int32_t v) { return v >= 0 && v <= 128 ? v : 0; }

bool finite_all(std::initializer_list<double> v) {
  for (double d : v)
    if (!std::isfinite(d)) return false;
  return true;
}

// A window bound line "%lf,%lf,%lf" into v when it parses to finite values.
void read_vector(const std::string& line, CTovVector3* v) {
  // The three coordinates are taken together or not at all. They are parsed into a local first, so
  // a line with one bad number leaves *v as it was.
  CTovVector3 r;
  if (enough_commas(line, "%lf,%lf,%lf") && parse_vector3_line(line, &r) && finite_all({r.x, r.y, r.z})) *v = r;
}

// A logarithm to base 1 would divide by zero and one to base 0 or below does not exist, so such
// values leave *base alone.
void read_log_base(double v, double* base) {
  if (std::isfinite(v) && v > 0 && v != 1) *base = v;
}

void read_finite(double v, double* into) {
  if (std::isfinite(v)) *into = v;
}

char digit(bool b) { return b ? '1' : '0'; }

}  // namespace

// The lines carry no keys, so ReadCanvas tells them apart by position alone. A line added, dropped
// or moved here needs the same change there, or every later value is read from the wrong line.
void CTovCanvStyle::WriteCanvas(const CTovSigStyle& s, std::ostream& out) {
  out << "[Canvas 1.1]\n";
  write_doubles(out, {s.from.x, s.from.y, s.from.z});
  write_doubles(out, {s.to.x, s.to.y, s.to.z});
  write_ints(out, {s.axisColour, s.axisWidth, s.bgColour, s.colourMap, s.isolines, s.valueMode, s.bgColourArea});
  // The order must match the flags array in ReadCanvas. With gridX and logY alone set the line is
  // "1010000000".
  for (bool f : {s.gridX, s.gridY, s.logY, s.logX, s.centerX, s.frame, s.capture, s.drawAxes, s.logZ, s.gridBackground})
    out << digit(f);
  out << '\n';
  write_doubles(out, {s.logBaseX, s.logBaseY, s.logBaseZ});
  out << s.formatX << '\n' << s.formatY << '\n';
  for (size_t c = 0; c < kStyleChannels; ++c)
    write_ints(out, {s.drawWidth[c], s.lineType[c], s.colour[c], s.drawChannel[c] ? 1 : 0, s.pointType[c]});
  s.unitText.Write(out);
  s.titleText.Write(out);
  Write3D(s.view3D, out);
}

// False means that the stream ended early or that a text or the 3D part could not be read; s may
// then be partly changed. A malformed number line is no failure: it is used up and its fields keep
// their values.
bool CTovCanvStyle::ReadCanvas(CTovSigStyle& s, std::istream& in) {
  std::string line;
  bool old = false;
  // Lines before the heading are skipped, so the section may follow other text.
  for (;;) {
    if (!read_window_line(in, line)) return false;
    if (line_holds(line, "[Canvas 1.1]")) break;
    if (line_holds(line, "[Canvas]")) {
      old = true;
      break;
    }
  }
  if (!read_window_line(in, line)) return false;
  read_vector(line, &s.from);
  if (!read_window_line(in, line)) return false;
  read_vector(line, &s.to);
  if (!read_window_line(in, line)) return false;
  int32_t v[7];
  const char* colours = "%d,%d,%d,%d,%d,%d,%d";
  if (enough_commas(line, colours) &&
      std::sscanf(line.c_str(), colours, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]) == 7) {
    s.axisColour = colour_index(v[0]);
    s.axisWidth = clamp_int(v[1], 1, 19);
    s.bgColour = colour_index(v[2]);
    s.colourMap = v[3] >= 0 && v[3] <= 19 ? v[3] : 0;
    s.isolines = clamp_int(v[4], 1, 30);
    s.valueMode = v[5];
    s.bgColourArea = colour_index(v[6]);
  }
  if (!read_window_line(in, line)) return false;
  bool* flags[] = {&s.gridX, &s.gridY, &s.logY, &s.logX, &s.centerX, &s.frame, &s.capture, &s.drawAxes, &s.logZ,
                   &s.gridBackground};
  // A short line clears the flags it does not reach: "101" sets gridX and logY and clears the
  // other eight.
  for (size_t k = 0; k < std::size(flags); ++k) *flags[k] = k < line.size() && line[k] == '1';
  if (!read_window_line(in, line)) return false;
  double b[3];
  if (enough_commas(line, "%lf,%lf,%lf") && std::sscanf(line.c_str(), "%lf,%lf,%lf", &b[0], &b[1], &b[2]) == 3) {
    // Each base is judged alone: "10,1,2" sets X to 10 and Z to 2 and leaves Y as it was.
    read_log_base(b[0], &s.logBaseX);
    read_log_base(b[1], &s.logBaseY);
    read_log_base(b[2], &s.logBaseZ);
  }
  for (std::string* format : {&s.formatX, &s.formatY}) {
    if (!read_window_line(in, line)) return false;
    // A refused format still uses up its line, which keeps the lines after it in step.
    if (CTovSigStyle::CheckFormat(line)) *format = line;
  }
  // Under the plain "[Canvas]" heading these fixed colours replace whatever the colours line gave,
  // so this must come after that line is read. The channel colours below are still taken from the
  // text.
  if (old) {
    s.axisColour = 127;
    s.bgColour = s.bgColourArea = 126;
  }
  for (size_t c = 0; c < kStyleChannels; ++c) {
    if (!read_window_line(in, line)) return false;
    const char* channel = "%d,%d,%d,%d,%d";
    // The line is read before it is checked, so a bad one costs its own channel only and the next
    // line still belongs to channel c + 1.
    if (!enough_commas(line, channel) ||
        std::sscanf(line.c_str(), channel, &v[0], &v[1], &v[2], &v[3], &v[4]) != 5)
      continue;
    s.drawWidth[c] = clamp_int(v[0], 1, 19);
    s.lineType[c] = v[1] >= 0 && v[1] < kLineTypeCount ? v[1] : 0;
    s.colour[c] = colour_index(v[2]);
    s.drawChannel[c] = v[3] != 0;
    s.pointType[c] = v[4] >= 0 && v[4] < kPointTypeCount ? v[4] : 0;
  }
  // The parts are read in the order WriteCanvas wrote them, and && stops at the first that fails.
  return s.unitText.Read(in, 0) && s.titleText.Read(in, 0) && Read3D(s.view3D, in);
}

void CTovCanvStyle::Write3D(const CTovView3D& v, std::ostream& out) {
  out << "[3D]\n";
  write_doubles(out, {v.curveDist, v.curveAzim, v.curveElev, v.curveScale});
  write_doubles(out, {v.azimuth, v.elevation, v.twist, v.distance, v.xyScale});
  write_ints(out, {v.zScale, v.drawStyle, v.panX, v.panY, v.contour ? 1 : 0});
}

bool CTovCanvStyle::Read3D(CTovView3D& v, std::istream& in) {
  std::string line;
  // This line is taken to be the "[3D]" heading and dropped without a check, so the curve values
  // are expected on the next one.
  if (!read_window_line(in, line)) return false;
  if (!read_window_line(in, line)) return false;
  double d[5];
  if (enough_commas(line, "%lf,%lf,%lf,%lf") &&
      std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf", &d[0], &d[1], &d[2], &d[3]) == 4) {
    read_finite(d[0], &v.curveDist);
    read_finite(d[1], &v.curveAzim);
    read_finite(d[2], &v.curveElev);
    read_finite(d[3], &v.curveScale);
  }
  if (!read_window_line(in, line)) return false;
  if (enough_commas(line, "%lf,%lf,%lf,%lf,%lf") &&
      std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf,%lf", &d[0], &d[1], &d[2], &d[3], &d[4]) == 5) {
    read_finite(d[0], &v.azimuth);
    read_finite(d[1], &v.elevation);
    read_finite(d[2], &v.twist);
    // The finite test has to come first, since fmax of NaN and 0 is 0 and would reset the
    // distance. A value of 150 becomes 99 and -3 becomes 0.
    if (std::isfinite(d[3])) v.distance = std::fmin(std::fmax(d[3], 0.0), 99.0);
    read_finite(d[4], &v.xyScale);
  }
  if (!read_window_line(in, line)) return false;
  int32_t k[5];
  if (enough_commas(line, "%d,%d,%d,%d,%d") &&
      std::sscanf(line.c_str(), "%d,%d,%d,%d,%d", &k[0], &k[1], &k[2], &k[3], &k[4]) == 5) {
    v.zScale = k[0];
    v.drawStyle = k[1] >= 0 && k[1] <= 3 ? k[1] : 2;
    v.panX = k[2];
    v.panY = k[3];
    // Only 1 turns the contour on, unlike the channel flag, where any nonzero number counts.
    v.contour = k[4] == 1;
  }
  return true;
}
