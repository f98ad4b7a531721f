// The own text format (.hva): a tag line "Halvarind 2.0 data file", sixteen
// header lines read by position ("key: value"), a comment block and one line
// per sample index (channel values separated by TAB), or for a grid one value
// per line row after row; a contour signal adds its contour list. The older
// twelve-line layout (a first line naming "Halvarind" or "HalvArind") is read
// too, never written.
#pragma once

#include <iosfwd>

#include "signal/file_handler.h"

class CTovHvaHandler : public CTovFileHandler {
 public:
  CTovHvaHandler() : CTovFileHandler("hva", kFileHva) {}

  // 0, -1 cannot open, -3 title refused or no memory, -5 not this format or
  // a bad header, -6 damaged body.
  int16_t Read(const char* file, CTovSignal* sig) override;
  // 0, -1 cannot create, -6 write failure or more than 128 channels (which
  // no reader of the format keeps). The old file stays on failure.
  int16_t Write(const char* file, CTovSignal* sig) override;

  // Read on an open stream: the tag line decides the layout.
  static int16_t ReadStream(std::istream& in, CTovSignal& sig);
  static int16_t ReadCurrentLayout(std::istream& in, CTovSignal& sig);
  static int16_t ReadOlderLayout(std::istream& in, CTovSignal& sig);
  static int16_t WriteStream(std::ostream& out, const CTovSignal& sig);

  wxDECLARE_DYNAMIC_CLASS(CTovHvaHandler);
};
