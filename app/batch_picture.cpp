#include "app/batch_picture.h"

#include "draw/canv_draw.h"
#include "draw/image_dc.h"
#include "draw/picture_save.h"
#include "macro/macro_batch.h"
#include "numlib/bridge.h"
#include "signal/listed_signal.h"

bool save_batch_picture(CTovSignal& signal, const CTovPictureSpec& spec) {
  if (!spec.Ok()) {
    msg_error(spec.Error.c_str());
    return false;
  }
  draw_init_headless();
  CTovCanvDraw canvas(spec.Width, spec.Height, false);
  // The canvas takes a chain through the selection link: draw this signal
  // alone and leave the signal bar's selection chain as it was.
  CTovSignal* const link = signal.NextSelected;
  signal.NextSelected = nullptr;
  canvas.SetSignal(&signal);
  signal.NextSelected = link;
  CTovSigStyle& style = canvas.Style().blocks[0].style;
  if (spec.HasLineWidth) style.drawWidth[0] = spec.LineWidth;
  if (spec.HasLineType) style.lineType[0] = spec.LineType;
  if (spec.HasColour) {
    // The colour is the first channel's; the others follow it through the
    // palette as the default colours do, so no two channels share a colour.
    style.colour[0] = spec.Colour;
    for (int c = 1; c < kStyleChannels; ++c) style.colour[c] = (spec.Colour + c) % 126;
  }
  canvas.RefreshCanvas();
  std::string why;
  if (save_picture_safely(canvas.RenderBitmap(), spec.File, static_cast<wxBitmapType>(spec.BitmapType), &why))
    return true;
  msg_error(("Can't save the picture " + spec.File + ": " + why).c_str());
  return false;
}
