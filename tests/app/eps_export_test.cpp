// Export window to "*.eps" writes Encapsulated PostScript the size of the
// canvas: the EPSF header, a bounding box of the canvas, and the whole
// drawing inside it (Ghostscript's bbox device measures it when installed).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/eps_export.h"
#include "app/signal_child.h"
#include "signal_window_test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(EncapsulatePage, APageBecomesAPictureOfItsTopLeftCorner) {
  // The sample carries two comments that must vanish, the orientation and the paper size, since an
  // EPS picture has a bounding box in place of a sheet of paper.
  const std::string page =
      "%!PS-Adobe-2.0\n%%Creator: x\n%%Orientation: Portrait\n%%DocumentPaperSizes: A4\n%%EndComments\n"
      "%%BeginProlog\n/a {} def\n%%EndProlog\n%%Page: 1\n1 setlinewidth\nshowpage\n%%Trailer\n%%EOF\n";
  // PostScript counts y upwards from the bottom of the page, so the top 333 units of an 842 high
  // page start at 842 - 333 = 509. The expected "0 -509 translate" moves that strip down to y = 0,
  // and it must come after the page comment and before the first drawing operator.
  const std::string eps = encapsulate_page(page, 842, 460, 333);
  EXPECT_EQ(eps,
            "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 460 333\n%%Creator: x\n%%EndComments\n"
            "%%BeginProlog\n/a {} def\n%%EndProlog\n%%Page: 1\n0 -509 translate\n1 setlinewidth\nshowpage\n"
            "%%Trailer\n%%EOF\n");
  // Each row breaks one precondition: empty text, no PostScript header, no page comment, zero
  // width. The answer to each is an empty string, not a half-converted page.
  const struct {
    const char* text;
    int w, h;
  } refused[] = {{"", 10, 10}, {"not PostScript\n%%Page: 1\n", 10, 10}, {"%!PS-Adobe-2.0\nno page\n", 10, 10},
                 {"%!PS-Adobe-2.0\n%%Page: 1\n", 0, 10}};
  for (const auto& c : refused) EXPECT_EQ(encapsulate_page(c.text, 842, c.w, c.h), "") << c.text;
}

class EpsExportTest : public SignalWindowFixture {};

// The bbox device reports on standard error, hence the "2>" into a side file, which is parsed and
// then removed. The four values count only when true is returned. Paths go into the shell command
// in single quotes, so they must not contain one.
bool gs_bbox(const fs::path& file, int* x0, int* y0, int* x1, int* y1) {
  const fs::path out = file.string() + ".bbox";
  const std::string command =
      "gs -q -dNOPAUSE -dBATCH -dSAFER -dEPSCrop -sDEVICE=bbox '" + file.string() + "' 2> '" + out.string() + "'";
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream in(out);
  bool found = false;
  for (std::string line; !found && std::getline(in, line);)
    found = std::sscanf(line.c_str(), "%%%%BoundingBox: %d %d %d %d", x0, y0, x1, y1) == 4;
  fs::remove(out);
  return found;
}

TEST_F(EpsExportTest, TheWindowBecomesAnEpsPictureOfItsSize) {
  CTovSignalChild* w = frame_->OpenSignalWindow(AddSignal("exported as EPS"));
  ASSERT_NE(w, nullptr);
  w->SetSize(40, 40, 520, 400);
  gui_test::settle();
  const wxSize canvas = w->Canvas().GetCanvasSize();
  const fs::path path = home_ / "w.eps";
  w->ExportWindowAs(path.string());
  ASSERT_TRUE(fs::exists(path)) << ErrorText();
  EXPECT_FALSE(fs::exists(path.string() + ".draft"));
  const std::string text = file_text(path);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the file begins with this header.
  EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 " + std::to_string(canvas.x) + " " +
                           std::to_string(canvas.y) + "\n",
                       0),
            0u)
      << text.substr(0, 200);
  EXPECT_EQ(text.find("%%DocumentPaperSizes"), std::string::npos);
  EXPECT_NE(text.find("(exported as EPS)"), std::string::npos);
  // The skip comes after the text checks, so these still run on a machine without Ghostscript.
  if (std::system("gs --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "Ghostscript is not installed";
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_TRUE(gs_bbox(path, &x0, &y0, &x1, &y1));
  // The drawing lies inside the picture and fills most of it, legend and
  // title at its right-hand top included.
  EXPECT_GE(x0, 0);
  EXPECT_GE(y0, 0);
  EXPECT_LE(x1, canvas.x);
  EXPECT_LE(y1, canvas.y);
  // For a canvas 460 wide the drawing must span more than 368 units.
  EXPECT_GT(x1 - x0, canvas.x * 8 / 10);
  EXPECT_GT(y1 - y0, canvas.y * 8 / 10);
  EXPECT_GT(x1, canvas.x * 9 / 10);
  EXPECT_GT(y1, canvas.y * 9 / 10);
  // For review: the picture as Ghostscript renders it.
  const fs::path shots = gui_test::build_dir() / "screenshots";
  fs::create_directories(shots);
  EXPECT_EQ(std::system(("gs -q -dNOPAUSE -dBATCH -dSAFER -dEPSCrop -sDEVICE=png16m -sOutputFile='" +
                         (shots / "exported_window_eps.png").string() + "' '" + path.string() + "' > /dev/null")
                            .c_str()),
            0);
  w->Close(true);
  gui_test::settle();
}

}  // namespace
