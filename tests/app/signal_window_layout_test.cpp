// Multiple-signal and scroll windows under a virtual X server: at their
// default size each trace fills its own area, and the default size grows
// with the number of signals. Screenshot: build/screenshots/.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/sig_child.h"
#include "draw/canvas_window.h"
#include "frame_fixture.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

namespace {

class SignalWindowLayoutTest : public FrameFixture {
 protected:
  // A sine from -1 to 1 of the given periods over 2100 samples.
  CTovSignal* AddSine(const std::string& title, double periods) {
    constexpr int kSamples = 2100;
    auto* s = new CTovSignal;
    auto* data = new float[kSamples + 2]();
    for (int i = 0; i < kSamples; ++i) data[i] = static_cast<float>(std::sin(2 * M_PI * periods * i / kSamples));
    s->SetData(data, kSamples);
    s->Scale = 0.01f;
    s->SetTitle(title.c_str(), 0);
    s->Validate();
    EXPECT_GE(frame_->Core().Bar()->AddSignal(s, false), 0);
    return s;
  }
  // A window of the type on n sines; a scroll window shows a 21st of the x
  // range at a time, so its sines have a period in each part.
  CTovSigChild* Open(int16_t type, int n) {
    CTovSignal* first = nullptr;
    CTovSignal* last = nullptr;
    for (int i = 0; i < n; ++i) {
      CTovSignal* s = AddSine("Sine " + std::to_string(i + 1), (i + 1) * (type == kScrollWindowType ? 21 : 1));
      if (last) last->NextSelected = s;
      else first = s;
      last = s;
    }
    CTovSigChild* w = frame_->OpenWindowOfType(type, first, std::string());
    for (CTovSignal* s = first; s;) {
      CTovSignal* next = s->NextSelected;
      s->NextSelected = nullptr;
      s = next;
    }
    return w;
  }
};

// The rows of the canvas picture on which some trace pixel (not white, not
// the grey of axes and grid) lies, between top and bottom.
int TraceRows(const wxImage& image, int left, int right, int top, int bottom) {
  int rows = 0;
  for (int y = std::max(0, top); y < std::min(bottom, image.GetHeight()); ++y)
    for (int x = std::max(0, left); x < std::min(right, image.GetWidth()); ++x) {
      const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
      const bool grey = std::abs(r - g) < 24 && std::abs(g - b) < 24;
      if (!grey) {
        ++rows;
        break;
      }
    }
  return rows;
}

TEST_F(SignalWindowLayoutTest, EachTraceFillsItsAreaAtTheDefaultSize) {
  struct Case {
    int16_t type;
    int signals;
    const char* picture;
  };
  for (const Case& c : {Case{kMultipleWindowType, 4, "multiple_window_4_signals"},
                        Case{kMultipleWindowType, 3, "multiple_window_3_signals"},
                        Case{kScrollWindowType, 4, "scroll_window_4_signals"}}) {
    SCOPED_TRACE(testing::Message() << c.type << " with " << c.signals);
    CTovSigChild* w = Open(c.type, c.signals);
    ASSERT_NE(w, nullptr);
    gui_test::settle(10);
    if (c.picture) {
      EXPECT_TRUE(gui_test::screenshot(w, c.picture));
    }
    const wxImage image = w->Canvas().GetBitmap();
    ASSERT_TRUE(image.IsOk());
    const int h = image.GetHeight(), width = image.GetWidth();
    // The window holds every signal at a readable height.
    EXPECT_GE(h, 100 * c.signals / (c.type == kMultipleWindowType && c.signals % 2 == 0 ? 2 : 1)) << h;
    EXPECT_LE(w->GetSize().y, wxGetClientDisplayRect().height);
    // Each signal's rows: a sine from -1 to 1 covers most of its strip.
    const int rows = c.type == kMultipleWindowType && c.signals % 2 == 0 ? c.signals / 2 : c.signals;
    const int columns = c.type == kMultipleWindowType && c.signals % 2 == 0 ? 2 : 1;
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        const int top = row * h / rows, bottom = (row + 1) * h / rows;
        const int left = column * width / columns, right = (column + 1) * width / columns;
        const int covered = TraceRows(image, left + 60, right - 10, top, bottom);
        EXPECT_GE(covered, (bottom - top) / 3) << "area " << row << "," << column << ": " << covered << " of "
                                               << bottom - top;
      }
    w->Close(true);
    gui_test::settle(3);
  }
}

}  // namespace
