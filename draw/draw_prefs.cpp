/*
 * Keeps one preferences record for the whole program and hands it out by reference, so
 * set_draw_prefs, which assigns into it, shows through references taken earlier.
 */
#include "draw/draw_prefs.h"

wxFont default_draw_font() { return wxFont(wxFontInfo(10).Family(wxFONTFAMILY_DEFAULT)); }

CTovDrawPrefs::CTovDrawPrefs() : channelFont(default_draw_font()), axisFont(default_draw_font()) {
  for (auto& c : palette) c = {128, 128, 128};
  palette[0] = {255, 0, 0};
  palette[1] = {0, 255, 0};
  palette[2] = {0, 0, 255};
  palette[126] = {255, 255, 255};
  palette[127] = {0, 0, 0};
  palette[128] = {0, 0, 0};
}

namespace {

CTovDrawPrefs& prefs_instance() {
  // Built on the first call, so no font is made during static initialisation.
  static CTovDrawPrefs prefs;
  return prefs;
}

}  // namespace

const CTovDrawPrefs& draw_prefs() { return prefs_instance(); }

void set_draw_prefs(const CTovDrawPrefs& prefs) { prefs_instance() = prefs; }

wxColour palette_colour(int32_t index) {
  // Entry 128 cannot be read through here: 128 and -1 both give entry 0.
  if (index < 0 || index >= 128) index = 0;
  const auto& c = draw_prefs().palette[static_cast<size_t>(index)];
  return wxColour(c[0], c[1], c[2]);
}
