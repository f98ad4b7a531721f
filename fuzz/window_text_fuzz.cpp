// Feeds arbitrary bytes to the window text readers of the drawing, the
// multiple-signal and the scroll canvas; the
// signal bar holds one signal titled "s", and file references point into a
// folder that does not exist. A text that reads is written again by title
// and read back.
#include <wx/init.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "draw/canv_draw.h"
#include "draw/canv_mdraw.h"
#include "draw/canv_sdraw.h"
#include "draw/image_dc.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

namespace {

CTovSignalBar* fuzz_bar() {
  static CTovSignalBar* bar = [] {
    unsetenv("DISPLAY");
    static wxInitializer init;
    draw_init_headless();
    auto* b = new CTovSignalBar;
    auto* s = new CTovSignal;
    float* d = new float[6]{1, 2, 3, 4, 0, 0};
    s->SetData(d, 4);
    s->Scale = 1.0f;
    s->SetTitle("s", 0);
    b->AddSignal(s, true);
    set_signal_bar(b);
    return b;
  }();
  return bar;
}

}  // namespace

// Fontconfig, pango and cairo keep caches for the life of the process once a
// font has been measured; the leak check passes over them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libpango\nleak:libpangoft2\nleak:libcairo\nleak:libglib\nleak:libgobject\n"
         "leak:libharfbuzz\n";
}

// Reads the text into a new canvas; a text that reads is written by title
// and read back into another one.
template <class Canvas>
void read_write_read(const std::string& text, bool multi) {
  const char* folder = "/nonexistent-halvarind-fuzz/win.hvf";
  std::istringstream in(text);
  Canvas canvas(300, 200, multi);
  if (!canvas.ReadWindow(in, folder)) return;
  std::ostringstream out;
  if (!canvas.WriteWindow(out, folder, true)) return;
  std::istringstream again(out.str());
  Canvas back(300, 200, multi);
  back.ReadWindow(again, folder);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_bar();
  const std::string text(reinterpret_cast<const char*>(data), size);
  read_write_read<CTovCanvDraw>(text, false);
  read_write_read<CTovCanvMDraw>(text, true);
  read_write_read<CTovCanvSDraw>(text, true);
  return 0;
}
