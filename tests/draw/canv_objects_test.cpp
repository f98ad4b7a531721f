// Canvas objects without a display: finding and reshaping objects, zoom
// markers, the clipboard commands through a recording exchange, and the
// exported picture and its file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "canvas_support.h"
#include "clip_recorders.h"
#include "draw/canv_clip_port.h"
#include "draw/picture_save.h"
#include "draw/xpm_reader.h"
#include "filling_disk.h"
#include "numlib/fd_write.h"
#include "signal/frame_services.h"

namespace {

namespace fs = std::filesystem;


// Exercises a 400 by 300 canvas that holds one signal: calls edit its zoom markers and text items,
// and the results are read back from the style model, the recorded clipboard calls, the rendered
// pixels and the files on disk. SetUp gives the canvas its host and signal and draws it once
// before a test body runs. Object calls work in two steps: a find or a click makes an object
// current, and the reshaping, cutting or copying that follows acts on it. The clipboard port
// outlives a fixture, so TearDown takes it out again.
class CanvObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    init_headless_wx();
    // The static runs the handler registration once per process, however many fixtures are built;
    // the comma gives the void call a value to store.
    static const bool handlers = (wxInitAllImageHandlers(), true);
    (void)handlers;
    signal = signals.Add(ramp(101));
    canvas.SetHost(&host);
    canvas.SetSignal(signal);
    canvas.RefreshCanvas();
    set_canv_clip_port(&clip);
  }
  void TearDown() override { set_canv_clip_port(nullptr); }
  std::vector<double> Positions() {
    const CTovSigBlock& b = canvas.Style().blocks[0];
    std::vector<double> v;
    for (int i = 0; i < b.zoomCount; ++i) v.push_back(b.zoomMarkers[static_cast<size_t>(i)].pos);
    return v;
  }
  void Select(int x, int y) { click(canvas, x, y); }

  // Members are destroyed in reverse order, so the canvas goes first, while the host and signals
  // it was given still exist.
  SignalSet signals;
  CTovSignal* signal = nullptr;
  RecordingHost host;
  RecordingClip clip;
  CTovCanvDraw canvas{400, 300, false};
};

TEST_F(CanvObjects, ZoomMarkersStaySortedAndOnlyTheirPositionsMove) {
  CTovSigBlock& b = canvas.Style().blocks[0];
  b.zoomMarkers[0].colour = 5;
  b.zoomMarkers[1].colour = 6;
  EXPECT_TRUE(canvas.AddZoomMarker(5.0));
  EXPECT_TRUE(canvas.AddZoomMarker(2.0));
  EXPECT_TRUE(canvas.AddZoomMarker(5.0));
  EXPECT_EQ(Positions(), (std::vector<double>{2.0, 5.0, 5.0}));
  EXPECT_EQ(b.zoomMarkers[0].colour, 5);  // the settings stay with their places
  EXPECT_EQ(b.zoomMarkers[1].colour, 6);
  EXPECT_TRUE(canvas.DeleteZoomMarker(4.0));  // nearest: the first 5.0
  EXPECT_EQ(Positions(), (std::vector<double>{2.0, 5.0}));
  // Two markers are left, so these 48 additions fill the block's 50 places; one more is refused
  // and the count stays.
  for (int i = 2; i < 50; ++i) EXPECT_TRUE(canvas.AddZoomMarker(10.0 + i));
  EXPECT_FALSE(canvas.AddZoomMarker(1.0));
  EXPECT_EQ(b.zoomCount, 50);
}

TEST_F(CanvObjects, ZoomingToMarkers) {
  // Marker positions include the shift but the style's window does not: markers 2 and 5 give a
  // window from 2 - 1 = 1 to 5 - 1 = 4.
  signal->Shift = 1.0f;
  canvas.AddZoomMarker(5.0);
  canvas.AddZoomMarker(2.0);
  // Two markers: they are the window whatever x is.
  EXPECT_TRUE(canvas.FindZoomMarker(10.0));
  const CTovSigStyle& s = canvas.Style().blocks[0].style;
  EXPECT_DOUBLE_EQ(s.from.x, 1.0);
  EXPECT_DOUBLE_EQ(s.to.x, 4.0);
  canvas.AddZoomMarker(8.0);
  EXPECT_FALSE(canvas.FindZoomMarker(10.0));  // nothing right of x
  // The argument is compared with the stored positions, shift included: 6 lies between markers 5
  // and 8, so the window runs from 4 to 7.
  EXPECT_TRUE(canvas.FindZoomMarker(6.0));
  EXPECT_DOUBLE_EQ(s.from.x, 4.0);
  EXPECT_DOUBLE_EQ(s.to.x, 7.0);
  EXPECT_TRUE(canvas.FindZoomMarker(5.0));  // a marker at x counts as right of it
  EXPECT_DOUBLE_EQ(s.from.x, 1.0);
  EXPECT_DOUBLE_EQ(s.to.x, 4.0);
  // Three markers are set and three windows were taken from them, yet this stays 0: it counts
  // neither.
  EXPECT_EQ(canvas.ZoomCount(), 0);
  CTovCanvDraw empty(100, 100, false);
  EXPECT_FALSE(empty.FindZoomMarker(1.0));
  EXPECT_FALSE(empty.DeleteZoomMarker(1.0));
}

TEST_F(CanvObjects, ObjectsAreFoundAndTakeOnlyLargeEnoughRectangles) {
  CTovRect* item = canvas.AddTextItem(CTovRect{50, 50, 60, 30});
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(canvas.FindObject(110, 80), item);  // edges included
  EXPECT_EQ(canvas.SelKind(), 2);
  EXPECT_EQ(canvas.FindObject(111, 80), nullptr);
  // Width 19 is refused and 20 is taken, but both calls return 0, so only the rectangle shows
  // whether a text item changed.
  EXPECT_EQ(canvas.SetObjectRect(CTovRect{60, 60, 19, 10}), 0);
  EXPECT_EQ(*item, (CTovRect{50, 50, 60, 30}));
  EXPECT_EQ(canvas.SetObjectRect(CTovRect{60, 60, 20, 10}), 0);
  EXPECT_EQ(*item, (CTovRect{60, 60, 20, 10}));
  canvas.SetMode(kModePositioning);
  EXPECT_EQ(canvas.FindObject(200, 150), &canvas.AreaRect());
  EXPECT_EQ(canvas.SetObjectRect(CTovRect{20, 20, 79, 200}), 0);
  // For the plot area the result does tell: 79 wide gives 0, 80 by 80 gives 1.
  EXPECT_EQ(canvas.SetObjectRect(CTovRect{20, 20, 80, 80}), 1);
  EXPECT_EQ(canvas.AreaRect(), (CTovRect{20, 20, 80, 80}));
  canvas.Style().textCount = 30;
  EXPECT_EQ(canvas.AddTextItem(CTovRect{1, 1, 30, 30}), nullptr);
}

TEST_F(CanvObjects, CutAndCopy) {
  ErrorRecorder errors;
  // The recorder is a local object, so the previous services must be back before this test
  // returns.
  CTovFrameServices* previous = set_frame_services(&errors);
  EXPECT_EQ(canvas.Cut(), 0);
  EXPECT_EQ(errors.text, "Error : Can't cut. Please select a frame.\n");
  set_frame_services(previous);

  canvas.SetMode(kModeAnnotation);
  for (int i = 0; i < 3; ++i) {
    // The items start at x 50, 150 and 250 and are 60 wide, so the click at 160 below hits the
    // middle one.
    CTovRect* r = canvas.AddTextItem(CTovRect{50.0 + 100 * i, 50, 60, 30});
    canvas.Style().texts[static_cast<size_t>(i)].text = "text " + std::to_string(i);
    ASSERT_NE(r, nullptr);
  }
  Select(160, 60);
  canvas.Copy();
  EXPECT_EQ(clip.texts, std::vector<std::string>{"text 1"});
  canvas.Cut();
  const CTovCanvStyle& s = canvas.Style();
  // Cutting item 1 of three moves item 2 down into its place and empties the slot left at the end.
  EXPECT_EQ(s.textCount, 2);
  EXPECT_EQ(s.texts[1].text, "text 2");
  EXPECT_EQ(s.texts[2].text, "");
  EXPECT_EQ(canvas.Selected(), nullptr);

  // In the zooming mode a text cut takes the signal out of the canvas.
  canvas.SetMode(kModePositioning);
  Select(200, 150);
  ASSERT_NE(canvas.Selected(), nullptr);
  // The form picks what the exchange receives: 2 takes a bitmap of the whole canvas and leaves the
  // signal in place, 1 takes the signal as text and removes it.
  clip.form = 2;
  EXPECT_EQ(canvas.Cut(), 0);
  EXPECT_EQ(clip.bitmaps, 1);
  EXPECT_EQ(clip.bitmapSize, wxSize(400, 300));
  clip.form = 1;
  EXPECT_EQ(canvas.Cut(), 1);
  EXPECT_EQ(clip.signalTexts, 1);
  EXPECT_EQ(canvas.Style().signalCount, 0);
  EXPECT_EQ(canvas.Paste(), 3);
}

TEST_F(CanvObjects, TheExportedPictureHasTheOverlayButNoFrameAndLeavesTheBufferAlone) {
  // wxImage shares its pixels on plain copying; Copy gives separate ones, so the comparison below
  // can't end up comparing the buffer with itself.
  const wxImage before = canvas.GetBitmap().Copy();
  CTovRect* item = canvas.AddTextItem(CTovRect{60, 40, 80, 50});
  canvas.Style().texts[0].framed = true;
  canvas.AddZoomMarker(50.0);
  canvas.SetMode(kModeAnnotation);
  Select(100, 60);  // the frame is the host's overlay, never in the picture
  wxImage picture = canvas.RenderBitmap();
  EXPECT_EQ(picture.GetSize(), wxSize(400, 300));
  EXPECT_TRUE(dark(picture, 100, 40));   // the item's frame
  EXPECT_TRUE(dark(picture, 60, 65));
  const CTovCanvStyle& s = canvas.Style();
  const int mx = s.WorldToPixelX(50);
  EXPECT_TRUE(dark(picture, mx, static_cast<int>(s.plotRect.y + s.plotRect.h / 2)));  // the zoom marker
  // Guards the checks above: this pixel was not dark before the item was added, so the dark one
  // comes from its frame.
  EXPECT_FALSE(dark(before, 100, 40));
  // The buffer is as it was: moving the item afterwards leaves no trace.
  const wxImage& buffer = canvas.GetBitmap();
  EXPECT_EQ(memcmp(buffer.GetData(), before.GetData(), static_cast<size_t>(buffer.GetWidth() * buffer.GetHeight() * 3)), 0);
  // The top edge now runs from x 200 to 280, so the pixel at 240 is dark and the one at 100 is
  // not.
  item->x = 200;
  const wxImage moved = canvas.RenderBitmap();
  EXPECT_FALSE(dark(moved, 100, 40));
  EXPECT_TRUE(dark(moved, 240, 40));
}

TEST_F(CanvObjects, PictureFilesOfEveryTypeAndFailuresThatLeaveTheOldFile) {
  char tmpl[] = "/tmp/halvarind_picture_XXXXXX";
  // mkdtemp writes the chosen name over the X characters, so the template has to be a writable
  // array.
  const fs::path dir = ::mkdtemp(tmpl);
  const struct {
    const char* name;
    int type;
  } cases[] = {{"p.bmp", kBitmapBmp}, {"p.xpm", kBitmapXpm}, {"p.png", kBitmapPng}, {"p.jpg", kBitmapJpeg}};
  const wxImage expected = canvas.RenderBitmap();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = (dir / c.name).string();
    ASSERT_TRUE(canvas.SaveBitmap(file, c.type, 0));
    wxImage read;
    if (c.type == kBitmapXpm) read = read_xpm(file);
    else ASSERT_TRUE(read.LoadFile(file, static_cast<wxBitmapType>(c.type)));
    ASSERT_TRUE(read.IsOk());
    EXPECT_EQ(read.GetSize(), wxSize(400, 300));
    // Lossless types keep every pixel; JPEG stays close on average.
    long sum = 0;
    // The largest difference of one pixel, summed over its three colours; 0 means that every pixel
    // came back exactly.
    int worst = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) {
        const int d = std::abs(read.GetRed(x, y) - expected.GetRed(x, y)) +
                      std::abs(read.GetGreen(x, y) - expected.GetGreen(x, y)) +
                      std::abs(read.GetBlue(x, y) - expected.GetBlue(x, y));
        sum += d;
        worst = std::max(worst, d);
      }
    // The integer division drops the fraction, so an average below 7 over the three colours
    // together still passes.
    if (c.type == kBitmapJpeg) EXPECT_LE(sum / (400 * 300), 6);
    else EXPECT_EQ(worst, 0);
  }
  // A name taken by a folder and a missing folder fail; nothing is left behind.
  fs::create_directory(dir / "taken.png");
  EXPECT_FALSE(canvas.SaveBitmap((dir / "taken.png").string(), kBitmapPng));
  EXPECT_TRUE(fs::is_directory(dir / "taken.png"));
  EXPECT_FALSE(canvas.SaveBitmap((dir / "no" / "p.png").string(), kBitmapPng));
  EXPECT_FALSE(canvas.SaveBitmap((dir / "p.gif").string(), 13));
  // Counts regular files only: the four pictures saved above, not the folder. A leftover from a
  // failed save would raise it.
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 4u);
  fs::remove_all(dir);
}

TEST_F(CanvObjects, PicturesOnAFullDiskFailWithTheCauseAndKeepTheOldFile) {
  char tmpl[] = "/tmp/halvarind_picture_XXXXXX";
  const fs::path dir = ::mkdtemp(tmpl);
  const wxImage picture = canvas.RenderBitmap();
  const struct {
    const char* name;
    wxBitmapType type;
  } cases[] = {{"p.bmp", wxBITMAP_TYPE_BMP}, {"p.xpm", wxBITMAP_TYPE_XPM}, {"p.png", wxBITMAP_TYPE_PNG},
               {"p.jpg", wxBITMAP_TYPE_JPEG}};
  // With 0 the disk is full from the start; with 100 a part of the picture fits before the room
  // runs out.
  for (const size_t fits : {size_t{0}, size_t{100}}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " with room for " + std::to_string(fits) + " bytes");
      const std::string file = (dir / c.name).string();
      // The temporary stream closes at the end of this statement, so the old contents are on disk
      // before the save starts.
      std::ofstream(file) << "good";
      std::string why;
      filling_disk::room = fits;
      // The replaced write call is put back right after the save, before any check, so that
      // nothing else runs into the full disk.
      const CTovWriteCall previous = set_write_call(filling_disk::write);
      const bool saved = save_picture_safely(picture, file, c.type, &why);
      set_write_call(previous);
      EXPECT_FALSE(saved);
      EXPECT_EQ(why, "No space left on device");
      std::ifstream in(file);
      EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "good");
    }
  }
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 4u);

  // A written picture is a document: its mode follows the umask.
  const mode_t old_mask = ::umask(022);
  const std::string fresh = (dir / "fresh.png").string();
  const bool saved = canvas.SaveBitmap(fresh, kBitmapPng);
  ::umask(old_mask);
  ASSERT_TRUE(saved);
  struct stat st {};
  ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  fs::remove_all(dir);
}

}  // namespace
