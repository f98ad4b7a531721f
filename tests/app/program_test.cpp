// The built program in its headless modes, started with no X display at all
// and with HOME pointing at a fresh directory: --help, batch runs that
// succeed and fail, what a batch run leaves of the saved session, and the
// silent mode's command server.
#include <algorithm>
#include <cmath>

#include <wx/image.h>
#include <wx/init.h>

#include "app/command_line.h"
#include "draw/canv_draw.h"
#include "draw/contour_maps.h"
#include "draw/signal_draw_grid.h"
#include "draw/image_dc.h"
#include "draw/xpm_reader.h"
#include "numlib/sp/dwt.h"
#include "numlib/sp/wavelet_boundary.h"
#include "program_fixture.h"
#include "signal/listed_signal.h"

using namespace program_test;

TEST_F(ProgramTest, HelpPrintsTheTextsAndTouchesNothing) {
  std::string err;
  EXPECT_EQ(Run({"--help"}, &err), 0);
  EXPECT_EQ(err, full_help_text());
  EXPECT_FALSE(fs::exists(home_ / ".Halvarind"));
}

TEST_F(ProgramTest, BatchRunWritesTheResultAndTheLogs) {
  std::string err;
  const fs::path errors = dir_ / "err.txt", messages = dir_ / "msg.txt";
  EXPECT_EQ(Run({"-b", "-m:Abs(ramp.hva)", "-oabs.hva", "-e" + errors.string(), "-r" + messages.string()}, &err), 0)
      << err << read_text(errors);
  std::vector<float> out = samples_of(dir_ / "abs.hva");
  ASSERT_EQ(out.size(), 5u);
  const float expected[] = {2, 1, 0, 1.5f, 3};
  for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]);
  EXPECT_EQ(read_text(errors).find("Error"), std::string::npos);
  // The user directory is private.
  struct stat st {};
  ASSERT_EQ(::stat((home_ / ".Halvarind").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ProgramTest, MacroFileCallWritesItsValueToTheMessageFile) {
  fs::copy_file(fs::path(HALVARIND_TEST_DATA) / "twice.hvm", dir_ / "twice.hvm");
  std::string err;
  const fs::path messages = dir_ / "msg.txt";
  EXPECT_EQ(Run({"-b", "-mtwice.hvm:Twice(21)", "-r" + messages.string()}, &err), 0) << err;
  EXPECT_EQ(read_text(messages), "42\n");
}

TEST_F(ProgramTest, FailedBatchCallsExitNonZeroWithTheirTexts) {
  struct Case {
    std::vector<std::string> args;
    std::string error_text;
  };
  const Case cases[] = {
      {{"-m:NoSuchFunction(ramp.hva)", "-oout.hva"}, "Can't start the macro, can't find ID."},
      {{"-m:Abs(missing.hva)", "-oout.hva"}, "Can't load signal file"},
      {{"-m:Abs(ramp.hva,3)", "-oout.hva"}, "Number of parameters incorrect for this function"},
      {{}, "Can't start the macro, can't find ID."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error_text);
    const fs::path errors = dir_ / "err.txt";
    fs::remove(errors);
    std::vector<std::string> args = {"-b", "-e" + errors.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string err;
    EXPECT_NE(Run(args, &err), 0);
    EXPECT_NE(read_text(errors).find(c.error_text), std::string::npos) << read_text(errors);
    EXPECT_NE(err.find("The batch call failed; its errors are in " + errors.string()), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir_ / "out.hva"));
  }
}

// Fontconfig, pango and cairo keep caches for the life of this process once
// it has drawn a picture.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libpango\nleak:libpangoft2\nleak:libcairo\nleak:libglib\nleak:libgobject\n"
         "leak:libharfbuzz\n";
}

// The image handlers and drawing lists of this test process (no display).
void init_image_reading() {
  static const bool done = [] {
    static wxInitializer init;
    wxInitAllImageHandlers();
    draw_init_headless();
    return init.IsOk();
  }();
  (void)done;
}

TEST_F(ProgramTest, BatchPicturesAreDrawnWithoutADisplay) {
  init_image_reading();
  const struct {
    const char* name;
    bool lossless;
  } cases[] = {{"abs.png", true}, {"abs.bmp", true}, {"abs.xpm", true}, {"abs.jpg", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string err;
    const fs::path errors = dir_ / "err.txt";
    ASSERT_EQ(Run({"-b", "-m:Abs(ramp.hva)", "-oabs.hva", std::string("-p") + c.name + ":600;400;0;1;1",
                   "-e" + errors.string()},
                  &err),
              0)
        << err << read_text(errors);
    const std::string file = (dir_ / c.name).string();
    wxImage picture = std::string(c.name).ends_with(".xpm") ? read_xpm(file) : wxImage(file);
    ASSERT_TRUE(picture.IsOk());
    ASSERT_EQ(picture.GetSize(), wxSize(600, 400));
    // Where the curve must lie: a canvas of the same size over the result.
    CTovSignal result;
    ASSERT_GE(result.LoadSignal((dir_ / "abs.hva").string()), 0);
    CTovCanvDraw canvas(600, 400, false);
    canvas.SetSignal(&result);
    const CTovCanvStyle& style = canvas.Style();
    canvas.RefreshCanvas();
    const wxColour curve = CTovSigStyle::GetColour(1), background = CTovSigStyle::GetColour(126);
    const auto distance = [&](int x, int y, const wxColour& want) {
      return std::abs(picture.GetRed(x, y) - want.Red()) + std::abs(picture.GetGreen(x, y) - want.Green()) +
             std::abs(picture.GetBlue(x, y) - want.Blue());
    };
    // Lossless pictures hold the exact background and a curve antialiased:
    // a pixel the curve passes through is nearer its colour than the
    // background's; JPEG smears a one-pixel line, which still stands out
    // from the background.
    const auto near = [&](int x, int y, const wxColour& want) {
      if (c.lossless)
        return want == background ? distance(x, y, want) == 0 : distance(x, y, want) < distance(x, y, background);
      return want == background ? distance(x, y, background) <= 60 : distance(x, y, background) > 60;
    };
    // Each sample on its predicted pixel; JPEG within a row.
    const auto on_curve = [&](int x, int y) {
      return near(x, y, curve) || (!c.lossless && (near(x, y - 1, curve) || near(x, y + 1, curve)));
    };
    for (int i = 0; i < result.GetSize(); ++i)
      EXPECT_TRUE(on_curve(style.WorldToPixelX(i * result.Scale), style.WorldToPixelY(result.GetData(1)[i]))) << i;
    // Halfway between samples 3 (1.5) and 4 (3), the line is at 2.25, within
    // the one-pixel rounding of a slanted line.
    const int mx = style.WorldToPixelX(3.5 * result.Scale), my = style.WorldToPixelY(2.25);
    EXPECT_TRUE(near(mx, my, curve) || near(mx, my - 1, curve) || near(mx, my + 1, curve));
    // Inside the plot, away from the curve, the canvas colour.
    const int bx = style.WorldToPixelX(0.5 * result.Scale), by = style.WorldToPixelY(0.2);
    EXPECT_TRUE(near(bx, by, background));
  }
}

TEST_F(ProgramTest, BatchPictureOfAGridDrawsItsSurface) {
  init_image_reading();
  // A 6 x 5 grid v(r, c) = r + c: values 0..9.
  {
    CTovSignal grid;
    float** rows = grid.Grid.Alloc(6, 5);
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 6; ++c) rows[r][c] = static_cast<float>(r + c);
    grid.Grid.yscale = 1.0;
    grid.Type = kSigGrid;
    grid.Scale = 1.0f;
    ASSERT_GE(grid.SaveSignal((dir_ / "grid.hvb").string()), 0);
  }
  std::string err;
  const fs::path errors = dir_ / "err.txt";
  ASSERT_EQ(Run({"-b", "-m:AddConst(grid.hvb,0)", "-ogrid_out.hvb", "-psurface.png:400;300;12", "-e" + errors.string()},
                &err),
            0)
      << err << read_text(errors);
  wxImage picture((dir_ / "surface.png").string());
  ASSERT_TRUE(picture.IsOk());
  ASSERT_EQ(picture.GetSize(), wxSize(400, 300));
  const auto colour_at = [&](int x, int y) { return wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)); };
  // The canvas around the box.
  EXPECT_EQ(colour_at(3, 3), CTovSigStyle::GetColour(126));
  // Where the first face lies: the same canvas drawn here.
  CTovSignal result;
  ASSERT_GE(result.LoadSignal((dir_ / "grid_out.hvb").string()), 0);
  CTovCanvDraw canvas(400, 300, false);
  canvas.SetSignal(&result);
  canvas.Style().blocks[0].style.lineType[0] = 12;
  canvas.RefreshCanvas();
  auto* drawer = dynamic_cast<CTovSignalDrawGrid*>(canvas.Style().blocks[0].signalDraw.get());
  ASSERT_NE(drawer, nullptr);
  double x, y;
  // Face (0, 0) spans columns and rows 1..2 of the mesh; it lies nearest the
  // default eye (azimuth 230, elevation 15) and lowest, so nothing covers
  // it. Its highest corner is 2 of 0..9: colour index trunc(2 / 9 * 31) = 6
  // of the surface's colour map 0.
  // Its centre is at the height of value 1 (vertex 1).
  drawer->Engine().Project(1.5, 1.5, drawer->Engine().Vertex(1)[2], &x, &y);
  const uint8_t *red, *green, *blue;
  contour_colour_map(0, &red, &green, &blue);
  EXPECT_EQ(colour_at(static_cast<int>(x), static_cast<int>(y)), wxColour(red[6], green[6], blue[6]));
}

TEST_F(ProgramTest, ABadPictureSpecificationFailsTheRunAndWritesNoFile) {
  std::string err;
  const fs::path errors = dir_ / "err.txt";
  EXPECT_NE(Run({"-b", "-m:Abs(ramp.hva)", "-oabs.hva", "-pabs.png:600;abc", "-e" + errors.string()}, &err), 0);
  EXPECT_NE(read_text(errors).find("Bad picture specification (abs.png:600;abc): the height must be a whole number "
                                   "from 1 to 1600."),
            std::string::npos)
      << read_text(errors);
  EXPECT_FALSE(fs::exists(dir_ / "abs.png"));
  EXPECT_FALSE(fs::exists(dir_ / "abs.hva"));
}

TEST_F(ProgramTest, BatchRunKeepsTheSavedSession) {
  const fs::path user = home_ / ".Halvarind";
  write_text(user / "sig.hvs", "saved signal set");
  write_text(user / "win0.hvf", "saved window");
  std::string err;
  Run({"-b", "-m:Abs(ramp.hva)", "-oabs.hva"}, &err);
  EXPECT_EQ(read_text(user / "sig.hvs"), "saved signal set");
  EXPECT_EQ(read_text(user / "win0.hvf"), "saved window");
  EXPECT_FALSE(fs::exists(user / "Halvarind.ini"));
}

TEST_F(ProgramTest, SilentModeServesTheCommandPortUntilQuit) {
  const int port = free_port();
  write_text(home_ / ".Halvarind" / "Halvarind.ini", "Halvarind\n[Command server]\n0," + std::to_string(port) + "\n");
  const fs::path errors = dir_ / "err.txt";
  pid_t pid = Start({"-bs", "-e" + errors.string()}, dir_ / "stderr.txt");
  int fd = connect_retrying(port);
  ASSERT_GE(fd, 0) << read_text(dir_ / "stderr.txt");
  EXPECT_TRUE(request(fd, "-m:Abs(ramp.hva)\n-osilent.hva\n"));
  EXPECT_TRUE(request(fd, "-s\n"));
  EXPECT_EQ(samples_of(dir_ / "silent.hva").size(), 5u) << read_text(errors);
  EXPECT_TRUE(request(fd, "-q\n-iramp.hva\n"));
  ::close(fd);
  EXPECT_EQ(Wait(pid), 0);
  EXPECT_FALSE(fs::exists(home_ / ".Halvarind" / "sig.hvs"));
}

TEST_F(ProgramTest, InteractiveRunClosesOnQuitAndSavesItsFiles) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  keep_display_ = true;
  const int port = free_port();
  write_text(home_ / ".Halvarind" / "Halvarind.ini", "Halvarind\n[Command server]\n0," + std::to_string(port) + "\n");
  pid_t pid = Start({"ramp.hva"}, dir_ / "stderr.txt");
  int fd = connect_retrying(port);
  ASSERT_GE(fd, 0) << read_text(dir_ / "stderr.txt");
  EXPECT_TRUE(request(fd, "-q\n"));
  ::close(fd);
  EXPECT_EQ(Wait(pid), 0) << read_text(dir_ / "stderr.txt");
  const std::string ini = read_text(home_ / ".Halvarind" / "Halvarind.ini");
  EXPECT_NE(ini.find("[Config 2.04]"), std::string::npos);
  EXPECT_NE(ini.find("[Command server]\n0," + std::to_string(port)), std::string::npos);
  // The signal given on the command line is in the saved signal set.
  EXPECT_TRUE(fs::exists(home_ / ".Halvarind" / "sig.hvs"));
}

TEST_F(ProgramTest, InteractiveRunWithoutADisplaySaysSo) {
  std::string err;
  EXPECT_EQ(Run({}, &err), 1);
  EXPECT_NE(err.find("no display"), std::string::npos);
}

TEST_F(ProgramTest, AnalysisFunctionsRunInBatch) {
  // ramp.hva: -2, -1, 0, 1.5, -3 with step 0.5.
  struct Case {
    std::string call;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {"Integrate(ramp.hva)", {0, -0.5f, -0.5f, 0.25f, -1.25f}},
      {"Derive(ramp.hva,1)", {1.5f, 2, 2.5f, -3, -8.5f}},
      {"MomMean(ramp.hva,1)", {-2, -1.5f, -0.75f, 0.375f, -1.3125f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    fs::remove(dir_ / "out.hva");
    std::string err;
    const fs::path errors = dir_ / "err.txt";
    EXPECT_EQ(Run({"-b", "-m:" + c.call, "-oout.hva", "-e" + errors.string()}, &err), 0) << err << read_text(errors);
    const std::vector<float> out = samples_of(dir_ / "out.hva");
    ASSERT_EQ(out.size(), c.expected.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-5) << i;
  }
}

TEST_F(ProgramTest, FourierFunctionsRunInBatchAndKeepTheSpectralOptionsOfAMacro) {
  // sin(2 pi 8 j / 64): one bin of every 64-sample segment.
  {
    CTovSignal sine;
    float* x = new float[258];
    for (int j = 0; j < 256; ++j) x[j] = static_cast<float>(std::sin(2 * 3.14159265358979 * 8 * j / 64));
    sine.SetData(x, 256);
    sine.Scale = 0.01f;
    sine.SetTitle("sine", 0);
    sine.Validate();
    ASSERT_GE(sine.SaveSignal((dir_ / "sine.hva").string()), 0);
  }
  const struct {
    const char* call;
    size_t size;
  } calls[] = {
      {"-m:PowerSpect(sine.hva,64,0)", 32},   {"-m:FFT(sine.hva)", 256},
      {"-m:LowPass(sine.hva,10)", 256},       {"-m:FIRLowPass(sine.hva,1,0,30,0.02,10)", 256},
      {"-m:IIRLowPass(sine.hva,0,4,0.5,30,10)", 256},
  };
  for (const auto& c : calls) {
    std::string err;
    const fs::path errors = dir_ / "err.txt";
    fs::remove(dir_ / "out.hva");
    EXPECT_EQ(Run({"-b", c.call, "-oout.hva", "-e" + errors.string()}, &err), 0) << c.call << err << read_text(errors);
    EXPECT_EQ(samples_of(dir_ / "out.hva").size(), c.size) << c.call;
  }

  // SpectralOptions inside a macro holds for its later calls: with the boxcar
  // window the sine leaks into no other bin, P[8] = 2 (64/2)^2 dt / 64.
  write_text(dir_ / "boxcar.hvm",
             "export signal Boxcar(signal s) { signal r; SpectralOptions(0, 2); r = PowerSpect(s, 64, 0); return r; }\n");
  std::string err;
  const fs::path errors = dir_ / "err.txt";
  EXPECT_EQ(Run({"-b", "-mboxcar.hvm:Boxcar(sine.hva)", "-obox.hva", "-e" + errors.string()}, &err), 0)
      << err << read_text(errors);
  const std::vector<float> p = samples_of(dir_ / "box.hva");
  ASSERT_EQ(p.size(), 32u);
  EXPECT_NEAR(p[8], 32 * 0.01, 1e-4);
  EXPECT_NEAR(p[7], 0, 1e-6);
  EXPECT_NEAR(p[9], 0, 1e-6);
}

// Nonlinear functions from the batch command line: a result signal, a result
// text in the message file, and a refused call that writes no file.
TEST_F(ProgramTest, NonlinearBatchCallsWriteTheirResultsAndTexts) {
  {
    std::vector<float> x;
    double a = 0.1, b = 0.0;
    for (int i = 0; i < 3000; ++i) {
      const double next = 1.0 - 1.4 * a * a + b;
      b = 0.3 * a;
      a = next;
      if (i >= 1000) x.push_back(static_cast<float>(a));
    }
    CTovSignal henon;
    float* data = new float[x.size() + 2];
    std::copy(x.begin(), x.end(), data);
    henon.SetData(data, static_cast<int32_t>(x.size()));
    henon.Scale = 1;
    henon.UnitX = "s";
    henon.SetTitle("henon", 0);
    henon.Validate();
    ASSERT_GE(henon.SaveSignal((dir_ / "henon.hva").string()), 0);
  }
  const fs::path errors = dir_ / "err.txt", messages = dir_ / "msg.txt";
  std::string err;
  EXPECT_EQ(Run({"-b", "-m:CorrIntegral(henon.hva,1,2,0.03,0.2,6)", "-oci.hva", "-e" + errors.string()}, &err), 0)
      << err << read_text(errors);
  CTovSignal ci;
  ASSERT_GE(ci.LoadSignal((dir_ / "ci.hva").string()), 0);
  EXPECT_EQ(ci.GetSize(), 7);
  EXPECT_NEAR(ci.Shift, std::log10(0.03), 1e-5);
  EXPECT_EQ(ci.GetTitle(), "CorrInt(henon)");

  EXPECT_EQ(Run({"-b", "-m:LLE(henon.hva,2,12,2)", "-e" + errors.string(), "-r" + messages.string()}, &err), 0)
      << err << read_text(errors);
  const std::string text = read_text(messages);
  ASSERT_EQ(text.rfind("Largest Lyapunov exponent (LLE):\n", 0), 0u) << text;
  EXPECT_NEAR(std::stod(text.substr(33)), 0.42, 0.03);
  EXPECT_NE(text.find(" nats/s\n"), std::string::npos) << text;

  // Any number of inputs: the Delta test takes them from a macro as a signal array.
  write_text(dir_ / "delta.hvm",
             "export signal D(signal a, signal b, signal c) { signal s[3]; signal r; s[0] = a; s[1] = b; "
             "s[2] = c; r = DeltaTest(s, 1); return r; }\n");
  fs::remove(messages);
  EXPECT_EQ(Run({"-b", "-mdelta.hvm:D(henon.hva,ci.hva,henon.hva)", "-odelta.hva", "-e" + errors.string(),
                 "-r" + messages.string()},
                &err),
            0)
      << err << read_text(errors);
  EXPECT_EQ(read_text(messages).rfind("Dependability Indices from Delta-Test:\nSignal  1: Reference Signal\n"
                                      "Signal  3: ",
                                      0),
            0u)
      << read_text(messages);
  EXPECT_EQ(samples_of(dir_ / "delta.hva").size(), 2u);

  fs::remove(errors);
  EXPECT_NE(Run({"-b", "-m:CorrDimension(henon.hva,1,3,3,0.11,0.13)", "-ocd.hva", "-e" + errors.string()}, &err), 0);
  const std::string refused = read_text(errors);
  EXPECT_EQ(refused.rfind("Check parameters!\n", 0), 0u) << refused;
  EXPECT_EQ(refused.find("Error"), std::string::npos) << refused;
  EXPECT_FALSE(fs::exists(dir_ / "cd.hva"));
}

// A macro file that defines a wavelet and decomposes with it in one batch
// run gives the transform of that wavelet; a plain call uses the start-up
// wavelet (Daubechies 4, periodic).
TEST_F(ProgramTest, BatchMacroDefinesAWaveletAndDecomposesWithIt) {
  std::vector<float> x(1024);
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(std::sin(0.02 * static_cast<double>(i)) + 1e-3 * i);
  std::string hva =
      "Halvarind 2.0 data file\ndatatype: SIGNAL\ntitle: x\nxsize: 1024\nysize: 0\nxscale: 1\nyscale: 0\ndim: 1\n"
      "xshift: 0\nyshift: 0\nxunit: s\nyunit: V\nzunit: \nwavelettype: \nwaveletname: \noctaves: 0\nvoices: 0\n"
      "begin comment\nend comment\n";
  for (float v : x) hva += std::to_string(v) + "\n";
  write_text(dir_ / "in.hva", hva);
  for (float& v : x) v = std::stof(std::to_string(v));  // the samples as the file holds them
  write_text(dir_ / "wave.hvm",
             "export signal Decomp(signal s) { signal r; DefWavelet(\"Spline\", 3, 5); r = WaveletDecomp(s, 5); "
             "return r; }\n");
  const fs::path errors = dir_ / "err.txt";
  std::string err;
  ASSERT_EQ(Run({"-b", "-mwave.hvm:Decomp(in.hva)", "-oout.hva", "-e" + errors.string()}, &err), 0)
      << err << read_text(errors);
  CTovSignal out;
  ASSERT_GE(out.LoadSignal((dir_ / "out.hva").string()), 0);
  EXPECT_EQ(out.Type, kSigDwt);
  EXPECT_EQ(out.Noct, 5);
  ASSERT_EQ(out.GetSize(), 1024);
  ASSERT_EQ(Run({"-b", "-m:WaveletDecomp(in.hva,4)", "-oplain.hva", "-e" + errors.string()}, &err), 0)
      << err << read_text(errors);
  const std::vector<float> plain = samples_of(dir_ / "plain.hva");
  ASSERT_EQ(plain.size(), 1024u);
  struct Expected {
    short type, order1, order2, octaves;
    const std::vector<float>* got;
  };
  const std::vector<float> macro(out.GetData(1), out.GetData(1) + out.GetSize());
  for (const Expected& e : {Expected{1, 3, 5, 5, &macro}, Expected{0, 4, 0, 4, &plain}}) {
    create_wavelet(e.type, e.order1, e.order2, nullptr);
    set_boundary_treatment(kBoundaryPeriodic);  // the start-up treatment
    std::vector<float> want = x;
    dwt(want.data(), 1024, e.octaves);
    for (size_t i = 0; i < want.size(); ++i)
      EXPECT_NEAR((*e.got)[i], want[i], 1e-5 * std::max(1.0f, std::fabs(want[i]))) << e.order1 << " " << i;
  }
}
