// What the canvas commands Cut and Copy need of the clipboard exchange: the
// application installs its exchange object with set_canv_clip_port; without
// one, nothing goes to a clipboard. The clipboard form is the preference
// "By use Clipboard : " (0 ask, 1 text, 2 bitmap, 3 metafile).
#pragma once

#include <wx/image.h>

#include <string>

class CTovSignal;
class CTovCanvDraw;

class CTovCanvClipPort {
 public:
  virtual ~CTovCanvClipPort() = default;
  virtual int ClipboardForm() const = 0;
  virtual void PutText(const std::string& text) = 0;
  virtual void PutBitmap(const wxImage& picture) = 0;
  // The samples of the visible x range [from, to] as text.
  virtual void PutSignalText(const CTovSignal& signal, double from, double to) = 0;
  virtual void PutMetafile(CTovCanvDraw& canvas) = 0;
  // What the clipboard holds.
  virtual int GetKind() = 0;
};

void set_canv_clip_port(CTovCanvClipPort* port);
CTovCanvClipPort* canv_clip_port();
