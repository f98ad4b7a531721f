// The signal kinds, each described once: the drawers that draw it, the
// style a new block of it gets, the drawing styles the style dialog offers,
// whether zoom and position markers are drawn over it, and which windows and
// tables take it.
//
// One row per CTovSigKind value (signal/sig_record.h), in signal_kinds.cpp.
// A value outside the table is described by the row of other kinds, which
// draws it as a sampled series. A new kind is added by adding its row (and,
// when it needs a drawer of its own, a maker in drawer_factory.h): the
// drawer factory, the drawing canvas's block defaults and markers, the style
// dialog's offered styles, the window acceptance rules and the edit-signal
// table's kinds read the row instead of naming kinds. (How the edit-signal
// table lays out the columns of a shown kind stays in app/signal_table.cpp.)
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "draw/drawer_factory.h"

class CTovSignal;

// One bit per CTovLineType code (draw/style_names.h).
using CTovLineStyles = uint32_t;

constexpr CTovLineStyles line_styles(std::initializer_list<int> codes) {
  CTovLineStyles mask = 0;
  for (int c : codes) mask |= CTovLineStyles{1} << c;
  return mask;
}

// The codes of a mask in increasing order (the order the dialog lists them).
std::vector<int> line_style_codes(CTovLineStyles mask);

// How a signal of the kind is drawn: its drawers and the drawing styles
// offered for it. A form without drawers is not drawn (neither axes nor
// curves) and offers no style.
struct CTovKindForm {
  CTovDrawerPair (*drawers)() = nullptr;
  CTovLineStyles lineStyles = 0;
};

// The channel counts a kind with forms by channel count describes (0..3).
inline constexpr int kKindFormDims = 4;

// The style base a new block of the kind starts from.
enum class CTovStyleBase : int8_t {
  kNone,     // none: only the fields of CTovKindStyle are set
  kChannel,  // the channel preferences (CTovSigBlock::SetDefaults)
  kPlot,     // the plot preferences (CTovSigBlock::SetDefaultsAlt)
};

// The style a new block of the kind gets when its drawers are made. A field
// of -1 keeps what the base gives.
struct CTovKindStyle {
  CTovStyleBase base = CTovStyleBase::kChannel;
  // A kind drawn in a style of its own (density bands, contour lines) names
  // it here; the blocks of signals laid over such a kind keep the style
  // they have instead of taking the preferences.
  int16_t lineType = -1;
  int16_t drawWidth = -1;  // of the first channel
  int16_t colour = -1;     // of the first channel
  int16_t colourMap = -1;  // also handed to the signal drawer
  bool firstColour = false;    // every block starts at colour 0, not after the channels before it
  bool titleAbove = false;     // the title stands on a line of its own above the plot
  bool fixedLineType = false;  // lineType is set whenever the drawers are made, a read window too
};

// Where the edit-signal table stands on the kind.
enum class CTovTableUse : int8_t {
  kNone,       // the table does not show it
  kXColumn,    // shown, column 0 holds the x values
  kNoXColumn,  // shown, every column holds data
};

struct CTovSignalKind {
  int32_t type;  // the CTovSigKind value; 0 in the row of other kinds
  const char* name;
  CTovKindForm form;  // the form of every channel count, unless byDim is set
  // The forms by channel count, kKindFormDims of them (plots); higher
  // counts are not drawn.
  const CTovKindForm* byDim = nullptr;
  CTovKindStyle style;
  bool markers = true;  // zoom and position markers are drawn over it
  bool scrolls = true;  // scroll and tag windows take it
  bool mixes = false;   // a signal window mixes it with the other mixing kinds
  CTovTableUse table = CTovTableUse::kNone;
};

// Every row, the row of other kinds last.
std::span<const CTovSignalKind> signal_kinds();
// The row of a kind value (the row of other kinds for a value outside the table).
const CTovSignalKind& signal_kind(int32_t type);
// The form of a signal of the kind with `dim` channels.
const CTovKindForm& kind_form(const CTovSignalKind& kind, int dim);
// The form of a signal; a null signal has the form of other kinds.
const CTovKindForm& signal_form(const CTovSignal* s);
// The kind values whose row has `flag` (mixes, scrolls, markers) equal to `value`.
int32_t kinds_with(bool CTovSignalKind::*flag, bool value = true);
