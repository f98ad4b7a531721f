/*
 * Puts the core's output and questions onto the main frame. Texts, the bell, bar refreshes and
 * window requests run directly or are posted with CallAfter when they come from another thread, so
 * a worker does not wait for them. Most questions are asked only on the main thread and only when
 * the user can be asked; otherwise they return a value that stands for no answer. Saving a picture
 * is different: the worker blocks until the main thread has drawn it.
 */
#include "app/gui_core.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <future>
#include <iostream>

#include "app/child_window.h"
#include "app/edit_text.h"
#include "app/icon_bar.h"
#include "app/main_frame.h"
#include "app/signal_chooser.h"
#include "app/split_area.h"
#include "app/text_window.h"
#include "catalog/func_catalog.h"
#include "catalog/window_requests.h"
#include "dialogs/choice_list.h"
#include "dialogs/dialog_common.h"
#include "dialogs/modal_hooks.h"
#include "dialogs/multiple_dialog.h"
#include "dialogs/param_input.h"
#include "dialogs/wav_format_dialog.h"
#include "macro/macro_manager.h"
#include "signal/signal_bar.h"

CTovGuiCore::CTovGuiCore(CTovFrame* frame, const CTovStartSwitches& switches)
    : CTovAppCore(switches, std::cerr), frame_(frame) {}

void CTovGuiCore::ToWindow(int number, const std::string& text) {
  CTovFrame* frame = frame_;
  // The text is captured by value, because a posted call runs after this function has returned and
  // the caller's string may be gone. The window is looked up when the call runs, so one that does
  // not exist by then is simply skipped.
  auto append = [frame, number, text] {
    CTovTextChild* w = frame->MessageWindowOf(number);
    if (!w) return;
    w->Append(text);
    // A hidden window comes up when text arrives, as its View item shows it,
    // but leaves the focus where the user works.
    if (!text.empty() && run_mode.load() == CTovRunMode::Interactive && frame->IsShown() && !w->IsShown())
      frame->ShowMessageWindow(number, false);
  };
  if (wxIsMainThread())
    append();
  else
    frame->CallAfter(append);
}

void CTovGuiCore::ErrorWindow(const std::string& text) { ToWindow(1, text); }
void CTovGuiCore::MessageWindow(const std::string& text) { ToWindow(2, text); }
void CTovGuiCore::ReportWindow(const std::string& text) { ToWindow(3, text); }

void CTovGuiCore::RingBell() {
  if (wxIsMainThread())
    wxBell();
  else
    frame_->CallAfter([] { wxBell(); });
}

void CTovGuiCore::RefreshIconBar() {
  CTovFrame* frame = frame_;
  // The bar is fetched inside the call and not before posting, so a frame without a bar at that
  // moment is left alone.
  auto refresh = [frame] {
    if (frame->IconBar()) frame->IconBar()->Refresh();
  };
  if (wxIsMainThread())
    refresh();
  else
    frame->CallAfter(refresh);
}

int CTovGuiCore::AskOkCancel(const std::string& caption, const std::string& text) {
  // There are three results: 1 for OK, 0 for Cancel and -1 when nobody could be asked. Callers
  // must not treat -1 as true.
  if (!wxIsMainThread() || !can_ask_user()) return -1;
  return ask_ok_cancel(frame_, from_bytes(text), from_bytes(caption)) ? 1 : 0;
}

bool CTovGuiCore::ShowMessageBox(const std::string& caption, const std::string& text) {
  if (!wxIsMainThread() || !can_ask_user()) return false;
  show_message(frame_, from_bytes(text), from_bytes(caption));
  return true;
}

int CTovGuiCore::RunSelectionDialog(const std::string& title, int x, int y, int width, int height) {
  if (!wxIsMainThread() || !Bar()) return -1;
  // The origin stands for "no position given", so a chooser cannot be placed at exactly (0, 0);
  // (0, 10) is taken as it is.
  const wxPoint pos = x == 0 && y == 0 ? wxDefaultPosition : wxPoint(x, y);
  CTovSigDialog chooser(frame_, Bar(), CTovSigDialog::kId, from_bytes(title), pos, wxSize(width, height));
  return show_modal(chooser);
}

int32_t CTovGuiCore::AskWavFormat(double frequency, int32_t nearest, const std::string& title) {
  if (!can_ask_user()) return -1;
  return ask_wav_format(frame_, frequency, nearest, title);
}

bool CTovGuiCore::SelectMultiple(const std::string& title, const std::vector<std::string>& texts, bool preselect,
                                 std::vector<int>* selected) {
  if (!can_ask_user()) return false;
  CTovMultipleDialog d(frame_, from_bytes(title), texts, preselect);
  // On anything but OK the caller's vector stays as it was.
  if (d.ShowModal() != kDialogOk) return false;
  *selected = d.Selections();
  return true;
}

bool CTovGuiCore::AskLoadMacro(const std::string& name, const std::string& file) {
  // Comparing with 1 makes both Cancel and "could not ask" (-1) mean that the macro is not loaded.
  return AskOkCancel("Load the macro ?", "Error.\nThe macro (" + name + ") is not loaded.\n" + file) == 1;
}

bool CTovGuiCore::ChooseMacro(const std::vector<std::string>& names, std::string* chosen) {
  if (!can_ask_user()) return false;
  wxArrayString choices;
  for (const std::string& n : names) choices.Add(from_bytes(n));
  const int index = choose_one(frame_, "Start a macro", "Select a macro", choices);
  // A negative index means no choice was made; it must be caught here, before it is cast to an
  // unsigned index.
  if (index < 0) return false;
  *chosen = choices[static_cast<size_t>(index)].utf8_string();
  return true;
}

bool CTovGuiCore::AskMacroParameters(const CTovMacroFunction& function, int first, std::vector<std::string>* texts) {
  if (!wxIsMainThread() || !can_ask_user()) return false;
  return ask_macro_parameters(frame_, function, first, texts);
}

int CTovGuiCore::EditParameters(const CTovFuncRecord& rec, std::array<wxString, 15>* texts) {
  // The dialog remembers the confirmed texts in the catalogue's record.
  CTovFuncRecord* record = Catalog() ? Catalog()->FindRecord(rec.Id) : nullptr;
  // Without a catalogue record, or where no dialog can be shown, the caller gets 5101 and the
  // texts stay untouched.
  if (!record || !wxIsMainThread() || !can_ask_user()) return 5101;
  return edit_function_parameters(frame_, record, Bar() ? Bar()->GetSelectedChain() : nullptr, texts);
}

void CTovGuiCore::EnableStopItem(bool enable) {
  CTovFrame* frame = frame_;
  auto apply = [frame, enable] {
    if (wxMenuBar* bar = frame->GetMenuBar()) bar->Enable(CTovFrame::kStopMacro, enable);
  };
  if (wxIsMainThread())
    apply();
  else
    frame->CallAfter(apply);
}

bool CTovGuiCore::SavePicture(CTovSignal* signal, const CTovPictureSpec& spec) {
  if (wxIsMainThread()) return CTovAppCore::SavePicture(signal, spec);
  // The main thread never waits for the call's thread while it runs
  // (closing is refused until it ends), so this wait ends.
  std::promise<bool> saved;
  // The posted call uses spec and the promise by reference. Both live on this thread's stack or
  // its caller's, and stay valid only because get() below blocks until the value is set. The call
  // names the base class, so it does the drawing itself and does not come back to this override.
  std::future<bool> done = saved.get_future();
  frame_->CallAfter([this, signal, &spec, &saved] { saved.set_value(CTovAppCore::SavePicture(signal, spec)); });
  // Wakes an event loop that is sitting idle, so that the posted call is taken up without waiting
  // for the next user event.
  wxWakeUpIdle();
  return done.get();
}

void CTovGuiCore::RemoveSignalFromWindows(int32_t serial) {
  if (wxIsMainThread()) frame_->RemoveSignalFromWindows(serial);
}

void CTovGuiCore::RemoveAllSignals() {
  // Refused while threads run (the signals then stay, and so do the panes).
  if (RunningThreads() == 0 && !MacroRunning()) frame_->ClearPanes();
  CTovAppCore::RemoveAllSignals();
}

bool CTovGuiCore::ActiveEditorText(std::string* text, std::string* fileName) {
  // An editor being compiled goes before the active window. Without one, only an active text
  // window of the plain role counts, so the text of a message window is not taken for a macro.
  CTovEditText* editor = active_editor_;
  if (!editor) {
    auto* window = dynamic_cast<CTovTextChild*>(CTovChild::Active());
    if (window && window->Role() == CTovTextChild::kPlain) editor = window->Text();
  }
  if (!editor) return false;
  *text = editor->GetValue().utf8_string();
  *fileName = editor->FileName();
  return true;
}

void CTovGuiCore::CompileEditor(CTovEditText* editor) {
  // While this is set, ActiveEditorText answers with this editor whichever window is active. It
  // must be cleared again after the compile, or later requests would keep getting this editor even
  // after it is closed.
  active_editor_ = editor;
  Macros()->CompileEditText();
  active_editor_ = nullptr;
  editor->MarkErrorLines(Macros()->EditorErrorLines());
}

void CTovGuiCore::ShowResultPairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
  // One box for everything pending; errors that come while it is open wait
  // for the next idle step.
  if (showing_pairs_) return;
  // The box runs its own event loop, so idle steps can call this function again while it is open;
  // the flag turns those calls away.
  showing_pairs_ = true;
  std::string text;
  for (const auto& p : pairs) text += p.first + "\n";
  // The list must not be empty. The first pair's caption heads the whole box: ("a", "X") and ("b",
  // "Y") show the lines a and b under X.
  ShowMessageBox(pairs.front().second, text);
  showing_pairs_ = false;
}

void CTovGuiCore::CarryOutWindowRequest(const CTovWindowRequest& request) {
  if (request.kind == CTovWindowRequest::kRefreshBar) RefreshIconBar();
  frame_->OpenRequestedWindow(request);
}


void CTovGuiCore::QueueWindowRequest(const CTovWindowRequest& request) {
  // One queue for texts and windows: a worker's texts and the windows it
  // asks for reach the user in the order it made them. At most 50 windows
  // wait; refreshing the signal bar always gets through.
  if (request.kind != CTovWindowRequest::kRefreshBar && pending_requests_.load() >= CTovWindowRequestQueue::kLimit)
    return;
  // Counted before posting. Otherwise the main thread could run the call and decrement first, and
  // the unsigned count would wrap from 0 to a huge value and block further windows.
  ++pending_requests_;
  CTovWindowRequest copy = request;
  copy.options = wxString(request.options.c_str());  // no buffer shared across threads
  frame_->CallAfter([this, copy] {
    // The place is given back before the request is carried out, so the limit covers waiting
    // requests and not the one being opened.
    --pending_requests_;
    CarryOutWindowRequest(copy);
  });
  wxWakeUpIdle();
}

void CTovGuiCore::ShowErrorBox(const std::string& caption, const std::string& text) {
  // Where no box can be shown, the base class reports the error its own way.
  if (!ShowMessageBox(caption, text)) CTovAppCore::ShowErrorBox(caption, text);
}

void CTovGuiCore::WakeUpMainThread() { wxWakeUpIdle(); }

CTovFrameGeometry CTovGuiCore::CurrentGeometry() const {
  CTovFrameGeometry g;
  frame_->GetSize(&g.width, &g.height);
  CTovSplittWin* area = frame_->DrawingArea();
  // A split of 0 means the drawing area is missing or not split.
  g.split = area && area->IsSplit() ? area->GetSashPosition() : 0;
  return g;
}

CTovTextWindows CTovGuiCore::CurrentTextWindows() const {
  CTovTextWindows out{};
  for (int i = 0; i < 3; ++i) {
    CTovTextChild* w = frame_->MessageWindowOf(i + 1);
    // A missing or hidden window leaves its slot value-initialised. Window numbers start at 1 and
    // slots at 0, so the Report window, number 3, fills slot 2.
    if (!w || !w->IsShown()) continue;
    wxRect r = w->GetRect();
    out[static_cast<size_t>(i)] = CTovTextWindowGeometry{i + 1, r.width, r.height, r.x, r.y};
  }
  return out;
}
