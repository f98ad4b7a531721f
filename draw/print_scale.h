// How a canvas of w x h pixels lies on a printed page of W x H device units:
// scaled to leave at least 50 canvas pixels of margin on every side, and
// centred.
#pragma once

struct CTovPrintPlacement {
  double scale_x = 1.0, scale_y = 1.0;
  int origin_x = 0, origin_y = 0;
};

// sx = W / (w + 100), sy = H / (h + 100); without fit both take the smaller
// (the picture keeps its proportions), with fit they stay apart. The origin
// is ((W - w sx) / 2, (H - h sy) / 2), integer parts. An empty page or
// canvas gives scale 1 and origin 0.
CTovPrintPlacement print_placement(double page_w, double page_h, double canvas_w, double canvas_h, bool fit);
