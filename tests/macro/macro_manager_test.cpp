// The macro manager: macro files with includes, the macro list file, deleting
// functions with their callers, the program limit and the listing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "macro/macro_host.h"
#include "macro/macro_manager.h"
#include "recording_bridge.h"

namespace {

// Gives a test its own directory and removes it with everything in it at the end. The tests
// declare it ahead of their managers, so it is destroyed after them.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the unique name over the six X characters in place, so the pattern has to be
    // a writable array; path_ then copies the name out of this local buffer.
    char pattern[] = "/tmp/macro_manager_test_XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  const std::string& path() const { return path_; }
  std::string Write(const std::string& name, const std::string& text) const {
    std::string full = path_ + "/" + name;
    // The folder is everything before the last slash: "lib/b.hvm" makes lib, while "x.hvm" yields
    // the temporary directory itself, where mkdir fails because it exists and the result is
    // ignored. Only one new level is created per file.
    size_t slash = full.rfind('/');
    ::mkdir(full.substr(0, slash).c_str(), 0700);
    std::ofstream(full) << text;
    return full;
  }

 private:
  std::string path_;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int Count(const std::vector<std::string>& texts, const std::string& text) {
  int n = 0;
  for (const auto& t : texts) n += t == text;
  return n;
}

}  // namespace

TEST(MacroManager, NestedIncludesCompileFirstAndKeepLineNumbers) {
  TempDir dir;
  dir.Write("lib/b.hvm", "export int B() { return 2; }\n");
  // The include names b.hvm without a folder; it is found because the name is resolved against the
  // folder of the including file, as the expected path lib/b.hvm below shows.
  dir.Write("lib/a.hvm", "#include \"b.hvm\"\nexport int A() { int x; x = B(); return x; }\n");
  std::string main = dir.Write("main.hvm", "  #include \"lib/a.hvm\"\r\nvoid M() { int x;\r\n x = A(); y = 1; }\n");
  RecordingBridge rec;
  CTovMacroManager m;
  m.LoadMacro(main);
  ASSERT_EQ(m.ProgramCount(), 2);
  EXPECT_EQ(m.Program(0)->FileName, dir.path() + "/lib/b.hvm");
  EXPECT_EQ(m.Program(1)->FileName, dir.path() + "/lib/a.hvm");
  EXPECT_EQ(rec.texts(MessageKind::Error), std::vector<std::string>{"In line 3 : Can't find the declaration of (y)!"});
  // A stored file is not compiled again.
  size_t compiles = rec.texts(MessageKind::ErrorRaw).size();
  m.LoadMacro(dir.path() + "/lib/a.hvm");
  // A compilation announces itself with a "Compiling (...)" text of the ErrorRaw kind, so an
  // unchanged count shows that none took place.
  EXPECT_EQ(rec.texts(MessageKind::ErrorRaw).size(), compiles);
}

TEST(MacroManager, IncludeLoopsDepthAndMissingFiles) {
  TempDir dir;
  std::string x = dir.Write("x.hvm", "#include \"y.hvm\"\nexport void X() { return; }\n");
  dir.Write("y.hvm", "#include \"x.hvm\"\nexport void Y() { return; }\n");
  {
    RecordingBridge rec;
    CTovMacroManager m;
    m.LoadMacro(x);
    EXPECT_EQ(m.ProgramCount(), 2);
    EXPECT_EQ(rec.texts(MessageKind::Error),
              std::vector<std::string>{"Include loop: (" + x + ") is already being loaded!"});
  }
  // A chain of 103 files: nesting stops after 100 levels.
  for (int k = 0; k <= 102; ++k)
    dir.Write("c" + std::to_string(k) + ".hvm", "#include \"c" + std::to_string(k + 1) + ".hvm\"\nexport void C" +
                                                     std::to_string(k) + "() { return; }\n");
  {
    RecordingBridge rec;
    CTovMacroManager m;
    m.LoadMacro(dir.path() + "/c0.hvm");
    // c0 is at level 0 and c100 at level 100, which makes 101 programs. The chain ends with the
    // refusal of c101, so the nonexistent c103 is never asked for.
    EXPECT_EQ(m.ProgramCount(), 101);
    EXPECT_EQ(Count(rec.texts(MessageKind::Error), "Include nesting too deep (" + dir.path() + "/c101.hvm)!"), 1);
  }
  {
    RecordingBridge rec;
    CTovMacroManager m;
    m.LoadMacro(dir.Write("m.hvm", "#include \"gone.hvm\"\nexport void M() { return; }\n"));
    m.LoadMacro("nowhere.hvm");
    EXPECT_EQ(m.ProgramCount(), 1);
    EXPECT_EQ(rec.texts(MessageKind::Error),
              (std::vector<std::string>{"Can't open file (" + dir.path() + "/gone.hvm)!",
                                        "Can't open file (nowhere.hvm)!"}));
  }
  {
    // A name that does not exist is searched along the include path.
    RecordingBridge rec;
    CTovMacroManager m;
    dir.Write("hvm/z.hvm", "export void Z() { return; }\n");
    m.Host().SetIncludePath({dir.path() + "/none", dir.path() + "/hvm"});
    m.LoadMacro("z.hvm");
    EXPECT_EQ(m.FindExportFunction("Z"), 0x40001);
  }
}

TEST(MacroManager, MacroListWritesAndReadsBack) {
  TempDir dir;
  RecordingBridge rec;
  std::string a = dir.Write("a.hvm", "export void A() { return; }\n");
  std::string b = dir.Write("b.hvm", "export void B() { return; }\n");
  CTovMacroManager m;
  m.LoadMacro(a);
  // D is compiled from text and has no file to name, so the list saved below holds a and b alone,
  // and reading it back gives two programs instead of three.
  m.CompileText("void D() { return; }");
  m.LoadMacro(b);
  ASSERT_EQ(m.ProgramCount(), 3);
  // The mask is fixed because file modes depend on it: a file created in the ordinary way would
  // come out as 0644 here, so the 0600 checked below must come from the save itself. The mask
  // applies to the whole process and is put back straight afterwards.
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(m.SaveMacroList(dir.path()));
  ::umask(mask);
  EXPECT_EQ(ReadAll(dir.path() + "/macro.hvl"), "Halvarind macro list\n[Macro-list]\n" + a + "\n" + b + "\n");
  // Like every file of the user directory, the list is the user's only.
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() + "/macro.hvl").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  CTovMacroManager again;
  ASSERT_TRUE(again.LoadMacroList(dir.path() + "/macro.hvl"));
  EXPECT_EQ(again.ProgramCount(), 2);
  EXPECT_EQ(again.FindExportFunction("B"), 0x40002);
  // No list is written into a folder that does not exist, and nothing is left behind.
  EXPECT_FALSE(m.SaveMacroList(dir.path() + "/missing"));
  EXPECT_FALSE(again.LoadMacroList(a));
}

TEST(MacroManager, DeletingAFunctionDeletesItsCallers) {
  RecordingBridge rec;
  CTovMacroManager m;
  m.CompileText("export int A() { return 1; }\nint D() { return 4; }");
  m.CompileText("int B() { int x; x = A(); return x; }");
  m.CompileText("int C() { int x; if (1 == 1) { x = B(); } return x; }\nint E() { return D(); }");
  // The ids are fetched now because the name lookup gives -1 once the functions are gone, while
  // GetMacroName and FindUnloaded still answer for the old ids.
  const int32_t a = m.FindFunction("A"), c = m.FindFunction("C");
  // C calls B and B calls A, so the deletion has to run through two steps, the second found inside
  // an if block. D and E survive since neither reaches A, even though each shares a program with a
  // deleted function.
  m.DeleteFunctionWithCallers(a);
  EXPECT_EQ(m.FindFunction("A"), -1);
  EXPECT_EQ(m.FindFunction("B"), -1);
  EXPECT_EQ(m.FindFunction("C"), -1);
  EXPECT_NE(m.FindFunction("D"), -1);
  EXPECT_NE(m.FindFunction("E"), -1);
  EXPECT_EQ(m.ProgramCount(), 2);  // B's program is gone with its only function
  EXPECT_EQ(m.GetMacroName(a), "A");
  EXPECT_EQ(m.GetMacroName(c), "C");
  std::string name, file;
  ASSERT_TRUE(m.FindUnloaded(c, &name, &file));
  EXPECT_EQ(file, "Dummy");
}

TEST(MacroManager, DeleteDialogAsksTheHost) {
  struct Picker : CTovMacroHost {
    bool SelectMultiple(const std::string& title, const std::vector<std::string>& texts, bool preselect,
                        std::vector<int>* selected) override {
      seen = texts;
      EXPECT_EQ(title, "Delete macros");
      EXPECT_FALSE(preselect);
      // Index 1 counts in the list as it was shown, which is sorted by name, so it means Mid. In
      // source order it would have been Alpha, and the checks after the dialog tell the two apart.
      selected->push_back(1);
      return true;
    }
    std::vector<std::string> seen;
  } picker;
  RecordingBridge rec;
  CTovMacroManager m;
  m.DeleteDialog();  // nothing stored: no question
  EXPECT_TRUE(picker.seen.empty());
  m.SetHost(&picker);
  m.CompileText("void Zeta() { return; }\nvoid Alpha() { return; }\nvoid Mid() { return; }");
  m.DeleteDialog();
  EXPECT_EQ(picker.seen, (std::vector<std::string>{"Alpha", "Mid", "Zeta"}));
  EXPECT_EQ(m.FindFunction("Mid"), -1);
  EXPECT_NE(m.FindFunction("Zeta"), -1);
  // The headless host answers Cancel.
  m.SetHost(nullptr);
  m.DeleteDialog();
  EXPECT_NE(m.FindFunction("Alpha"), -1);
}

TEST(MacroManager, ProgramLimitAndListing) {
  RecordingBridge rec;
  CTovMacroManager m;
  for (int k = 0; k < 500; ++k) m.CompileText("void P" + std::to_string(k) + "() { return; }");
  ASSERT_EQ(m.ProgramCount(), 500);
  m.CompileText("void Q() { return; }");
  EXPECT_EQ(m.ProgramCount(), 500);
  EXPECT_EQ(rec.texts(MessageKind::Error), std::vector<std::string>{"No space left for a new program!"});
  m.Clear();
  EXPECT_EQ(m.ProgramCount(), 0);
  m.CompileText("float[3] V(int a, float &b, signal s[2]) { float r[3]; return r; }\nvoid W() { return; }");
  std::string text;
  m.ListMacros(&text);
  EXPECT_EQ(text,
            "\n\nMacro functions:\n\tfloat[3] V(int ,float &,signal[2] )\n\tvoid W()\n\nNumber of macros: 2\n\n");
  // Neither function is marked export, so the export lookup misses V while the plain lookup finds
  // it. The id 0x40001 shows that numbering starts anew after Clear, despite the 500 programs
  // before.
  EXPECT_EQ(m.FindExportFunction("V"), -1);
  EXPECT_EQ(m.FindFunction("V"), 0x40001);
}

TEST(MacroManager, TreeItemsAndEditorText) {
  struct Editor : CTovMacroHost {
    bool ActiveEditorText(std::string* text, std::string* name) override {
      *text = "export void E() { return; }\nvoid F() { return; }";
      *name = "";
      return true;
    }
  } editor;
  RecordingBridge rec;
  CTovMacroManager m;
  EXPECT_TRUE(m.MenuTreeItems().empty());
  m.CompileEditText();  // the headless host has no text window
  EXPECT_EQ(m.ProgramCount(), 0);
  m.SetHost(&editor);
  m.CompileEditText();
  ASSERT_EQ(m.ProgramCount(), 1);
  EXPECT_EQ(rec.texts(MessageKind::ErrorRaw).front(), "Compiling (Text window (no file name))");
  std::vector<CTovMacroTreeItem> menu = m.MenuTreeItems();
  ASSERT_EQ(menu.size(), 1u);
  EXPECT_EQ(menu[0].Label, "Macro export function");
  EXPECT_EQ(menu[0].Data, "Menu");
  ASSERT_EQ(menu[0].Children.size(), 1u);
  EXPECT_EQ(menu[0].Children[0].Label, "E");
  // A menu leaf carries its function id as decimal text, here 262145. F is not exported and
  // appears only in the program tree.
  EXPECT_EQ(menu[0].Children[0].Data, std::to_string(0x40001));
  EXPECT_EQ(menu[0].Children[0].Image, 1);
  std::vector<CTovMacroTreeItem> programs = m.ProgramTreeItems();
  ASSERT_EQ(programs[0].Children.size(), 1u);
  EXPECT_EQ(programs[0].Children[0].Label, "Macro nr. 0");
  EXPECT_EQ(programs[0].Children[0].Data, "SubMenu");
  EXPECT_EQ(programs[0].Children[0].Children.size(), 2u);
}
