// The main frame's commands on canvases and signals: the Edit menu on the
// drawing area, Child settings, the signal-bar and canvas popup menus,
// playing sounds, the clipboard columns and the function listing.
#include <wx/filedlg.h>
#include <wx/menu.h>

#include <cstdio>

#include "app/clipboard_columns.h"
#include "app/grid_child.h"
#include "app/icon_bar.h"
#include "app/main_frame.h"
#include "app/signal_child.h"
#include "app/sound_playback.h"
#include "app/split_area.h"
#include "catalog/func_catalog.h"
#include "dialogs/canvas_style_dialog.h"
#include "dialogs/dialog_common.h"
#include "dialogs/modal_hooks.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

namespace {

// These two ids are what OnCanvasPopup hands to the catalog's StartFunction.
constexpr int32_t kCutByValueId = 1201;
constexpr int32_t kClipId = 1008;

// "%g" keeps six significant digits, so 1234567 becomes "1.23457e+06". The longest result, such as
// "-1.79769e+308", fits the buffer easily.
std::string g_format(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Null counts as not cuttable, so callers can pass a block's listed pointer unchecked.
bool cuttable(const CTovSignal* s) { return s && (s->Type == kSigSignal || s->Type == kSigChannel || s->Type == kSigComplex); }

// Single-channel, complex, or multi-channel with two channels (stereo).
bool playable(const CTovSignal& s) {
  return s.Type == kSigSignal || s.Type == kSigComplex || (s.Type == kSigChannel && s.Dim == 2);
}

}  // namespace

// ------------------------------------------------------------ canvases

CTovCanvDraw* CTovFrame::GetActiveCanvas() {
  // An active_canvas_ of -1 means that no canvas was singled out, which gives the first pane.
  // Otherwise the panes are compared by id, then the active child window is tried, and the first
  // pane is the fallback, so the result is not null.
  CTovPaneWindow* first = area_->FirstPane();
  if (active_canvas_ == -1 || first->Canvas().CanvasId() == active_canvas_) return &first->Canvas();
  if (area_->IsSplit() && area_->SecondPane()->Canvas().CanvasId() == active_canvas_)
    return &area_->SecondPane()->Canvas();
  // The cast also yields null when no child is active, or when the active one is not a signal
  // window.
  if (auto* window = dynamic_cast<CTovSignalChild*>(CTovChild::Active())) return &window->Canvas();
  return &first->Canvas();
}

// Works on the first pane whichever canvas is active. Cut and paste can change the number of
// signals, so the menu item is updated afterwards.
void CTovFrame::OnEditCommand(int id) {
  CTovPaneWindow* pane = area_->FirstPane();
  CTovCanvDraw& canvas = pane->Canvas();
  if (id == kCut) canvas.Cut();
  if (id == kCopy) canvas.Copy();
  if (id == kPaste) canvas.Paste();
  pane->Refresh();
  UpdateChildSettingsItem();
}

void CTovFrame::OnChildSettings() {
  CTovCanvDraw* canvas = GetActiveCanvas();
  // UpdateChildSettingsItem looks only at the first pane, while the active canvas may be another
  // one, so the count is tested again here.
  if (!canvas || canvas->Style().signalCount < 1) return;
  CTovCanvasStyleDialog dialog(this, canvas->Style());
  dialog.SetTitle("Signal window options");
  dialog.SetSize(430, 440);
  if (show_modal(dialog) != kDialogOk) return;
  canvas->RefreshCanvas();
  if (CTovCanvasHost* host = canvas->Host()) host->Repaint();
}

void CTovFrame::UpdateChildSettingsItem() {
  // The item is looked up first because wxMenuBar::Enable expects an id that exists in the bar.
  if (wxMenuBar* bar = GetMenuBar())
    if (bar->FindItem(kChildSettings)) bar->Enable(kChildSettings, area_->FirstPane()->Canvas().Style().signalCount > 0);
}

// Redraws a pane whose signals changed (an empty pane is cleared).
static void redraw_pane(CTovPaneWindow* pane) {
  pane->Canvas().RefreshCanvas();
  pane->Refresh();
}

// Both panes are visited, split or not. Comparing the count before and after limits the redraw to
// panes that really held the signal.
void CTovFrame::RemoveSignalFromPanes(int32_t serial) {
  for (CTovPaneWindow* pane : {area_->FirstPane(), area_->SecondPane()}) {
    const int16_t before = pane->Canvas().Style().signalCount;
    pane->Canvas().RemoveSignal(serial);
    if (pane->Canvas().Style().signalCount != before) redraw_pane(pane);
  }
  UpdateChildSettingsItem();
}

// The drop carries a serial instead of a pointer, so a signal that has left the bar in the
// meantime is simply not found, and the result is false.
bool CTovFrame::DropSignalOnPane(CTovPaneWindow& pane, int32_t serial, bool add) {
  CTovSignalBar* bar = core_->Bar();
  CTovSignal* signal = bar ? bar->FindSignal(serial) : nullptr;
  if (!signal) return false;
  // The drop shows the signal alone, not the selection it may be linked into.
  CTovSignal* next = signal->NextSelected;
  signal->NextSelected = nullptr;
  if (add)
    pane.Canvas().AddSignal(signal);
  else
    pane.Canvas().SetSignal(signal);
  signal->NextSelected = next;
  redraw_pane(&pane);
  UpdateChildSettingsItem();
  return true;
}

void CTovFrame::ClearPanes() {
  for (CTovPaneWindow* pane : {area_->FirstPane(), area_->SecondPane()}) {
    CTovCanvStyle& style = pane->Canvas().Style();
    // style is a reference, so the count falls as signals are removed from the front. A removal
    // that does not lower it ends the loop, which would otherwise run forever; a first block
    // without a listed signal ends it too.
    while (style.signalCount > 0 && style.blocks[0].listed) {
      const int16_t before = style.signalCount;
      pane->Canvas().RemoveSignal(style.blocks[0].listed->GetSerial());
      if (style.signalCount >= before) break;
    }
    redraw_pane(pane);
  }
  UpdateChildSettingsItem();
}

// Runs a popup command on the active canvas. The marker commands say themselves whether the
// picture changed, and only then is the host repainted at the end.
void CTovFrame::OnCanvasPopup(int id) {
  CTovCanvDraw* canvas = GetActiveCanvas();
  if (!canvas) return;
  const double x = canvas->LastWorldX();
  bool repaint = false;
  switch (id) {
    case kMenuChildSettings:
      OnChildSettings();
      break;
    case kMenuAddZoomMarker: repaint = canvas->AddZoomMarker(x); break;
    case kMenuZoomToMarker: repaint = canvas->FindZoomMarker(x); break;
    case kMenuDelZoomMarker: repaint = canvas->DeleteZoomMarker(x); break;
    case kMenuReset:
      canvas->ResetLayout();
      canvas->Redraw();
      repaint = true;
      break;
    case kMenuCutOutSignal:
    case kMenuClipSignal: {
      CTovCanvStyle& style = canvas->Style();
      if (style.signalCount < 1 || !cuttable(style.blocks[0].listed)) break;
      // The visible range of the first block sets the limits for the signals of all blocks handled
      // below.
      const CTovSigBlock& first = style.blocks[0];
      CTovSignalBar* bar = core_->Bar();
      CTovFuncCatalog* catalog = core_->Catalog();
      // The loop stops at the first signal that can't be cut; later blocks are left alone even if
      // theirs could be.
      for (int b = 0; b < style.signalCount && cuttable(style.blocks[static_cast<size_t>(b)].listed); ++b) {
        const CTovSigBlock& block = style.blocks[static_cast<size_t>(b)];
        // StartFunction is given no signal, so the selection is narrowed to this block's signal
        // first. The user's former selection is not restored.
        bar->ClearSelection();
        bar->SelectSignal(block.listed->GetSerial());
        if (id == kMenuCutOutSignal) {
          // The range is shifted by the block's own origin: a first block showing 2 to 5 and a
          // block origin of 10 give "12" and "15". Clipping limits values, not positions, so it
          // uses the y range without a shift.
          const double origin = static_cast<float>(block.originX);
          catalog->ParamTexts[0] = g_format(first.worldMin.x + origin);
          catalog->ParamTexts[1] = g_format(origin + first.worldMax.x);
        } else {
          catalog->ParamTexts[0] = g_format(first.worldMin.y);
          catalog->ParamTexts[1] = g_format(first.worldMax.y);
        }
        // The parameter texts must be in place before this call, as the function id is all that is
        // passed.
        catalog->StartFunction(id == kMenuCutOutSignal ? kCutByValueId : kClipId);
      }
      core_->RefreshIconBar();
      break;
    }
    default:
      break;
  }
  if (repaint && canvas->Host()) canvas->Host()->Repaint();
  // The choice of canvas holds for one command. Resetting it must come last, because
  // OnChildSettings asks GetActiveCanvas again while the command runs.
  CTovChild::SetActive(nullptr);
  active_canvas_ = -1;
}

// ------------------------------------------------------------ signal bar popup

bool CTovFrame::PlaySignal(const CTovSignal& signal) {
  // Each way to fail reports its own message, so callers need not add one.
  if (!playable(signal)) {
    show_message(this, "Can't play this signal type", "Error by wave player");
    return false;
  }
  int32_t length = 0;
  uint8_t* image = signal.MakeWaveImage(&length);
  if (!image) {
    core_->WriteError("Can't play the signal: no samples or not enough memory.", 0);
    return false;
  }
  // The player is made at the first sound and then reused; until then StopSound does nothing and
  // SoundPlaying is false.
  if (!sound_) sound_ = std::make_unique<CTovSoundPlayback>();
  CTovGuiCore* core = core_.get();
  // The callback holds a plain pointer to the core, so the core must outlive the playback. The
  // image is deleted as soon as Start returns, so Start may not go on reading it.
  const bool started = sound_->Start(image, length, [core](const std::string& why) { core->WriteError(why, 0); });
  delete[] image;
  if (!started) core_->WriteError("Can't play the signal: not enough memory.", 0);
  return started;
}

void CTovFrame::StopSound() {
  if (sound_) sound_->Stop();
}

bool CTovFrame::SoundPlaying() const { return sound_ && sound_->Playing(); }

void CTovFrame::OnSignalBarMenu(int id) {
  CTovSignalBar* bar = core_->Bar();
  // The entry under the pointer is the target for playing and deleting one signal. Opening a
  // window uses the bar's current signal instead.
  const int16_t entry = icon_bar_->PointerEntry();
  switch (id) {
    case CTovIconBar::kOpenWindow:
      if (CTovSignal* current = bar->GetCurrentSignal()) {
        // The signal alone; its link in the bar's selection is kept.
        CTovSignal* next = current->NextSelected;
        current->NextSelected = nullptr;
        OpenSignalWindow(current);
        current->NextSelected = next;
      }
      break;
    case CTovIconBar::kOpenWindowWithSelected:
      // Here the chain is passed with its links intact, so that the window gets the whole
      // selection.
      if (CTovSignal* chain = bar->GetSelectedChain()) OpenSignalWindow(chain);
      break;
    case CTovIconBar::kPlaySound:
      if (CTovSignal* s = bar->GetSignal(entry)) PlaySignal(*s);
      break;
    case CTovIconBar::kDeleteSignal:
      if (bar->GetSignal(entry) && bar->DeleteSignal(entry) == 1) icon_bar_->Refresh();
      break;
    case CTovIconBar::kDeleteSelected:
      // CheckSelection runs only when the preference asks for confirmation; its result 0 cancels
      // the deletion.
      if (core_->Prefs().ConfirmDelete && bar->CheckSelection(-1, -1, false) == 0) break;
      bar->DeleteSelected();
      icon_bar_->Refresh();
      break;
    case CTovIconBar::kLoadSignals:
    case CTovIconBar::kSaveSelected:
    case CTovIconBar::kSaveSignals: {
      const bool load = id == CTovIconBar::kLoadSignals;
      wxArrayString chosen;
      if (!ask_files(this, load ? "Load signals" : "Save signals", wxEmptyString, wxEmptyString, "*.hvs",
                     "Halvarind signals (*.hvs)|*.hvs", load ? wxFD_OPEN : wxFD_SAVE, &chosen))
        break;
      const std::string path = chosen[0].utf8_string();
      if (load) {
        bar->LoadSignalSet(path, false);
        icon_bar_->Refresh();
      } else {
        // Both save commands come here, and the second argument tells saving the selection from
        // saving all.
        bar->SaveSignalSet(path, id == CTovIconBar::kSaveSelected, false);
      }
      break;
    }
    default:
      break;
  }
}

// ------------------------------------------------------------ clipboard columns

bool CTovFrame::ReadClipboardColumns() {
  if (!clip_columns_) clip_columns_ = std::make_unique<CTovClipboardColumns>();
  std::string text;
  if (!clip_ || !clip_->GetText(&text)) {
    // Columns of an earlier read are freed, so a failed read leaves no old data behind.
    clip_columns_->Free();
    return false;
  }
  return clip_columns_->Read(text, core_->Prefs().DecimalPoint);
}

void CTovFrame::FreeClipboardColumns() {
  if (clip_columns_) clip_columns_->Free();
}

// The signal is a local that ends with this method, so the window must not keep the pointer it is
// given.
void CTovFrame::PasteSignal() {
  if (!ReadClipboardColumns()) return;
  CTovSignal signal;
  clip_columns_->HandTo(signal);
  signal.Scale = 1.0f;
  OpenGridWindow(&signal, kSigSignal);
}

// ------------------------------------------------------------ help

CTovTextChild* CTovFrame::ShowFunctionList() {
  // The frame is the window's parent, and wxWidgets destroys it with the frame, so nothing here
  // deletes it.
  auto* window = new CTovTextChild(this, "Functions and macros", CTovTextChild::kPlain);
  window->SetKind(CTovChild::kFunctionList);
  window->Text()->SetValue(wxString::FromUTF8(core_->FunctionListText()));
  window->Text()->SetEditable(false);
  window->Show();
  return window;
}

// ------------------------------------------------------------ dispatch

bool CTovFrame::DispatchCommand(wxCommandEvent& event) {
  // True means that the id was recognized, even if the user cancelled or the command found nothing
  // to do. False leaves the event to the caller.
  const int id = event.GetId();
  switch (id) {
    case kNewFile: OnNewFile(); return true;
    case kLoadSignal: OnLoadSignal(); return true;
    case kLoadSignals: OnLoadSignals(); return true;
    case kSaveSignal: OnSaveSignal(); return true;
    case kLoadText: OnLoadText(); return true;
    case kLoadMacros: OnLoadMacros(); return true;
    case kCut:
    case kCopy:
    case kPaste: OnEditCommand(id); return true;
    case kChildSettings: OnChildSettings(); return true;
    case kFunctionList: ShowFunctionList(); return true;
    case kEditSignal: {
      // Exactly one selected signal (the signal bar asks for it otherwise).
      CTovSignalBar* bar = core_->Bar();
      if (bar->CheckSelection(1, 0, false) == 1 && bar->GetSelectedChain()) OpenGridWindow(bar->GetSelectedChain(), 1);
      return true;
    }
    default: break;
  }
  // Relies on the signal bar ids being consecutive, with kOpenWindow first and kSaveSignals last;
  // an id added outside that range would not arrive here.
  if (id >= CTovIconBar::kOpenWindow && id <= CTovIconBar::kSaveSignals) {
    OnSignalBarMenu(id);
    return true;
  }
  if (id == kMenuChildSettings || id == kMenuCutOutSignal || id == kMenuClipSignal) {
    OnCanvasPopup(id);
    return true;
  }
  return false;
}
