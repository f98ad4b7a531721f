// The clipboard exchange of the main frame: canvases put texts, pictures and
// signal samples on the system clipboard (the CLIPBOARD selection) through it.
// Every operation opens the clipboard and does nothing when that fails.
#pragma once

#include "draw/canv_clip_port.h"
#include "signal/frame_services.h"

#include <functional>
#include <string>

class CTovCanvClip : public CTovCanvClipPort {
 public:
  // form: the clipboard form preference (0 ask, 1 text, 2 bitmap, 3 metafile);
  // format: the export separator and decimal character; confirm asks whether
  // a copy of very many values goes ahead (null: such a copy is refused).
  CTovCanvClip(std::function<int()> form, std::function<CTovAsciiExport()> format,
               std::function<bool(const std::string&)> confirm);

  int ClipboardForm() const override;
  void PutText(const std::string& text) override;
  void PutBitmap(const wxImage& picture) override;
  void PutSignalText(const CTovSignal& signal, double from, double to) override;
  // There are no metafiles here: the canvas's picture goes as a bitmap.
  void PutMetafile(CTovCanvDraw& canvas) override;
  // Canvases never paste: always 3 (none).
  int GetKind() override { return 3; }

  // The clipboard's text, or false (text unchanged) when it holds none.
  bool GetText(std::string* text);
  void Clear();

 private:
  std::function<int()> form_;
  std::function<CTovAsciiExport()> format_;
  std::function<bool(const std::string&)> confirm_;
};
