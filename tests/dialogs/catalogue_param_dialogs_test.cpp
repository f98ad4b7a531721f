// The parameter dialog of every catalogue function with parameters, shown
// under a window manager (openbox on a virtual X server of the test's own,
// when both are installed): every label, control and note lies whole inside the client
// area, above the buttons, once the window manager has framed the dialog.
#include <wx/display.h>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "catalog/func_catalog.h"
#include "catalog/func_record.h"
#include "dialogs/func_dialog.h"
#include "child_process.h"
#include "gui_test_env.h"
#include "macro/macro_tokens.h"

namespace {

using test_programs::Child;
using test_programs::on_path;



// A virtual X server of this program's own (1280 x 1024) managed by openbox,
// made before the toolkit starts, so that the window manager frames only
// these dialogs and no other test program's windows on a shared display.
// Without Xvfb or openbox the tests run on the given display, unmanaged.
class ManagedDisplay {
 public:
  ManagedDisplay() {
    const char* given = std::getenv("DISPLAY");
    if (!given || !*given || !on_path("Xvfb") || !on_path("openbox")) return;
    int fds[2];
    if (::pipe(fds) != 0) return;
    server_ = std::make_unique<Child>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
        std::vector<std::string>{}, fds[1]);
    ::close(fds[1]);
    char number[32] = {};
    pollfd p{fds[0], POLLIN, 0};
    const bool named = server_->Running() && ::poll(&p, 1, 20000) > 0 && ::read(fds[0], number, sizeof number - 1) > 0;
    ::close(fds[0]);
    if (!named) {
      server_.reset();
      return;
    }
    ::setenv("DISPLAY", (":" + std::to_string(std::atoi(number))).c_str(), 1);
    manager_ = std::make_unique<Child>(std::vector<std::string>{"openbox"});
    ::usleep(500 * 1000);
  }
  bool Managed() const { return manager_ && manager_->Running(); }

 private:
  std::unique_ptr<Child> server_, manager_;
};

ManagedDisplay g_display;

// What of the dialog lies outside its client area or over its buttons, in
// words; empty when everything shows whole.
std::string clipped_parts(wxDialog& dialog, int rows) {
  std::string out;
  const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
  const wxRect ok = dialog.FindWindow(CTovFuncDialog::kOk)->GetRect();
  const wxRect cancel = dialog.FindWindow(CTovFuncDialog::kCancel)->GetRect();
  if (!client.Contains(ok) || !client.Contains(cancel)) out += " buttons";
  for (int k = 0; k < rows; ++k)
    for (const char* stem : {"label", "param", "note"}) {
      wxWindow* w = wxWindow::FindWindowByName(wxString::Format("%s%d", stem, k), &dialog);
      if (!w) continue;
      const wxRect r(dialog.ScreenToClient(w->GetScreenPosition()), w->GetSize());
      if (!client.Contains(r) || r.GetBottom() >= ok.y || r.height < w->GetBestSize().y)
        out += " " + w->GetName().utf8_string() + wxString::Format("(%d,%d %dx%d in %dx%d)", r.x, r.y, r.width,
                                                                   r.height, client.width, client.height)
                                                      .utf8_string();
    }
  return out;
}

TEST(CatalogueParamDialogs, EveryControlShowsWholeInsideTheFramedDialog) {
  SKIP_WITHOUT_DISPLAY();
  const CTovFuncCatalog catalog(nullptr);
  int checked = 0;
  bool arma = false;
  for (CTovFuncRecord* rec : catalog.Records()) {
    if (rec->ParamCount < 1) continue;
    const int32_t first = rec->Params.front().ParamType;
    if (first == TYPE_INPUT_FILE || first == TYPE_OUTPUT_FILE) continue;  // asked with a file selector
    SCOPED_TRACE(rec->Name.utf8_string());
    // Built as the function runner builds it.
    CTovFuncDialog dialog(nullptr, wxID_ANY, rec->DialogTitle, wxDefaultPosition,
                          wxSize(280, 70 + 50 * rec->ParamCount));
    dialog.CreateControls(*rec, nullptr);
    dialog.Show();
    // Checked once the window manager has put its frame around the dialog
    // (its outer size then exceeds the client area), or after a second.
    for (int i = 0; i < 50; ++i) {
      gui_test::settle(2);
      if (!g_display.Managed() || dialog.GetSize().y > dialog.GetClientSize().y) break;
    }
    if (g_display.Managed()) {
      EXPECT_GT(dialog.GetSize().y, dialog.GetClientSize().y) << "not framed";
    }
    gui_test::settle(2);
    EXPECT_EQ(clipped_parts(dialog, rec->ParamCount), "");
    if (rec->Name == "ARMAmodel") {
      arma = true;
      ASSERT_TRUE(gui_test::screenshot(&dialog, "parameter_dialog_arma_model"));
    }
    dialog.Hide();
    ++checked;
  }
  EXPECT_TRUE(arma);
  EXPECT_GT(checked, 100);
}

}  // namespace
