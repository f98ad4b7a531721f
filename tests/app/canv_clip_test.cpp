// The clipboard exchange: a signal's samples go to the system clipboard as
// text and read back as the same columns.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/canv_clip.h"
#include "app/signal_grid.h"
#include "draw/signal_clip_text.h"
#include "signal/listed_signal.h"
#include "wx_test_env.h"

namespace {

std::unique_ptr<CTovSignal> two_channels(const std::vector<float>& a, const std::vector<float>& b, float scale) {
  auto s = std::make_unique<CTovSignal>();
  const int32_t n = static_cast<int32_t>(a.size());
  float* arrays[2] = {new float[a.size() + 2](), new float[b.size() + 2]()};
  std::copy(a.begin(), a.end(), arrays[0]);
  std::copy(b.begin(), b.end(), arrays[1]);
  s->SetMultiData(arrays, n, 2);
  s->Scale = scale;
  s->Validate();
  return s;
}

CTovAsciiExport format_of(int16_t separator, bool decimal_point) { return {decimal_point, separator}; }

// The text read back as number columns gives the two channels again.
void expect_columns(const std::string& text, const CTovAsciiExport& read, const std::vector<float>& a,
                    const std::vector<float>& b) {
  std::vector<std::vector<float>> cols;
  int32_t rows = 0;
  ASSERT_TRUE(read_number_columns(text, read, &cols, &rows)) << text;
  ASSERT_EQ(rows, static_cast<int32_t>(a.size()));
  ASSERT_EQ(cols.size(), 2u);
  EXPECT_EQ(cols[0], a) << read.separator << read.decimal_point;
  EXPECT_EQ(cols[1], b) << read.separator << read.decimal_point;
}

TEST(CanvClip, SignalTextReadsBackAsTheSameSamples) {
  const std::vector<float> a = {1.0f, 0.125f, -1000.75f, 3.5f}, b = {-0.5f, 2.25f, 3.0f, 0.0f};
  auto s = two_channels(a, b, 1.0f);
  for (const CTovAsciiExport& f : {format_of(0, true), format_of(1, true), format_of(3, true), format_of(3, false),
                                   format_of(2, false)}) {
    std::string text, note, error;
    ASSERT_TRUE(signal_clip_text(*s, clip_span(*s, 0.0, 3.0), f, &text, &note, &error));
    // Read back with the separator actually used (';' is entry 2).
    CTovAsciiExport read = f;
    if (!note.empty()) read.separator = 2;
    expect_columns(text, read, a, b);
  }
}

TEST(CanvClip, SignalTextIsTheNumpyTextAndPastesBackUnchanged) {
  // The texts are numpy.savetxt(f, samples, fmt="%f", delimiter=d) of the
  // float32 samples below; with a decimal comma every '.' becomes ',', and a
  // comma delimiter becomes ';'.
  const std::vector<float> a = {1.0f, 0.125f, -1000.75f, 1e-6f}, b = {-0.5f, 2.25f, 3.0f, 1234.567749f};
  auto s = two_channels(a, b, 1.0f);
  struct Case {
    int16_t separator;
    bool decimal_point;
    const char* text;
  };
  const Case cases[] = {
      {0, true, "1.000000\t-0.500000\n0.125000\t2.250000\n-1000.750000\t3.000000\n0.000001\t1234.567749\n"},
      {1, true, "1.000000 -0.500000\n0.125000 2.250000\n-1000.750000 3.000000\n0.000001 1234.567749\n"},
      {2, true, "1.000000;-0.500000\n0.125000;2.250000\n-1000.750000;3.000000\n0.000001;1234.567749\n"},
      {3, true, "1.000000,-0.500000\n0.125000,2.250000\n-1000.750000,3.000000\n0.000001,1234.567749\n"},
      {0, false, "1,000000\t-0,500000\n0,125000\t2,250000\n-1000,750000\t3,000000\n0,000001\t1234,567749\n"},
      {3, false, "1,000000;-0,500000\n0,125000;2,250000\n-1000,750000;3,000000\n0,000001;1234,567749\n"},
  };
  for (const Case& c : cases) {
    const CTovAsciiExport f = format_of(c.separator, c.decimal_point);
    std::string text, note, error;
    ASSERT_TRUE(signal_clip_text(*s, clip_span(*s, 0.0, 3.0), f, &text, &note, &error));
    EXPECT_EQ(text, c.text) << c.separator << c.decimal_point;
    EXPECT_EQ(note.empty(), c.separator != 3 || c.decimal_point);
    // Pasted with the same settings, the text gives the samples again.
    expect_columns(text, f, a, b);
  }
}

TEST(CanvClip, PutsTextOnTheClipboard) {
  REQUIRE_GUI();
  auto s = two_channels({1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, 0.5f);
  CTovCanvClip clip([] { return 1; }, [] { return format_of(2, true); }, nullptr);
  EXPECT_EQ(clip.ClipboardForm(), 1);
  EXPECT_EQ(clip.GetKind(), 3);
  clip.PutSignalText(*s, 0.4, 0.6);  // samples 0 and 1
  std::string got;
  if (!clip.GetText(&got)) GTEST_SKIP() << "no clipboard on this display";
  EXPECT_EQ(got, "1.000000;4.000000\n2.000000;5.000000\n");
  // A grid signal leaves the clipboard as it was.
  s->Type = kSigGrid;
  clip.PutSignalText(*s, 0.0, 1.0);
  ASSERT_TRUE(clip.GetText(&got));
  EXPECT_EQ(got, "1.000000;4.000000\n2.000000;5.000000\n");
}

}  // namespace
