// Keyboard access to the menus under a virtual X server: in the frame and
// in every kind of child window, the menus of a menu bar have distinct
// mnemonics, and so have the items of each menu (submenus included).
#include <wx/menu.h>

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "app/child_window.h"
#include "app/grid_child.h"
#include "app/program_window.h"
#include "app/sig_child.h"
#include "app/text_window.h"
#include "app/tree_child.h"
#include "draw/canvas_window.h"
#include "frame_fixture.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

namespace {

// The mnemonic of a label (lower case), 0 when it has none.
char Mnemonic(const wxString& label) {
  const std::string text = label.utf8_string();
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

// Every clash of mnemonics in the menu and its submenus, as
// "<where>: 'x' in <label> and <label>".
void Clashes(const wxMenu& menu, const std::string& where, std::vector<std::string>* out) {
  std::map<char, wxString> seen;
  for (const wxMenuItem* item : menu.GetMenuItems()) {
    if (item->IsSeparator()) continue;
    const wxString label = item->GetItemLabel().BeforeFirst('\t');
    const char m = Mnemonic(label);
    if (m) {
      auto [at, fresh] = seen.emplace(m, label);
      if (!fresh)
        out->push_back(where + ": '" + m + "' in " + at->second.utf8_string() + " and " + label.utf8_string());
    }
    if (item->GetSubMenu()) Clashes(*item->GetSubMenu(), where + " > " + label.utf8_string(), out);
  }
}

std::vector<std::string> MenuBarClashes(wxMenuBar* bar, const std::string& window) {
  std::vector<std::string> out;
  if (!bar) return out;
  std::map<char, wxString> seen;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
    const wxString title = bar->GetMenuLabel(i);
    const char m = Mnemonic(title);
    if (m) {
      auto [at, fresh] = seen.emplace(m, title);
      if (!fresh)
        out.push_back(window + ": '" + m + "' in " + at->second.utf8_string() + " and " + title.utf8_string());
    }
    Clashes(*bar->GetMenu(i), window + " " + title.utf8_string(), &out);
  }
  return out;
}

class MenuMnemonicsTest : public FrameFixture {
 protected:
  CTovSignal* AddSignal(const char* title) {
    auto* s = new CTovSignal;
    auto* data = new float[102]();
    for (int i = 0; i < 100; ++i) data[i] = static_cast<float>(i % 7);
    s->SetData(data, 100);
    s->Scale = 1.0f;
    s->SetTitle(title, 0);
    s->Validate();
    EXPECT_GE(frame_->Core().Bar()->AddSignal(s, false), 0);
    return s;
  }
};

TEST_F(MenuMnemonicsTest, EveryMenuOfTheFrameAndOfEachChildHasDistinctMnemonics) {
  CTovSignal* a = AddSignal("first");
  CTovSignal* b = AddSignal("second");
  a->NextSelected = b;
  struct Window {
    const char* name;
    wxFrame* frame;
  };
  std::vector<Window> windows = {{"frame", frame_}};
  for (int16_t type : {kSignalWindowType, kMultipleWindowType, kScrollWindowType, kTagWindowType})
    windows.push_back({"signal window type", frame_->OpenWindowOfType(type, a, std::string())});
  a->NextSelected = nullptr;
  windows.push_back({"edit signal window", frame_->OpenGridWindow(a, 1)});
  windows.push_back({"text window", frame_->OpenTextWindow()});
  windows.push_back({"message window", frame_->MessageWindowOf(2)});
  windows.push_back({"menu editor", new CTovTreeChild(frame_, "Edit Menu")});
  windows.push_back({"program window", frame_->OpenProgramWindow()});
  std::vector<std::string> clashes;
  for (const Window& w : windows) {
    ASSERT_NE(w.frame, nullptr) << w.name;
    ASSERT_NE(w.frame->GetMenuBar(), nullptr) << w.name;
    for (const std::string& c : MenuBarClashes(w.frame->GetMenuBar(), w.name + std::string(" '") +
                                                                         w.frame->GetTitle().utf8_string() + "'"))
      clashes.push_back(c);
  }
  for (const std::string& c : clashes) ADD_FAILURE() << c;
}

}  // namespace

namespace {

// Alt+letter and F10 pressed on a signal window's canvas reach the menu bar
// (the canvas lets them pass); the canvas still takes its own keys.
TEST_F(MenuMnemonicsTest, MenuKeysPassTheCanvasOfASignalWindow) {
  CTovSignal* a = AddSignal("first");
  CTovSigChild* w = frame_->OpenWindowOfType(kSignalWindowType, a, std::string());
  ASSERT_NE(w, nullptr);
  CTovCanvasWindow* canvas = w->CanvasWindow();
  struct Case {
    int key;
    bool alt;
    bool passes;
  };
  for (const Case& c : {Case{'F', true, true}, Case{'E', true, true}, Case{WXK_F10, false, true},
                        Case{WXK_MENU, false, true}, Case{WXK_LEFT, false, false}, Case{WXK_ESCAPE, false, false}}) {
    for (wxEventType type : {wxEVT_KEY_DOWN, wxEVT_CHAR}) {
      if (type == wxEVT_CHAR && !c.alt) continue;
      wxKeyEvent key(type);
      key.m_keyCode = c.key;
      key.SetAltDown(c.alt);
      key.SetEventObject(canvas);
      // A handler that skips leaves the event to the toolkit: ProcessEvent is false.
      EXPECT_EQ(!canvas->GetEventHandler()->ProcessEvent(key), c.passes) << c.key << " alt " << c.alt;
    }
  }
}

}  // namespace
