/*
 * Checks how the installation directory is found: a path set by option comes first, then the
 * environment variable, then PWD. The fixture resets both variables before each test, but a path
 * set by option cannot be undone, so the order of the tests matters. The functions report problems
 * on stderr, so most calls sit between the start and the end of a capture, and the text is
 * compared exactly.
 */
#include "signal/home_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "temp_dir.h"

namespace {

// Runs in a child process per case: the home directory is process state.
class HomeDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without this a variable from the developer's own shell would decide the result.
    unsetenv("ZEVERIZAVUZIR");
    setenv("PWD", "/home/u", 1);
  }
};

const char* kUndefinedWarning = "Installation path undefined.\nPlease define environment variable ZEVERIZAVUZIR.\n\n";

TEST_F(HomeDir, EnvironmentThenPwd) {
  testing::internal::CaptureStderr();
  const char* h = get_home_dir();
  // The warning is printed even though PWD supplies a usable path.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), kUndefinedWarning);
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(h, "/home/u");

  unsetenv("PWD");
  testing::internal::CaptureStderr();
  EXPECT_EQ(get_home_dir(), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), kUndefinedWarning);

  setenv("ZEVERIZAVUZIR", "/opt/halvarind", 1);
  testing::internal::CaptureStderr();
  EXPECT_STREQ(get_home_dir(), "/opt/halvarind");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(HomeDir, EnvironmentLengthLimit) {
  // 260 characters is the longest value accepted.
  std::string ok(260, 'a'), too_long(261, 'a');
  setenv("ZEVERIZAVUZIR", ok.c_str(), 1);
  EXPECT_STREQ(get_home_dir(), ok.c_str());
  setenv("ZEVERIZAVUZIR", too_long.c_str(), 1);
  testing::internal::CaptureStderr();
  // A value that is too long gives null; there is no fallback to PWD, which the fixture has set to
  // a valid path.
  EXPECT_EQ(get_home_dir(), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error while getting installation path.\nEnvironment string ZEVERIZAVUZIR too long.\n\n");
  unsetenv("ZEVERIZAVUZIR");
  // The same limit applies to the PWD fallback.
  setenv("PWD", too_long.c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(get_home_dir(), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("too long"), std::string::npos);
}

// The option's cases run last: once a path is set it stays for the process.
TEST_F(HomeDir, OptionWinsWhenItNamesADirectory) {
  halvarind_test::TempDir dir;
  setenv("ZEVERIZAVUZIR", "/opt/env", 1);

  std::ofstream(dir.file("plain")) << "x";
  testing::internal::CaptureStderr();
  // A plain file is no directory, so the option is refused and the environment stays in force.
  EXPECT_EQ(set_home_dir(dir.file("plain").c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Invalid directory for installation path.\n\n");
  EXPECT_STREQ(get_home_dir(), "/opt/env");

  // 260 characters are refused, 259 accepted (existing directories made of
  // "/./" runs of the temporary directory).
  std::string base = dir.path();
  // Lengthens the path without changing the directory it names. From a base of 20 characters, 260
  // takes 120 pairs of "/."; 259 takes 119 pairs, which makes 258, and one final slash.
  auto padded = [&](size_t n) {
    std::string p = base;
    while (p.size() + 2 <= n) p += "/.";
    if (p.size() < n) p += "/";
    return p;
  };
  std::string p260 = padded(260), p259 = padded(259);
  // Fails early if the temporary directory's own path is too long to be padded to the exact
  // length.
  ASSERT_EQ(p260.size(), 260u);
  ASSERT_EQ(p259.size(), 259u);
  testing::internal::CaptureStderr();
  EXPECT_EQ(set_home_dir(p260.c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Installation path too long.\n\n");
  EXPECT_EQ(set_home_dir(p259.c_str()), 1);
  EXPECT_STREQ(get_home_dir(), p259.c_str());
  // A later valid option replaces an earlier one.
  EXPECT_EQ(set_home_dir(base.c_str()), 1);
  EXPECT_STREQ(get_home_dir(), base.c_str());
}

}  // namespace
