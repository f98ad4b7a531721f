// The help book this build wrote, read back as files: a page for every
// registered function whose parameter table says what the registration
// says, the menu paths of the default menus, and the project, contents and
// index files that the help window reads.
#include <wx/init.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "catalog/func_catalog.h"
#include "manual/html_text.h"

namespace {

namespace fs = std::filesystem;

// Reads the written help book from its directory and holds it against the function catalogue. The
// records drive the checks: a function's name gives its page's file name, ParameterRows turns that
// page's table into Row entries, and these are compared by position with the registered
// parameters. The same names must then appear in the project, contents and index files. The
// picture test needs no records and looks at the image files alone.
const fs::path kBook = HALVARIND_BOOK_DIR;

// A file that can't be opened gives an empty string, so a missing page shows up in the caller's
// checks. Binary mode keeps the bytes unchanged, which the pictures need.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Up to 15 significant digits without trailing zeros, so 100.0 becomes "100" and 0.1 stays "0.1".
// The page must write its limits the same way, as they are compared as text.
std::string Number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// The cells as they stand in the page, still escaped; expected texts therefore go through Escape
// first.
struct Row {
  std::string label, type, def, range;
};

std::vector<Row> ParameterRows(const std::string& page) {
  // The groups are non-greedy, so a cell ends at its first closing tag and one match can't swallow
  // the next row. The dot does not match a line end: a cell broken over two lines would be missed
  // and show as a wrong row count.
  static const std::regex row(
      "<tr class=\"param\"><td>(.*?)</td><td>(.*?)</td><td>(.*?)</td><td>(.*?)</td></tr>");
  std::vector<Row> rows;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator(); ++it)
    rows.push_back({(*it)[1], (*it)[2], (*it)[3], (*it)[4]});
  return rows;
}

class BookTest : public ::testing::Test {
 protected:
  // Declared before the catalogue, so the toolkit is started before the catalogue is built and
  // shut down after it is gone.
  wxInitializer toolkit_;
  CTovFuncCatalog catalog_{nullptr};
};

TEST_F(BookTest, EveryFunctionHasAPageWhoseParametersAreItsRegistration) {
  // Indexed by ParamType, so the order must follow the type numbers, and a new type needs its word
  // here.
  const char* kTypes[] = {"integer", "real", "boolean", "option", "text", "input file", "output file"};
  const std::vector<CTovFuncRecord*> records = catalog_.Records();
  // Registering or removing a function changes this count, and with it the 198 and 26 in the menu
  // test, which add up to it.
  ASSERT_EQ(records.size(), 224u);
  for (const CTovFuncRecord* rec : records) {
    const std::string name = rec->Name.utf8_string();
    const std::string page = Read(kBook / ("f_" + name + ".html"));
    ASSERT_FALSE(page.empty()) << "no page for " << name;
    EXPECT_NE(page.find("<title>" + name + "</title>"), std::string::npos) << name;
    const std::vector<Row> rows = ParameterRows(page);
    // Must stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(rows.size(), rec->Params.size()) << name;
    for (size_t k = 0; k < rows.size(); ++k) {
      const CTovParamRecord& p = rec->Params[k];
      SCOPED_TRACE(name + " parameter " + std::to_string(k + 1));
      EXPECT_EQ(rows[k].label, manual::Escape(manual::Trimmed(p.Label)));
      ASSERT_GE(p.ParamType, 0);
      EXPECT_EQ(rows[k].type, kTypes[p.ParamType]);
      // The two limits are compared just for numbers whose RangeRule is 0.
      if ((p.ParamType == TYPE_INTEGER || p.ParamType == TYPE_REAL) && p.RangeRule == 0) {
        EXPECT_EQ(rows[k].range, Number(p.Min) + " to " + Number(p.Max));
      }
      if (p.ParamType == TYPE_OPTION) {
        for (const wxString& o : p.Options) EXPECT_NE(rows[k].range.find(manual::Escape(manual::Trimmed(o))), std::string::npos);
        if (p.DefaultRule == 0) {
          // An option's default is registered as an index, while the page shows the option's text:
          // "1" stands for the second option. A negative index turns into a huge size_t and fails
          // the next check before it is used.
          const long index = std::strtol(p.Default.utf8_string().c_str(), nullptr, 10);
          ASSERT_LT(static_cast<size_t>(index), p.Options.size());
          EXPECT_EQ(rows[k].def, manual::Escape(manual::Trimmed(p.Options[static_cast<size_t>(index)])));
        }
      } else if (p.DefaultRule == 0 && p.ParamType != TYPE_BOOLEAN) {
        EXPECT_EQ(rows[k].def, manual::Escape(manual::Trimmed(p.Default)));
      }
    }
    // A function that has a macro form shows its declaration with its name.
    if (rec->Id != 1000 && rec->Id != 1005 && rec->Id != 1020 && rec->Id != 1021) {
      // The space in front and the bracket behind keep a longer name that contains this one from
      // matching.
      EXPECT_NE(page.find(" " + name + "("), std::string::npos) << name;
    }
  }
}

TEST_F(BookTest, PagesNameTheDefaultMenuPath) {
  // The paths are written escaped, as the page holds them.
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {
      {"PowerSpect", "Spectral &gt; Power spectrum"},
      {"Info", "Basics &gt; Signal characteristics &gt; Signal info"},
      {"GaussNoise", "Basics &gt; Signal generation &gt; Noise generation &gt; Gaussian noise"},
      {"WTT", "Wavelet &gt; Wavelet transient reconstruction (WTT)"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(Read(kBook / (std::string("f_") + c.name + ".html")).find("<b>Menu:</b> " + std::string(c.path)),
              std::string::npos)
        << c.name;
  }
  // The default menus show 198 functions; the others say they have no menu.
  int placed = 0, unplaced = 0;
  for (const CTovFuncRecord* rec : catalog_.Records()) {
    const std::string page = Read(kBook / ("f_" + rec->Name.utf8_string() + ".html"));
    (page.find("<b>Menu:</b> none") != std::string::npos ? unplaced : placed)++;
  }
  EXPECT_EQ(placed, 198);
  EXPECT_EQ(unplaced, 26);
}

TEST_F(BookTest, ProjectContentsAndIndexCoverEveryPage) {
  const std::string project = Read(kBook / "hv_manual.hhp");
  ASSERT_NE(project.find("Contents file=hv_manual.hhc"), std::string::npos);
  ASSERT_NE(project.find("Index file=hv_manual.hhk"), std::string::npos);
  std::set<std::string> listed;
  // 8 is the length of "[FILES]" with its line end, so reading starts at the first file name.
  // Everything after it counts as a name, so this section has to be the last one.
  std::istringstream in(project.substr(project.find("[FILES]\n") + 8));
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    listed.insert(line);
    EXPECT_TRUE(fs::exists(kBook / line)) << line;
  }
  const std::string contents = Read(kBook / "hv_manual.hhc"), index = Read(kBook / "hv_manual.hhk");
  // These chapters belong to no function, so the loop over the records below does not reach them.
  for (const char* chapter : {"start.html", "files.html", "windows.html", "batch.html", "macros.html", "config.html"}) {
    EXPECT_TRUE(listed.count(chapter)) << chapter;
    EXPECT_NE(contents.find(std::string("value=\"") + chapter + "\""), std::string::npos) << chapter;
  }
  EXPECT_NE(contents.find("<param name=\"Name\" value=\"Halvarind help page\"><param name=\"Local\" value=\"index.html\">"),
            std::string::npos);
  for (const CTovFuncRecord* rec : catalog_.Records()) {
    const std::string file = "f_" + rec->Name.utf8_string() + ".html";
    EXPECT_TRUE(listed.count(file)) << file;
    // Name and file are searched as one string, so an entry that leads to another function's page
    // does not pass.
    const std::string entry = "<param name=\"Name\" value=\"" + rec->Name.utf8_string() +
                              "\"><param name=\"Local\" value=\"" + file + "\">";
    EXPECT_NE(contents.find(entry), std::string::npos) << file;
    EXPECT_NE(index.find(entry), std::string::npos) << file;
  }
}

TEST_F(BookTest, GettingStartedShowsPicturesTheProgramDrew) {
  if (!HALVARIND_BOOK_PICTURES) GTEST_SKIP() << "this build draws no pictures";
  for (const char* name : {"start_noise.png", "start_spectrum.png"}) {
    const std::string png = Read(kBook / name);
    // 24 bytes cover all that is read below: the 8-byte signature, the length and type of the
    // first chunk, the width at 16 and the height at 20.
    ASSERT_GE(png.size(), 24u) << name;
    EXPECT_EQ(png.substr(1, 3), "PNG") << name;
    // PNG stores numbers with the high byte first: 0, 0, 2, 88 is 2 * 256 + 88 = 600. The casts
    // keep a byte above 127 from turning negative and spoiling the higher bits.
    auto be32 = [&](size_t at) {
      return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
             (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 600u) << name;
    EXPECT_EQ(be32(20), 300u) << name;
    EXPECT_NE(Read(kBook / "start.html").find(std::string("<img src=\"") + name + "\""), std::string::npos);
  }
}

}  // namespace
