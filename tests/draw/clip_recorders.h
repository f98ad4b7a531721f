// Test support for the clipboard commands: an exchange that records what
// the canvas puts on it, and frame services that record the Error window.
#pragma once

#include <string>
#include <vector>

#include "draw/canv_clip_port.h"
#include "signal/frame_services.h"

struct RecordingClip : CTovCanvClipPort {
  int form = 1;
  std::vector<std::string> texts;
  int bitmaps = 0, signalTexts = 0;
  wxSize bitmapSize;
  std::vector<const CTovSignal*> signalsPut;  // the signals given as text, in order
  int ClipboardForm() const override { return form; }
  void PutText(const std::string& t) override { texts.push_back(t); }
  void PutBitmap(const wxImage& p) override {
    ++bitmaps;
    bitmapSize = p.GetSize();
  }
  void PutSignalText(const CTovSignal& s, double, double) override {
    ++signalTexts;
    signalsPut.push_back(&s);
  }
  void PutMetafile(CTovCanvDraw&) override {}
  int GetKind() override { return 3; }
};

struct ErrorRecorder : CTovFrameServices {
  std::string text;
  void ErrorWindow(const std::string& t) override { text += t; }
};
