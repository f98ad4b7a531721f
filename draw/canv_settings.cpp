// Applying a settings text to the blocks of a canvas style.
#include "draw/canv_style.h"

bool CTovCanvStyle::ApplySettings(const std::string& text, int32_t* width, int32_t* height) {
  int32_t w = 0, h = 0;
  std::string rest = text;
  for (int k = 0; k < signalCount; ++k) {
    const size_t cut = rest.find(';');
    // A missing separator or an empty part ends the walk: "a;;b" gives "a" to block 0 and ";b" to
    // block 1, then stops.
    const bool last = cut == std::string::npos || cut == 0;
    const std::string part = last ? rest : rest.substr(0, cut);
    // Copies, so a part that fails to parse cannot disturb the size kept from earlier ones.
    int32_t pw = w, ph = h;
    if (blocks[static_cast<size_t>(k)].style.ParseSettings(part, &pw, &ph)) {
      w = pw;
      h = ph;
    }
    if (last) break;
    rest.erase(0, cut + 1);
  }
  CheckLogRanges();
  *width = w;
  *height = h;
  return w >= 100 && w <= 1600 && h >= 100 && h <= 1500;
}
