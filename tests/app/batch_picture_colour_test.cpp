// Batch pictures (-p) of multi-channel series: the colour field colours the
// first channel and every other channel keeps a colour of its own, read
// back from the saved picture on the rows the canvas mapping predicts.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "app/batch_picture.h"
#include "draw/canv_draw.h"
#include "draw/draw_prefs.h"
#include "draw/draw_test_support.h"
#include "draw/sig_style.h"
#include "macro/macro_batch.h"
#include "picture_file.h"

namespace {

TEST(BatchPictureColour, TheColourFieldColoursTheFirstChannelAndTheOthersStayDistinct) {
  init_headless_wx();
  // A palette of distinct colours, so distinct indices show as distinct pixels.
  CTovDrawPrefs prefs;
  for (size_t i = 0; i < 126; ++i)
    prefs.palette[i] = {static_cast<uint8_t>(2 * i), static_cast<uint8_t>(250 - 2 * i), static_cast<uint8_t>(i % 2 ? 40 : 160)};
  set_draw_prefs(prefs);
  // Three flat channels at 1, 2 and 3: three horizontal lines.
  const std::vector<float> one(20, 1.0f), two(20, 2.0f), three(20, 3.0f);
  for (int colour : {2, 1, 125, 127}) {
    SCOPED_TRACE(colour);
    auto s = make_channels({one, two, three});
    CTovPictureSpec spec;
    spec.File = temp_picture_name(".bmp");
    ASSERT_FALSE(spec.File.empty());
    spec.Width = 400;
    spec.Height = 300;
    spec.LineType = 0;
    spec.LineWidth = 1;
    spec.Colour = colour;
    spec.HasLineType = spec.HasLineWidth = spec.HasColour = true;
    spec.BitmapType = 1;
    ASSERT_TRUE(save_batch_picture(*s, spec));
    wxImage img;
    ASSERT_TRUE(img.LoadFile(wxString::FromUTF8(spec.File), wxBITMAP_TYPE_BMP));
    std::remove(spec.File.c_str());

    // The same canvas drawn for its mapping.
    CTovCanvDraw twin(400, 300, false);
    twin.SetSignal(s.get());
    twin.RefreshCanvas();
    CTovCanvStyle& st = twin.Style();
    st.plotRect = twin.SavedPlotRect();
    st.current = 0;
    // Between two samples, where no segment ends (ends blend antialiased).
    const int x = st.WorldToPixelX(10.5);
    std::set<std::tuple<int, int, int>> seen;
    for (int c = 0; c < 3; ++c) {
      const int y = st.WorldToPixelY(c + 1.0);
      const wxColour got(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
      EXPECT_NE(got, *wxWHITE) << "channel " << c << " at " << x << "," << y;
      if (c == 0) {
        EXPECT_EQ(got, st.blocks[0].style.GetDrawColour(colour));
      }
      seen.insert({got.Red(), got.Green(), got.Blue()});
    }
    EXPECT_EQ(seen.size(), 3u);  // no two channels share a colour
  }
  set_draw_prefs(CTovDrawPrefs());
}

}  // namespace
