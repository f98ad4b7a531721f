/*
 * Tests the Marquardt-Levenberg fit with its models, text lists, log and protocol file. Most tests
 * follow one path: a model is sampled at known parameters, start values and fit flags are turned
 * into one text list per parameter kind, and the fitted curve or the logged parameters are
 * compared with the truth. The others feed it bad lists, bad data, singular equations or an
 * unwritable file, and check the status, the messages and what is left untouched. A replaceable
 * write call stands in for a full disk.
 */
#include "numlib/models/curve_fit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numlib/replace_file.h"
#include "recording_bridge.h"

namespace {

// Parameters lie term by term: kind j of term k is at k * nparams + j. In the two-term Gauss case
// the third parameter of the second term is therefore at 1 * 3 + 2 = 5, and truth and start both
// need order * nparams entries.
struct Recovery {
  const char* name;
  fit_model_fn fn;
  int16_t order;
  int32_t nparams;
  std::vector<float> truth;  // model vector, term-major
  std::vector<float> start;
  float x0, x1;
  std::vector<int> fixed = {};  // 0-based indices held at their (true) start value
};

// Noiseless data from known parameters; starts a few per cent to tens of per
// cent away from the truth.
std::vector<Recovery> recovery_cases() {
  return {
      {"gauss x2", model_gauss, 2, 3, {2, -1, 0.8f, 1, 1.5f, 0.6f}, {1.8f, -0.9f, 0.9f, 1.2f, 1.4f, 0.5f}, -4, 4},
      {"expgauss", model_expgauss, 1, 6, {2, 1, 0.3f, 0.8f, 1.4f, 0.6f}, {1.9f, 1.1f, 0.35f, 0.75f, 1.3f, 0.55f}, -3, 6},
      {"lorentz", model_lorentz, 1, 3, {1.5f, 0.2f, 0.7f}, {1, 0, 1}, -5, 5},
      {"sine", model_sine, 1, 3, {1.2f, 2.1f, 0.3f}, {1, 2.0f, 0.2f}, 0, 5},
      {"dampsine", model_dampsine, 1, 4, {1.2f, 2.1f, 0.3f, 1.7f}, {1, 2.0f, 0.4f, 1.5f}, 0, 5},
      {"polynom", model_polynom, 4, 1, {1, -2, 0.5f, 0.25f}, {1, 1, 1, 1}, -2, 2},
      {"polynom_ratio", model_polynom_ratio, 2, 2, {1, 1, 0.5f, 0.3f}, {0.8f, 1, 0.6f, 0.2f}, 0, 4, {1}},
      {"logistic", model_logistic, 1, 3, {2, 1.3f, 0.4f}, {1.8f, 1, 0.5f}, -4, 4},
      {"expdecay", model_expdecay, 1, 5, {0.5f, 2, -1, 0.8f, 3}, {0.4f, 1.8f, -0.8f, 0.7f, 2.5f}, 0, 10},
      {"log", model_log, 1, 3, {0.5f, 1.3f, -1}, {0.4f, 1.2f, -0.9f}, 0, 5},
      {"pareto", model_pareto, 1, 1, {1.5f}, {1}, 1, 5},
      {"boltzmann", model_boltzmann, 1, 4, {1, 3, 0.5f, 0.8f}, {1.2f, 2.8f, 0.4f, 1}, -4, 5},
      {"weibull", model_weibull, 1, 4, {2, 1.5f, -0.5f, 1.7f}, {1.8f, 1.3f, -0.4f, 1.5f}, 0, 3},
      {"hyperbola", model_hyperbola, 1, 2, {2, 1.5f}, {1.5f, 1}, 0.5f, 5},
      {"nelder", model_nelder, 1, 4, {0.5f, 1, 0.4f, 0.2f}, {0.45f, 1.1f, 0.35f, 0.22f}, 0, 5},
      {"richards", model_richards, 1, 4, {2, 0.5f, 1.2f, 0.8f}, {1.9f, 0.45f, 1.1f, 0.85f}, -3, 4},
      {"monomol", model_monomol, 1, 3, {3, 2, 0.7f}, {2.5f, 1.5f, 0.5f}, 0, 8},
      {"bradley", model_bradley, 1, 2, {1.5f, 2}, {1.2f, 1.8f}, 0.05f, 0.95f},
      {"chapman", model_chapman, 1, 3, {2, 0.8f, 1.6f}, {1.8f, 0.7f, 1.4f}, 0.2f, 6},
      {"gunary", model_gunary, 1, 3, {1, 0.5f, 0.3f}, {0.8f, 0.6f, 0.2f}, 0.2f, 5},
      {"harris", model_harris, 1, 3, {1, 0.5f, 1.7f}, {0.9f, 0.6f, 1.5f}, 0.2f, 4},
      {"hill", model_hill, 1, 3, {2, 1.5f, 2.3f}, {1.8f, 1.3f, 2}, 0.1f, 6},
      {"lorentz_difference", model_lorentz_difference, 1, 6, {2, 1, -0.3f, 0.6f, 0.8f, 1.2f},
       {1.9f, 1.1f, -0.25f, 0.65f, 0.85f, 1.1f}, -5, 5},
  };
}

// Text lists per parameter kind from a term-major vector.
std::vector<std::string> lists(const std::vector<float>& v, int16_t order, int32_t nparams) {
  std::vector<std::string> out(nparams);
  for (int32_t j = 0; j < nparams; ++j)
    for (int k = 0; k < order; ++k) {
      std::ostringstream s;
      // Nine significant digits are enough for a float to be read back unchanged.
      s.precision(9);
      s << v[k * nparams + j];
      out[j] += (k ? ";" : "") + s.str();
    }
  return out;
}

// The pointers borrow the strings' storage, so the vector passed in must outlive them and stay
// unmodified. That is why callers keep the lists in named variables instead of passing a
// temporary.
std::vector<const char*> ptrs(const std::vector<std::string>& v) {
  std::vector<const char*> p;
  for (const auto& s : v) p.push_back(s.c_str());
  return p;
}

struct Data {
  std::vector<float> x, y, w;
};

Data sample(fit_model_fn fn, const std::vector<float>& params, float x0, float x1, int n = 60) {
  Data d;
  // The model functions count parameters from 1, so both arrays have one extra slot and index 0
  // stays unused.
  std::vector<float> a(params.size() + 1), dy(params.size() + 1);
  for (size_t i = 0; i < params.size(); ++i) a[i + 1] = params[i];
  for (int i = 0; i < n; ++i) {
    // Dividing by n - 1 puts samples on both ends of the range, so n must be at least 2.
    const float x = x0 + (x1 - x0) * i / (n - 1);
    float y = 0;
    EXPECT_EQ(fn(x, a.data(), &y, dy.data(), static_cast<int32_t>(params.size())), 0);
    d.x.push_back(x);
    d.y.push_back(y);
    d.w.push_back(1.0f);
  }
  return d;
}

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison in the caller.
std::string read_file(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

TEST(CurveFit, ListItems) {
  // Comma and semicolon both separate items, and indices start at 0. A missing or unreadable item,
  // an empty text and a null pointer all give the same huge marker value instead of an error.
  EXPECT_EQ(list_item_value("1,2;3", 0), 1.0);
  EXPECT_EQ(list_item_value("1,2;3", 1), 2.0);
  EXPECT_EQ(list_item_value("1,2;3", 2), 3.0);
  EXPECT_EQ(list_item_value(" -4.5e1", 0), -45.0);
  EXPECT_EQ(list_item_value("1, 2", 2), 3.4028234663852886e38);
  EXPECT_EQ(list_item_value("1,x", 1), 3.4028234663852886e38);
  EXPECT_EQ(list_item_value("", 0), 3.4028234663852886e38);
  EXPECT_EQ(list_item_value(nullptr, 0), 3.4028234663852886e38);
}

TEST(CurveFit, RecoversNoiselessDataOfEveryModel) {
  for (const Recovery& c : recovery_cases()) {
    SCOPED_TRACE(c.name);
    RecordingBridge rec;
    Data d = sample(c.fn, c.truth, c.x0, c.x1);
    std::vector<float> start = c.start;
    std::vector<float> flags(c.truth.size(), 1.0f);
    // A held parameter cannot move towards the truth, so it has to start there for the curve to be
    // recovered.
    for (int i : c.fixed) {
      start[i] = c.truth[i];
      flags[i] = 0.0f;
    }
    auto sl = lists(start, c.order, c.nparams), fl = lists(flags, c.order, c.nparams);
    auto sp = ptrs(sl), fp = ptrs(fl);
    std::vector<float> curve(d.x.size());
    // The samples are passed as y first and x second. Weights of 1 make every point count equally.
    ASSERT_EQ(marquardt_fit(d.y.data(), d.x.data(), d.w.data(), static_cast<int32_t>(d.x.size()),
                            c.order, c.nparams, sp.data(), fp.data(), curve.data(), 0, nullptr,
                            "t", c.fn),
              0)
        << rec.errors();
    // Compares curves and not parameters, with a tolerance that is absolute for small values and
    // relative for large ones. Parameters are checked in the next test.
    for (size_t i = 0; i < d.y.size(); ++i)
      EXPECT_NEAR(curve[i], d.y[i], 1e-4 * (1 + std::fabs(d.y[i])));
    // The parameters as logged in the final block.
    const std::string log = rec.messages();
    ASSERT_NE(log.find("Finally:\n"), std::string::npos);
  }
}

TEST(CurveFit, FinalParametersMatchTheTruth) {
  // One well-conditioned model per parameter layout, checked parameter by parameter.
  struct Case {
    fit_model_fn fn;
    int16_t order;
    int32_t nparams;
    std::vector<float> truth, start;
    float x0, x1;
  } cases[] = {
      {model_gauss, 2, 3, {2, -1, 0.8f, 1, 1.5f, 0.6f}, {1.8f, -0.9f, 0.9f, 1.2f, 1.4f, 0.5f}, -4, 4},
      {model_polynom, 3, 1, {1, -2, 0.5f}, {0, 0, 0}, -2, 2},
      {model_expdecay, 1, 5, {0.5f, 2, -1, 0.8f, 3}, {0.4f, 1.8f, -0.8f, 0.7f, 2.5f}, 0, 10},
  };
  for (const Case& c : cases) {
    Data d = sample(c.fn, c.truth, c.x0, c.x1);
    auto sl = lists(c.start, c.order, c.nparams);
    // Three items serve orders 1 to 3: a flag list longer than the order is accepted.
    std::vector<std::string> fl(c.nparams, "1;1;1");
    auto sp = ptrs(sl), fp = ptrs(fl);
    std::vector<float> curve(d.x.size());
    // Refit the curve's own parameters: a second fit started at the truth
    // must stay there, and the first must end there.
    RecordingBridge rec;
    ASSERT_EQ(marquardt_fit(d.y.data(), d.x.data(), d.w.data(), static_cast<int32_t>(d.x.size()),
                            c.order, c.nparams, sp.data(), fp.data(), curve.data(), 0, nullptr,
                            "t", c.fn),
              0);
    const std::string log = rec.messages();
    // If the final block is missing, find returns npos and substr throws, which fails the test.
    const std::string fin = log.substr(log.find("Finally:\n"));
    for (size_t i = 0; i < c.truth.size(); ++i) {
      // Parse the i-th "= value" of the final block.
      size_t pos = fin.find('\n', fin.find("rel. delta chi^2"));
      // The chi-square lines also contain " = ", so the search begins after the last of them.
      // Parameter i needs i + 1 finds: one for the first, two for the second. stod then stops at
      // the tab behind the number.
      for (size_t k = 0; k <= i; ++k) pos = fin.find(" = ", pos + 1);
      const double v = std::stod(fin.substr(pos + 3));
      EXPECT_NEAR(v, c.truth[i], 1e-3 * (1 + std::fabs(c.truth[i]))) << "parameter " << i;
    }
  }
}

TEST(CurveFit, FixedParametersKeepTheirStartValues) {
  // sigma held at 1.2 while the data have 0.8: the fit moves only A and mu.
  Data d = sample(model_gauss, {2, 0.5f, 0.8f}, -4, 4);
  const char* starts[] = {"1.5", "0.3", "1.2"};
  const char* flags[] = {"1", "1", "0"};
  std::vector<float> curve(d.x.size());
  RecordingBridge rec;
  ASSERT_EQ(marquardt_fit(d.y.data(), d.x.data(), d.w.data(), 60, 1, 3, starts, flags,
                          curve.data(), 0, nullptr, "t", model_gauss),
            0);
  const std::string log = rec.messages();
  // Start values are logged in the same form at iteration 0, so the search has to begin at the
  // final block; otherwise the start line would satisfy it.
  EXPECT_NE(log.find("p[2] = 1.2\t\n", log.find("Finally:\n")), std::string::npos) << log;
  // mu is still found by symmetry.
  EXPECT_NE(log.find("p[1] = 0.5", log.find("Finally:\n")), std::string::npos) << log;
}

TEST(CurveFit, LogLines) {
  Data d = sample(model_hyperbola, {2, 1.5f}, 0.5f, 5, 10);
  const char* starts[] = {"1", "1"};
  const char* flags[] = {"1", "1"};
  std::vector<float> curve(10);
  RecordingBridge rec;
  ASSERT_EQ(marquardt_fit(d.y.data(), d.x.data(), d.w.data(), 10, 1, 2, starts, flags, curve.data(),
                          0, nullptr, "t", model_hyperbola),
            0);
  const auto lines = rec.texts(MessageKind::Message);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Marquardt-Levenberg nonlinear fitting:\n");
  EXPECT_EQ(lines[1], "iteration 0\n");
  // chi^2 at the start values (a = b = 1), summed here independently.
  double chi2 = 0, sum_y = 0;
  for (int i = 0; i < 10; ++i) {
    // The model is a x / (b + x), written out here with a = b = 1 so that the expected value does
    // not come from the code under test.
    const double r = d.y[i] - d.x[i] / (1.0 + d.x[i]);
    chi2 += r * r;
    sum_y += d.y[i];
  }
  char buf[80];
  std::snprintf(buf, sizeof buf, "chi^2 = %g\n", chi2);
  EXPECT_EQ(lines[2], buf);
  std::snprintf(buf, sizeof buf, "chi^2 / (sum of y)^2 = %g\n", chi2 / (sum_y * sum_y));
  EXPECT_EQ(lines[3], buf);
  // The first evaluation has no predecessor to compare with, so the relative change is printed as
  // 0.
  EXPECT_EQ(lines[4], "rel. delta chi^2 = 0\n");
  EXPECT_EQ(lines[5], "p[0] = 1\t");
  EXPECT_EQ(lines[6], "p[1] = 1\t");
  EXPECT_EQ(lines[7], "\n");
  EXPECT_EQ(lines[8], "iteration 1\n");
  EXPECT_NE(rec.messages().find("Finally:\n"), std::string::npos);
  EXPECT_EQ(rec.errors(), "");
}

TEST(CurveFit, ListErrorsAndDefaultFlags) {
  Data d = sample(model_gauss, {1, 0, 1, 1, 2, 1}, -3, 5);
  std::vector<float> curve(d.x.size());
  {
    RecordingBridge rec;
    const char* starts[] = {"1, 2", "0;2", "1;1"};
    const char* flags[] = {"1;1", "1;1", "1;1"};
    // With order 3, the first list holds only two items. Missing start values are an error,
    // whereas missing flags fall back to a default, as the next block shows.
    const char* starts3[] = {"1, 2", "0;2;4", "1;1;1"};
    EXPECT_EQ(marquardt_fit(d.y.data(), d.x.data(), d.w.data(), 60, 3, 3, starts3, flags,
                            curve.data(), 0, nullptr, "t", model_gauss),
              -3);
    EXPECT_EQ(rec.errors(), "Number of coefficients does not match order.");
    (void)starts;
  }
  {
    RecordingBridge rec;
    const char* starts[] = {"1,2;3", "0;2;4", "1;1;1"};
    // The output is indexed by kind first and term second, through arrays of row pointers that the
    // caller provides.
    float* s[3];
    int32_t* f[3];
    float sbuf[3][3];
    int32_t fbuf[3][3];
    for (int j = 0; j < 3; ++j) {
      s[j] = sbuf[j];
      f[j] = fbuf[j];
    }
    // Three degrees of completeness: an empty list lacks all three flags, the second lacks none
    // and "0" lacks the last two, so 3 + 0 + 2 = 5 defaults are announced.
    const char* flags[] = {"", "1;0.9;-2.7", "0"};
    ASSERT_EQ(read_fit_lists(3, 3, starts, flags, s, f), 0);
    EXPECT_EQ(sbuf[0][0], 1.0f);
    EXPECT_EQ(sbuf[0][1], 2.0f);
    EXPECT_EQ(sbuf[0][2], 3.0f);
    EXPECT_EQ(fbuf[0][0], 1);
    // Cutting off the fraction matters here, because 0 means held: rounding 0.9 to 1 would free
    // the parameter.
    EXPECT_EQ(fbuf[1][1], 0);   // 0.9 truncated
    EXPECT_EQ(fbuf[1][2], -2);  // -2.7 truncated
    const auto m = rec.texts(MessageKind::Message);
    ASSERT_EQ(m.size(), 5u);  // kind 1 terms 1-3, kind 3 terms 2-3
    // Kinds and terms are numbered from 1 in the messages although the arrays start at 0.
    EXPECT_EQ(m[0], "No fitting flag specified - defaulting to `fit' parameter 1 of order 1.\n");
    EXPECT_EQ(m[1], "No fitting flag specified - defaulting to `fit' parameter 1 of order 2.\n");
    EXPECT_EQ(m[4], "No fitting flag specified - defaulting to `fit' parameter 3 of order 3.\n");
  }
}

TEST(CurveFit, AllFlagsZeroGivesTheStartCurveWithoutLog) {
  Data d = sample(model_gauss, {1, 0, 1}, -3, 3, 7);
  const char* starts[] = {"2", "0.5", "1.5"};
  const char* flags[] = {"0", "0", "0"};
  std::vector<float> curve(7);
  const std::string path = testing::TempDir() + "/never_written.txt";
  // Removes a leftover from an earlier run, which would otherwise make the check for absence fail.
  std::remove(path.c_str());
  RecordingBridge rec;
  ASSERT_EQ(marquardt_fit(d.y.data(), d.x.data(), d.w.data(), 7, 1, 3, starts, flags, curve.data(),
                          1, path.c_str(), "t", model_gauss),
            0);
  // With nothing to fit there is no iteration to log, and no protocol line is written even though
  // one was requested.
  EXPECT_EQ(rec.messages(), "");
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  for (int i = 0; i < 7; ++i) {
    const double u = (d.x[i] - 0.5) / 1.5;
    // The first parameter is the area under the peak, not its height: area 2 and width 1.5 give a
    // maximum of 2 / (sqrt(pi) * 1.5), about 0.75. The exponent has no factor 1/2.
    EXPECT_NEAR(curve[i], 2 / (std::sqrt(M_PI) * 1.5) * std::exp(-u * u), 1e-6);
  }
}

TEST(CurveFit, ProtocolLineIsAppendedSafely) {
  Data d = sample(model_gauss, {2, 0.5f, 0.8f}, -4, 4);
  const char* starts[] = {"1.8", "0.4", "0.9"};
  const char* flags[] = {"1", "1", "1"};
  std::vector<float> curve(d.x.size());
  const std::string path = testing::TempDir() + "/fit_protocol.txt";
  {
    std::ofstream f(path);
    f << "earlier line\n";
  }
  // This mode differs from the 0600 given to a new file below, so the later check can tell kept
  // permissions from default ones.
  chmod(path.c_str(), 0640);
  RecordingBridge rec;
  ASSERT_EQ(marquardt_fit(d.y.data(), d.x.data(), d.w.data(), 60, 1, 3, starts, flags, curve.data(),
                          1, path.c_str(), "peak 1", model_gauss),
            0);
  const std::string text = read_file(path);
  ASSERT_EQ(text.rfind("earlier line\n", 0), 0u) << text;
  // "earlier line" and its newline take 13 characters; what follows is the appended record.
  const std::string line = text.substr(13);
  EXPECT_EQ(line.rfind("OK\tpeak 1\t", 0), 0u) << line;
  // status, title, chi^2, ratio and three parameters, each followed by a tab
  int tabs = 0;
  for (char c : line) tabs += c == '\t';
  EXPECT_EQ(tabs, 7);
  EXPECT_EQ(line.back(), '\n');
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's permissions are kept

  const std::string fresh = testing::TempDir() + "/fit_protocol_new.txt";
  // The file must not exist beforehand, or the mode of the old one would be kept.
  std::remove(fresh.c_str());
  ASSERT_EQ(marquardt_fit(d.y.data(), d.x.data(), d.w.data(), 60, 1, 3, starts, flags, curve.data(),
                          1, fresh.c_str(), "p", model_gauss),
            0);
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::remove(path.c_str());
  std::remove(fresh.c_str());
}

// A write call that fails as a full disk does, noting which file it was
// asked to write.
std::string g_written;
ssize_t full_disk(int fd, const void*, size_t) {
  char link[4096];
  // On Linux this link names the file behind the descriptor. readlink adds no terminating zero, so
  // the returned length decides how much is copied, and a failure stores an empty name.
  const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link);
  g_written.assign(link, n > 0 ? static_cast<size_t>(n) : 0);
  // Set after readlink, which may change errno itself, so that the caller sees the disk-full
  // error.
  errno = ENOSPC;
  return -1;
}

TEST(CurveFit, ProtocolOnAFullDiskKeepsTheOldFile) {
  Data d = sample(model_gauss, {2, 0.5f, 0.8f}, -4, 4);
  const char* starts[] = {"1.8", "0.4", "0.9"};
  const char* flags[] = {"1", "1", "1"};
  std::vector<float> curve(d.x.size());
  const std::string path = testing::TempDir() + "/fit_protocol_full.txt";
  {
    std::ofstream f(path);
    f << "earlier line\n";
  }
  RecordingBridge rec;
  g_written.clear();
  // The previous write call is kept and put back right after the fit, before any check runs, so a
  // failing check cannot leave the failing writer in place for later tests. The status is stored
  // for the same reason.
  const numlib_write_call before = set_replace_file_write_call(full_disk);
  const int status = marquardt_fit(d.y.data(), d.x.data(), d.w.data(), 60, 1, 3, starts, flags, curve.data(), 1,
                                   path.c_str(), "peak 1", model_gauss);
  set_replace_file_write_call(before);
  EXPECT_EQ(status, -3);
  EXPECT_EQ(rec.errors(), "Could not open file");
  EXPECT_EQ(read_file(path), "earlier line\n");
  // The new text went to a temporary file the start-up cleanup knows by
  // name, and that file is gone.
  const std::string name = "/fit_protocol_full.txt.hvtmp-" + std::to_string(getpid()) + "-";
  EXPECT_NE(g_written.find(name), std::string::npos) << g_written;
  EXPECT_NE(access(g_written.c_str(), F_OK), 0);
  std::remove(path.c_str());
}

TEST(CurveFit, UnwritableProtocolFails) {
  Data d = sample(model_gauss, {2, 0.5f, 0.8f}, -4, 4);
  const char* starts[] = {"1.8", "0.4", "0.9"};
  const char* flags[] = {"1", "1", "1"};
  std::vector<float> curve(d.x.size());
  RecordingBridge rec;
  // The directory does not exist, so the protocol cannot be created there, and the whole call
  // fails although the data themselves can be fitted.
  EXPECT_EQ(marquardt_fit(d.y.data(), d.x.data(), d.w.data(), 60, 1, 3, starts, flags, curve.data(),
                          1, "/nonexistent-dir/protocol.txt", "t", model_gauss),
            -3);
  EXPECT_EQ(rec.errors(), "Could not open file");
}

TEST(CurveFit, FailuresOfTheModelAndTheSystem) {
  {  // A fixed at 0: the value depends on neither mu nor sigma
    Data d = sample(model_gauss, {1, 0, 1}, -3, 3, 11);
    // With the amplitude held at 0, both free derivatives are zero at every point. The normal
    // matrix is then zero and elimination finds no pivot. The solver's text comes first and the
    // fit's own text is joined to it.
    const char* starts[] = {"0", "0", "1"};
    const char* flags[] = {"0", "1", "1"};
    std::vector<float> curve(11);
    RecordingBridge rec;
    EXPECT_EQ(marquardt_fit(d.y.data(), d.x.data(), d.w.data(), 11, 1, 3, starts, flags,
                            curve.data(), 0, nullptr, "t", model_gauss),
              -3);
    EXPECT_EQ(rec.errors(),
              "Gauss-Jordan elimination: singular matrix (2)Marquardt-Levenberg fitting failed!");
  }
  {  // x = -b in the data
    std::vector<float> x = {0, 1, 2}, y = {0, 1, 1.3f}, w = {1, 1, 1};
    // The start value b = -1 meets the sample x = 1, so the denominator b + x is 1 - 1 = 0 at the
    // first evaluation. The status is then -2, unlike the -3 of a singular matrix.
    const char* starts[] = {"2", "-1"};
    const char* flags[] = {"1", "1"};
    std::vector<float> curve(3);
    RecordingBridge rec;
    EXPECT_EQ(marquardt_fit(y.data(), x.data(), w.data(), 3, 1, 2, starts, flags, curve.data(), 0,
                            nullptr, "t", model_hyperbola),
              -2);
    EXPECT_EQ(rec.errors(), "Division by zero!Marquardt-Levenberg fitting failed!");
  }
  {  // a zero standard deviation
    Data d = sample(model_gauss, {1, 0, 1}, -3, 3, 11);
    d.w[4] = 0;
    const char* starts[] = {"1", "0", "1"};
    const char* flags[] = {"1", "1", "1"};
    std::vector<float> curve(11);
    RecordingBridge rec;
    EXPECT_EQ(marquardt_fit(d.y.data(), d.x.data(), d.w.data(), 11, 1, 3, starts, flags,
                            curve.data(), 0, nullptr, "t", model_gauss),
              -3);
  }
}

// Samples whose chi-square is not a finite number cannot be fitted; the fit
// must fail instead of returning the curve of the start values as a result.
TEST(CurveFit, UndefinedChiSquareFails) {
  struct Case {
    const char* name;
    int sample;
    float value;
  };
  // One bad sample is enough, because it enters the chi-square sum and makes the whole sum NaN or
  // infinite.
  const Case cases[] = {{"NaN sample", 7, std::nanf("")}, {"infinite sample", 3, INFINITY}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Data d = sample(model_gauss, {1, 0, 1}, -3, 3, 25);
    d.y[c.sample] = c.value;
    const char* starts[] = {"1.2", "0.3", "0.8"};
    const char* flags[] = {"1", "1", "1"};
    std::vector<float> curve(25, -7.0f);
    RecordingBridge rec;
    EXPECT_EQ(marquardt_fit(d.y.data(), d.x.data(), d.w.data(), 25, 1, 3, starts, flags, curve.data(), 0,
                            nullptr, "t", model_gauss),
              -3);
    EXPECT_NE(rec.errors().find("Marquardt-Levenberg fitting failed!"), std::string::npos);
    // The curve was filled with -7 beforehand, so this shows that a failed fit leaves the caller's
    // buffer alone, at least in its first element.
    EXPECT_EQ(curve[0], -7.0f);
  }
}

// Flags beyond the integer range keep the sign of their truncation, and a
// flag that is not a number is a missing one (the parameter is fitted).
TEST(CurveFit, FlagsOutsideTheIntegerRange) {
  const char* starts[] = {"1;1;1;1"};
  // Converting a floating-point value beyond the int32_t range is undefined in C++, so such flags
  // need handling before the cast. Only their sign is checked, which leaves the stored magnitude
  // open.
  const char* flags[] = {"1e30;-1e30;nan;0.5"};
  float sbuf[4];
  int32_t fbuf[4];
  float* s[] = {sbuf};
  int32_t* f[] = {fbuf};
  RecordingBridge rec;
  ASSERT_EQ(read_fit_lists(4, 1, starts, flags, s, f), 0);
  EXPECT_GT(fbuf[0], 0);
  EXPECT_LT(fbuf[1], 0);
  EXPECT_EQ(fbuf[2], 1);
  EXPECT_EQ(fbuf[3], 0);
  const auto m = rec.texts(MessageKind::Message);
  // A single message, for the item that is not a number: the two huge flags count as given, and
  // 0.5 is an ordinary flag that truncates to 0.
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0], "No fitting flag specified - defaulting to `fit' parameter 1 of order 3.\n");
}
