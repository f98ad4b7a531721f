// What the signal-window tests share: the interactive frame with listed
// signals made to order, the Error window's text, and file helpers.
#pragma once

#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/child_window.h"
#include "app/sig_child.h"
#include "app/text_window.h"
#include "draw/canv_draw.h"
#include "frame_fixture.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

class SignalWindowFixture : public FrameFixture {
 protected:
  // A listed signal of 101 samples per channel (saw teeth) of the kind.
  CTovSignal* AddSignal(const char* title, int32_t type = kSigSignal, int16_t dim = 1) {
    CTovSignal* s = MakeSignal(title, type, dim).release();
    EXPECT_GE(frame_->Core().Bar()->AddSignal(s, false), 0);
    return s;
  }
  // The same signal not listed (kinds the signal bar refuses without their
  // own data, such as grids, can be shown to the acceptance rules so).
  static std::unique_ptr<CTovSignal> MakeSignal(const char* title, int32_t type = kSigSignal, int16_t dim = 1) {
    auto s = std::make_unique<CTovSignal>();
    std::vector<float*> arrays;
    for (int c = 0; c < dim; ++c) {
      auto* data = new float[103]();
      for (int i = 0; i < 101; ++i) data[i] = static_cast<float>((i + 5 * c) % 37);
      arrays.push_back(data);
    }
    if (dim == 1)
      s->SetData(arrays[0], 101);
    else
      s->SetMultiData(arrays.data(), 101, dim);
    s->Scale = 1.0f;
    s->SetTitle(title, 0);
    s->Validate();
    s->Type = type;
    return s;
  }
  wxString ErrorText() const { return frame_->MessageWindowOf(1)->Text()->GetValue(); }
  void ClearErrors() { frame_->MessageWindowOf(1)->Text()->Clear(); }

  // The signal windows open now, in creation order.
  static std::vector<CTovSigChild*> SignalWindows() {
    std::vector<CTovSigChild*> out;
    for (CTovChild* c : CTovChild::Windows())
      if (auto* w = dynamic_cast<CTovSigChild*>(c); w && !w->IsBeingDeleted()) out.push_back(w);
    return out;
  }
  static void CloseAll(const std::vector<CTovSigChild*>& windows) {
    for (CTovSigChild* w : windows) w->Close(true);
    gui_test::settle();
  }
  // The titles of the canvas's signals, in block order.
  static std::vector<std::string> Shown(CTovSigChild* w) {
    std::vector<std::string> out;
    const CTovCanvStyle& st = w->Canvas().Style();
    for (int i = 0; i < st.signalCount; ++i) out.push_back(st.blocks[static_cast<size_t>(i)].listed->Title);
    return out;
  }
  std::filesystem::path UserDir() const { return home_ / ".Halvarind"; }
};

inline std::string file_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
