/*
 * Turns typed texts and marker positions into checked values for the dialog. The functions keep no
 * state of their own, and the two number readers write their output only on success. A scale is
 * tested as !(scale > 0), which refuses NaN as well as 0 and negative values.
 */
#include "dialogs/canvas_style_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "draw/canv_style.h"
#include "signal/sig_record.h"

std::pair<std::string, std::string> split_units(const std::string& text) {
  const size_t at = text.find(kUnitSeparator);
  if (at == std::string::npos) return {};
  return {text.substr(0, at), text.substr(at + 1)};
}

std::string join_units(const std::string& x, const std::string& y) { return x + kUnitSeparator + y; }

bool read_number(const std::string& text, double* value) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  // strtod leaves end at begin when it reads nothing; isfinite refuses "inf", "nan" and an
  // overflow such as 1e999.
  if (end == begin || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool read_log_base(const std::string& text, double* base) {
  double v = 0.0;
  if (!read_number(text, &v) || !(v > 1.0)) return false;
  *base = v;
  return true;
}

int selector_count(const CTovCanvStyle& canvas, bool perCanvas) {
  const int n = std::clamp<int>(canvas.signalCount, 1, kMaxBlocks);
  return perCanvas && canvas.windowKind == 0 ? 1 : n;
}

double snap_to_samples(double x, double shift, double scale) {
  if (!(scale > 0.0)) return x;
  // With shift 1 and scale 2, x 7.9 gives 3.45, cut to 3, so 7; x 0 lies below the shift and moves
  // up to 1.
  return shift + scale * std::trunc((x - shift) / scale);
}

bool edit_marker_list(std::vector<double>& list, CTovMarkerEdit edit, int selected, double x, size_t limit) {
  const bool inList = selected >= 0 && static_cast<size_t>(selected) < list.size();
  switch (edit) {
    case CTovMarkerEdit::kChange:
      if (!inList) return false;
      list[static_cast<size_t>(selected)] = x;
      break;
    case CTovMarkerEdit::kAdd:
      if (list.size() >= limit) return false;
      list.push_back(x);
      break;
    case CTovMarkerEdit::kDelete:
      if (!inList) return false;
      list.erase(list.begin() + selected);
      // Removal keeps the order, so no sort is needed. After the other two edits the sort can move
      // the entry away from index selected.
      return true;
  }
  // NaN compares equal to everything, so a strict weak order needs it last.
  std::stable_sort(list.begin(), list.end(), [](double a, double b) {
    if (std::isnan(a)) return false;
    return std::isnan(b) || a < b;
  });
  return true;
}

double marker_value(const CTovSigRecord& signal, double pos) {
  if (!(signal.Scale > 0.0f)) return 0.0;
  const double j = std::trunc((pos - signal.Shift) / signal.Scale + 0.5);
  const float* y = signal.GetData(-1);
  // The range is tested on the double, because converting a negative or too large one to size_t is
  // undefined.
  if (y == nullptr || !(j >= 0.0) || j >= signal.GetSize()) return 0.0;
  return y[static_cast<size_t>(j)];
}
