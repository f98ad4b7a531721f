/*
 * Supplies the default colour tables and converts the preferences to and from a line-based text
 * block. The block has almost no keys: a value is known by the position of its line, so
 * WriteConfig and ReadConfig must change together and keep the same order. Numbers that are out of
 * range leave their field alone, whereas a missing line ends the read with false. The server
 * settings form a section of their own, found by its header and read with the same helpers.
 */
#include "app/settings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

#include "signal/text_services.h"

namespace {

constexpr size_t kBlockLineLimit = 254;
constexpr const char* kBlockHeader = "[Config 2.04]";
constexpr const char* kServerHeader = "[Command server]";
// Must equal the number of pointers listed in flag_fields: with a larger count the array would end
// in null pointers, which the flag loops dereference.
constexpr int kFlagCount = 15;

using ColourMap = std::array<std::array<uint8_t, CTovSettings::kColourCount>, 3>;
using ContourMaps = std::array<std::array<uint8_t, CTovSettings::kContourEntries>, 9>;

// One row per palette entry, in the order red, green, blue. Entries 126 to 128 (white, black,
// black) lie beyond kSavedColours, so ReadConfig leaves them as they are; the default AxisColour
// 127 is one of them.
constexpr uint8_t kPalette[CTovSettings::kColourCount][3] = {
    {255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {112, 219, 147}, {219, 112, 147}, {47, 47, 79},
    {35, 35, 142},   {204, 50, 50},   {35, 142, 35},   {204, 127, 50},  {219, 219, 112}, {147, 219, 112},
    {66, 111, 66},   {127, 0, 255},   {127, 255, 0},   {112, 219, 219}, {79, 47, 47},    {159, 159, 95},
    {191, 216, 216}, {143, 143, 188}, {255, 0, 127},   {219, 112, 219}, {143, 188, 143}, {188, 143, 234},
    {50, 204, 50},   {255, 0, 255},   {142, 35, 107},  {50, 204, 153},  {50, 50, 204},   {107, 142, 35},
    {234, 234, 173}, {147, 112, 219}, {159, 95, 159},  {165, 42, 42},   {95, 159, 159},  {255, 127, 0},
    {234, 173, 234}, {76, 0, 255},    {111, 66, 66},   {35, 142, 107},  {142, 107, 35},  {50, 153, 204},
    {0, 127, 255},   {0, 255, 127},   {35, 107, 142},  {219, 147, 112}, {216, 191, 216}, {173, 234, 234},
    {66, 66, 111},   {0, 255, 255},   {47, 47, 47},    {47, 79, 47},    {79, 79, 47},    {153, 50, 204},
    {107, 35, 142},  {47, 79, 79},    {112, 147, 219}, {84, 84, 84},    {142, 35, 35},   {128, 128, 128},
    {79, 47, 79},    {204, 50, 153},  {216, 216, 191}, {255, 255, 0},   {50, 5, 204},    {7, 142, 35},
    {2, 234, 173},   {147, 112, 9},   {159, 9, 159},   {16, 42, 42},    {95, 59, 59},    {5, 127, 10},
    {234, 73, 234},  {76, 50, 255},   {111, 166, 66},  {235, 142, 107}, {142, 207, 35},  {250, 153, 204},
    {20, 17, 255},   {0, 255, 227},   {35, 207, 242},  {219, 47, 112},  {16, 191, 216},  {173, 34, 34},
    {66, 66, 211},   {90, 255, 255},  {147, 147, 47},  {147, 79, 47},   {179, 79, 147},  {253, 250, 104},
    {107, 235, 142}, {47, 179, 179},  {212, 47, 219},  {184, 84, 184},  {142, 135, 135}, {228, 128, 228},
    {79, 247, 79},   {204, 250, 153}, {216, 16, 191},  {255, 255, 100}, {135, 142, 35},  {204, 27, 50},
    {19, 219, 112},  {247, 219, 112}, {66, 211, 66},   {227, 0, 255},   {227, 255, 0},   {112, 119, 219},
    {179, 47, 47},   {159, 80, 195},  {91, 216, 216},  {43, 143, 188},  {255, 70, 127},  {219, 112, 19},
    {143, 88, 43},   {88, 143, 234},  {250, 204, 50},  {128, 0, 128},   {242, 135, 107}, {50, 104, 253},
    {150, 50, 204},  {107, 242, 35},  {200, 234, 120}, {247, 112, 150}, {192, 192, 192}, {100, 100, 100},
    {255, 255, 255}, {0, 0, 0},       {0, 0, 0}};

constexpr uint8_t kMap18Red[32] = {0,   0,   0,   0,   0,   40,  80,  120, 150, 170, 190, 210, 255, 240, 220, 200,
                                   190, 170, 150, 130, 110, 90,  70,  60,  50,  30,  20,  0,   0,   0,   0,   0};
constexpr uint8_t kMap18Green[32] = {128, 158, 188, 218, 255, 255, 255, 255, 255, 255, 255,
                                     255, 255, 240, 220, 200, 190, 170, 150, 130, 110, 90,
                                     70,  60,  50,  30,  20,  0,   0,   0,   0,   0};
constexpr uint8_t kMap18Blue[32] = {0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
                                    0,   0,   10,  30,  50,  70,  90,  110, 130, 150, 170,
                                    190, 210, 220, 230, 240, 255, 218, 188, 158, 128};

bool in_range(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Assigns v to field when it lies in [lo, hi].
void take(int32_t* field, int v, int lo, int hi) {
  if (in_range(v, lo, hi)) *field = v;
}

// The style is a set of values, not a range: 91 and 92 lie between accepted numbers and still
// fail.
bool valid_font(const CTovFontSpec& f) {
  return in_range(f.family, 70, 82) && in_range(f.size, 1, 500) && (f.style == 90 || f.style == 93 || f.style == 94) &&
         in_range(f.underlined, 0, 1) && in_range(f.weight, 1, 1000);
}

std::string join(const int* v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ",";
    s += std::to_string(v[i]);
  }
  return s;
}

// The "[Config 2.04]" flag fields, in the order of the flag line.
std::array<bool*, kFlagCount> flag_fields(CTovSettings& s) {
  // The position in this list is the position of the character in the saved line, so an entry put
  // in the middle would shift the meaning of the flags after it in existing files.
  return {&s.SaveErrorFile,  &s.SaveMessageFile,  &s.RestoreMacros,     &s.RestoreSignals, &s.PreselectMacros,
          &s.MacroShowCalls, &s.CaptureMinMax,    &s.ConfirmDelete,     &s.LoadUserMenu,   &s.OpenResultWindow,
          &s.ErrorDialog,    &s.ShowFunctionCalls, &s.DecimalPoint,     &s.MacroWarnings,  &s.ShowTips};
}

// The block reader keeps its stream and fails once the stream ends.
struct BlockReader {
  std::istream& in;
  std::string line;
  // Each call overwrites line, so a value must be used or copied before the next one.
  bool Next() { return read_config_line(in, &line, kBlockLineLimit); }
};

}  // namespace

const ColourMap& default_colour_map() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const ColourMap map = [] {
    ColourMap m{};
    for (int i = 0; i < CTovSettings::kColourCount; ++i)
      for (int c = 0; c < 3; ++c) m[c][i] = kPalette[i][c];
    return m;
  }();
  return map;
}

const ContourMaps& default_contour_maps() {
  static const ContourMaps maps = [] {
    ContourMaps m{};
    for (int i = 0; i < 32; ++i) {
      // map 17: no red, green falling by 8 from 255 to 0, blue the green list reversed
      uint8_t green = static_cast<uint8_t>(i == 0 ? 255 : 248 - 8 * i);
      m[0][i] = 0;
      m[1][i] = green;
      m[2][31 - i] = green;
      m[3][i] = kMap18Red[i];
      m[4][i] = kMap18Green[i];
      m[5][i] = kMap18Blue[i];
      // The third map is the second one with red and blue exchanged; green is the same in both.
      m[6][i] = kMap18Blue[i];
      m[7][i] = kMap18Green[i];
      m[8][i] = kMap18Red[i];
    }
    return m;
  }();
  return maps;
}

// An empty line still counts as read and gives an empty string; only the end of the stream or a
// stream error gives false.
bool read_config_line(std::istream& in, std::string* line, size_t limit) {
  if (!std::getline(in, *line)) return false;
  // The whole line has been taken from the stream by now, so the part cut off is lost and does not
  // turn up as the next line. Cutting comes before the stripping below, so a carriage return that
  // the cut leaves at the end goes too.
  if (line->size() > limit) line->resize(limit);
  // Every carriage return at the end goes: a value ending in one would be
  // written back as a line that reads without it.
  while (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

// Entries of values past the returned count are not touched, so callers must look at the count
// first. With n = 3, "3, 4;5" stores 3 and 4 and returns 2, because ';' is not a comma; "3 ,4"
// returns 1, since a blank is accepted before a number but not before a comma.
int scan_ints(const std::string& text, int* values, int n) {
  const char* p = text.c_str();
  int got = 0;
  while (got < n) {
    if (got > 0) {
      if (*p != ',') break;
      ++p;
    }
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number. The INT_MIN and INT_MAX tests are for platforms where long is wider
    // than int.
    errno = 0;
    long v = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE || v < INT_MIN || v > INT_MAX) break;
    values[got++] = static_cast<int>(v);
    p = end;
  }
  return got;
}

// The two maps are copied from the shared tables, so changing them in one object does not alter
// the defaults. The other fields take the initial values given in the class.
CTovSettings::CTovSettings() : ColourMap(default_colour_map()), ContourMaps(default_contour_maps()) {}

std::string CTovSettings::FontLine(const CTovFontSpec& f) {
  int v[5] = {f.family, f.size, f.style, f.underlined, f.weight};
  return "Font: " + join(v, 5);
}

std::string CTovSettings::ColourLine(const CTovRgb& c) {
  int v[3] = {c.r, c.g, c.b};
  return "Colour: " + join(v, 3);
}

// The target is assigned only after the tag, the format and the ranges have passed, so a rejected
// line leaves the old font whole. ReadConfig relies on this and ignores the result.
bool CTovSettings::ParseFontLine(const std::string& line, CTovFontSpec* f) {
  static const std::string tag = "Font: ";
  if (line.compare(0, tag.size(), tag) != 0 || !check_comma_format(line.c_str(), "Font: %d,%d,%d,%d,%d")) return false;
  int v[5];
  if (scan_ints(line.substr(tag.size()), v, 5) != 5) return false;
  CTovFontSpec read{v[0], v[1], v[2], v[3] != 0 ? 1 : 0, v[4]};
  // The raw number is tested as well because read already holds it reduced to 0 or 1: an
  // underlined value of 2 has become 1 there and would pass valid_font.
  if (!in_range(v[3], 0, 1) || !valid_font(read)) return false;
  *f = read;
  return true;
}

bool CTovSettings::ParseColourLine(const std::string& line, CTovRgb* c) {
  static const std::string tag = "Colour: ";
  if (line.compare(0, tag.size(), tag) != 0 || !check_comma_format(line.c_str(), "Colour: %d,%d,%d")) return false;
  int v[3];
  if (scan_ints(line.substr(tag.size()), v, 3) != 3) return false;
  // One bad part rejects the whole colour: "Colour: 10,20,256" leaves *c unchanged.
  for (int x : v)
    if (!in_range(x, 0, 255)) return false;
  *c = CTovRgb{v[0], v[1], v[2]};
  return true;
}

bool CTovSettings::WriteConfig(std::ostream& out) const {
  if (!out.good()) return false;
  // flag_fields hands out writable pointers because ReadConfig uses the same list; here they are
  // only read.
  CTovSettings& self = const_cast<CTovSettings&>(*this);
  std::string flags;
  // One character per flag without separators; the defaults give "111111111011101".
  for (bool* f : flag_fields(self)) flags += *f ? '1' : '0';
  out << kBlockHeader << "\n" << flags << "\n";
  out << FontLine(ChannelFont) << "\n" << ColourLine(ChannelFontColour) << "\n";
  out << AxisWidth << "," << AxisColour << "\n";
  out << FontLine(AxisFont) << "\n" << ColourLine(AxisFontColour) << "\n";
  out << FontLine(PrintFont) << "\n";
  out << InputDialogMode << "," << MacroDebugLevel << "," << SeparatorIndex << "\n";
  out << PrintFit << "," << ClipboardDefault << "\n";
  out << MessageFileName << "\n" << ErrorFileName << "\n";
  // The test keeps an empty list from wrapping the unsigned subtraction. Three paths give
  // "[Path:2]" followed by entries 1 and 2.
  size_t extra = IncludePaths.size() > 1 ? IncludePaths.size() - 1 : 0;
  out << "[Path:" << extra << "]\n";
  for (size_t i = 1; i < IncludePaths.size(); ++i) out << IncludePaths[i] << "\n";
  out << TipIndex << "," << Spare1 << "," << Spare2 << "\n";
  out << ChannelStyle << "," << ChannelWidth << "," << ChannelColour << "," << ChannelPoint << "\n";
  out << PlotStyle << "," << PlotWidth << "," << PlotColour << "," << PlotPoint << "\n";
  out << "[Colourmap]\n";
  for (int i = 0; i < kSavedColours; ++i)
    out << int(ColourMap[0][i]) << "," << int(ColourMap[1][i]) << "," << int(ColourMap[2][i]) << "\n";
  out << "[Contourmap]\n";
  // Each map takes three rows of the array: m = 1 writes rows 3, 4 and 5 as red, green and blue.
  // That makes 96 lines, and the reader expects exactly as many.
  for (int m = 0; m < 3; ++m)
    for (int i = 0; i < kContourEntries; ++i)
      out << int(ContourMaps[3 * m][i]) << "," << int(ContourMaps[3 * m + 1][i]) << ","
          << int(ContourMaps[3 * m + 2][i]) << "\n";
  return out.good();
}

bool CTovSettings::ReadConfig(std::istream& in) {
  BlockReader r{in, {}};
  do {
    if (!r.Next()) return false;
  } while (r.line.find(kBlockHeader) == std::string::npos);

  if (!r.Next()) return false;
  // A flag line shorter than 15 characters sets only the flags it holds.
  auto flags = flag_fields(*this);
  // Any character other than '1' turns its flag off, and characters past the fifteenth are
  // ignored. "101" sets the first three flags and leaves the other twelve alone.
  for (size_t i = 0; i < flags.size() && i < r.line.size(); ++i) *flags[i] = r.line[i] == '1';

  int v[4];
  // The two numbers are judged separately. On the axis line "20,5" the width 20 is outside 1..10
  // and is dropped, but the colour 5 is taken; "3" alone sets just the width.
  auto two_numbers = [&](int32_t* a, int alo, int ahi, int32_t* b, int blo, int bhi) {
    int n = scan_ints(r.line, v, 2);
    if (n >= 1) take(a, v[0], alo, ahi);
    if (n >= 2) take(b, v[1], blo, bhi);
  };

  if (!r.Next()) return false;
  ParseFontLine(r.line, &ChannelFont);
  if (!r.Next()) return false;
  ParseColourLine(r.line, &ChannelFontColour);
  if (!r.Next()) return false;
  two_numbers(&AxisWidth, 1, 10, &AxisColour, 0, 127);
  if (!r.Next()) return false;
  ParseFontLine(r.line, &AxisFont);
  if (!r.Next()) return false;
  ParseColourLine(r.line, &AxisFontColour);
  if (!r.Next()) return false;
  ParseFontLine(r.line, &PrintFont);
  if (!r.Next()) return false;
  // The line must hold three numbers before any is used, but each is then range-checked alone:
  // "1,9,2" sets the first and third fields and keeps MacroDebugLevel.
  if (check_comma_format(r.line.c_str(), "%d,%d,%d") && scan_ints(r.line, v, 3) == 3) {
    take(&InputDialogMode, v[0], 0, 2);
    take(&MacroDebugLevel, v[1], 0, 3);
    take(&SeparatorIndex, v[2], 0, 4);
  }
  if (!r.Next()) return false;
  two_numbers(&PrintFit, 0, 1, &ClipboardDefault, 0, 3);
  if (!r.Next()) return false;
  // A name of three characters or fewer is ignored and the present one stays, but its line is
  // still consumed to keep the following ones in step.
  if (r.line.size() > 3) MessageFileName = r.line;
  if (!r.Next()) return false;
  if (r.line.size() > 3) ErrorFileName = r.line;

  do {
    if (!r.Next()) return false;
  } while (r.line.find("[Path") == std::string::npos);
  int paths = 0;
  size_t colon = r.line.find("[Path:");
  // The 6 is the length of "[Path:", so "[Path:2]" leaves "2]", and the scan stops at the bracket
  // with 2.
  if (colon != std::string::npos && scan_ints(r.line.substr(colon + 6), v, 1) == 1 &&
      in_range(v[0], 0, kMaxIncludePaths))
    paths = v[0];
  for (int i = 0; i < paths; ++i) {
    if (!r.Next()) return false;
    // Paths are added to the list, which is not cleared, so entry 0 should be in place before the
    // read. In an empty list the first path read would become entry 0, which WriteConfig skips.
    IncludePaths.push_back(r.line);
  }

  if (!r.Next()) return false;
  if (check_comma_format(r.line.c_str(), "%d,%d,%d") && scan_ints(r.line, v, 3) == 3) {
    take(&TipIndex, v[0], 0, INT_MAX);
    Spare1 = v[1];
    Spare2 = v[2];
  }
  // Both lines have the same layout, so pointers in file order let one loop read them with the
  // same ranges.
  const std::array<std::array<int32_t*, 4>, 2> styles = {{{&ChannelStyle, &ChannelWidth, &ChannelColour, &ChannelPoint},
                                                          {&PlotStyle, &PlotWidth, &PlotColour, &PlotPoint}}};
  for (const auto& f : styles) {
    if (!r.Next()) return false;
    if (check_comma_format(r.line.c_str(), "%d,%d,%d,%d") && scan_ints(r.line, v, 4) == 4) {
      take(f[0], v[0], 0, 16);
      take(f[1], v[1], 1, 10);
      take(f[2], v[2], 0, 127);
      take(f[3], v[3], 0, 9);
    }
  }

  // All three parts are checked before one is stored, so an entry never mixes old and new values.
  // A bad line is passed over and the read goes on.
  auto rgb_line = [&](uint8_t* r8, uint8_t* g8, uint8_t* b8) {
    if (scan_ints(r.line, v, 3) != 3) return;
    for (int c = 0; c < 3; ++c)
      if (!in_range(v[c], 0, 255)) return;
    *r8 = static_cast<uint8_t>(v[0]);
    *g8 = static_cast<uint8_t>(v[1]);
    *b8 = static_cast<uint8_t>(v[2]);
  };
  // The marker lines are consumed without being compared; only their position counts.
  if (!r.Next()) return false;  // "[Colourmap]"
  for (int i = 0; i < kSavedColours; ++i) {
    if (!r.Next()) return false;
    rgb_line(&ColourMap[0][i], &ColourMap[1][i], &ColourMap[2][i]);
  }
  if (!r.Next()) return false;  // "[Contourmap]"
  for (int m = 0; m < 3; ++m)
    for (int i = 0; i < kContourEntries; ++i) {
      if (!r.Next()) return false;
      rgb_line(&ContourMaps[3 * m][i], &ContourMaps[3 * m + 1][i], &ContourMaps[3 * m + 2][i]);
    }
  return true;
}

bool CTovSettings::WriteServerConfig(std::ostream& out) const {
  if (!out.good()) return false;
  out << kServerHeader << "\n" << (ServerAnyAddress ? 1 : 0) << "," << ServerPort << "\n";
  return out.good();
}

// Searches from the stream's current position, and ReadConfig stops right after its last line, so
// the two can be called in turn on one stream. Once the header and a line after it are found the
// result is true, even if the numbers on that line were rejected.
bool CTovSettings::ReadServerConfig(std::istream& in) {
  std::string line;
  do {
    if (!read_config_line(in, &line, kBlockLineLimit)) return false;
  } while (line.find(kServerHeader) == std::string::npos);
  if (!read_config_line(in, &line, kBlockLineLimit)) return false;
  int v[2];
  int n = scan_ints(line, v, 2);
  if (n >= 1 && in_range(v[0], 0, 1)) ServerAnyAddress = v[0] == 1;
  if (n >= 2) take(&ServerPort, v[1], 1, 65535);
  return true;
}
