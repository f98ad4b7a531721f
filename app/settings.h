// CTovSettings: every user preference, held by value in the application
// core, with its defaults and the "[Config 2.04]" block of Halvarind.ini.
//
// The record needs no display: fonts and colours are kept as the numbers the
// ini file stores (CTovFontSpec, CTovRgb), and the GUI turns them into wx
// objects when it draws. Values read from a file are range-checked; a value
// outside its documented range is ignored (the field keeps its value), never
// clamped.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// A font as "Font: family,size,style,underlined,weight" stores it, numbered
// as wxWidgets numbers families, styles and weights.
struct CTovFontSpec {
  int32_t family = 70;  // wxFONTFAMILY_DEFAULT
  int32_t size = 10;
  int32_t style = 90;   // wxFONTSTYLE_NORMAL
  int32_t underlined = 0;
  int32_t weight = 400;  // wxFONTWEIGHT_NORMAL
  bool operator==(const CTovFontSpec&) const = default;
};

struct CTovRgb {
  int32_t r = 0, g = 0, b = 0;
  bool operator==(const CTovRgb&) const = default;
};

class CTovSettings {
 public:
  static constexpr int kColourCount = 129;
  static constexpr int kSavedColours = 126;  // entries 126..128 are never saved
  static constexpr int kContourEntries = 32;
  static constexpr int kMaxIncludePaths = 255;

  CTovSettings();

  bool SaveErrorFile = true;
  bool SaveMessageFile = true;
  bool RestoreMacros = true;
  bool RestoreSignals = true;
  bool CaptureMinMax = true;
  int32_t ChannelStyle = 0;   // 0..16
  int32_t ChannelWidth = 1;   // 1..10
  int32_t ChannelColour = 0;  // 0..127
  int32_t ChannelPoint = 0;   // 0..9
  int32_t PlotStyle = 2;
  int32_t PlotWidth = 2;
  int32_t PlotColour = 0;
  int32_t PlotPoint = 0;
  // The palette: red, green and blue of entries 0..128.
  std::array<std::array<uint8_t, kColourCount>, 3> ColourMap{};
  // The user contour maps 17, 18, 19: R, G, B of each, 32 entries.
  std::array<std::array<uint8_t, kContourEntries>, 9> ContourMaps{};
  int32_t InputDialogMode = 0;  // 0..2
  int32_t PrintFit = 0;         // 0..1
  bool MacroShowCalls = true;
  int32_t MacroDebugLevel = 0;  // 0..3
  bool ConfirmDelete = true;
  bool LoadUserMenu = true;
  bool OpenResultWindow = false;
  bool ErrorDialog = true;
  bool ShowFunctionCalls = true;
  bool DecimalPoint = true;
  int32_t SeparatorIndex = 1;  // 0..4
  bool MacroWarnings = false;
  bool ShowTips = true;
  int32_t TipIndex = 0;
  int32_t Spare1 = 0, Spare2 = 1;
  int32_t ClipboardDefault = 0;  // 0..3
  CTovFontSpec ChannelFont;
  CTovRgb ChannelFontColour{255, 0, 0};  // "RED"
  int32_t AxisColour = 127;
  int32_t AxisWidth = 1;
  CTovFontSpec AxisFont;
  CTovRgb AxisFontColour{0, 0, 0};  // "BLACK"
  CTovFontSpec PrintFont;
  // Entry 0 (the home directory's "hvm" folder) is set at start-up and never saved.
  std::vector<std::string> IncludePaths;
  bool PreselectMacros = true;
  std::string ErrorFileName = "HVerr.txt";
  std::string MessageFileName = "HVmess.txt";
  std::array<std::string, 5> SeparatorStrings{"\t", " ", ";", ",", " "};
  // The command server: loopback only unless ServerAnyAddress is on.
  bool ServerAnyAddress = false;
  int32_t ServerPort = 7483;  // 1..65535

  // The "[Config 2.04]" block. Write: false, writing nothing, when the
  // stream has already failed. Read: skips lines up to the block header;
  // false when the stream ends before or inside the block (the fields read
  // so far keep their new values).
  bool WriteConfig(std::ostream& out) const;
  bool ReadConfig(std::istream& in);

  // The "[Command server]" section written after the block: any-address
  // flag and port. Reading scans for its header; false when it is absent.
  bool WriteServerConfig(std::ostream& out) const;
  bool ReadServerConfig(std::istream& in);

  static std::string FontLine(const CTovFontSpec& f);
  static std::string ColourLine(const CTovRgb& c);
  // true and the value when the line matches and every number is in range.
  static bool ParseFontLine(const std::string& line, CTovFontSpec* f);
  static bool ParseColourLine(const std::string& line, CTovRgb* c);

  bool operator==(const CTovSettings&) const = default;
};

// The default palette and user contour maps (what the constructor sets).
const std::array<std::array<uint8_t, CTovSettings::kColourCount>, 3>& default_colour_map();
const std::array<std::array<uint8_t, CTovSettings::kContourEntries>, 9>& default_contour_maps();

// Reads one line (LF ended, a CR before it dropped), keeping at most limit
// characters of it; false at the end of the stream.
bool read_config_line(std::istream& in, std::string* line, size_t limit);
// Up to n comma-separated integers from the start of text (as "%d,%d,..."
// scans them: leading blanks allowed, scanning stops at the first mismatch);
// returns how many were read.
int scan_ints(const std::string& text, int* values, int n);
