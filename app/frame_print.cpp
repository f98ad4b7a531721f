/*
 * Keeps one set of print settings per frame and uses it for page setup, preview and printing. Both
 * output commands first settle whether the active child or the drawing area is the source, then
 * have NewPrintout build the printout. Settings changed in a dialog are stored only after it
 * succeeds.
 */
#include "app/frame_print.h"

#include <wx/generic/printps.h>
#include <wx/print.h>

#include "app/draw_settings.h"
#include "app/main_frame.h"
#include "app/printout.h"
#include "app/split_area.h"
#include "dialogs/modal_hooks.h"

CTovPrintSettings::CTovPrintSettings() {
  print.SetOrientation(wxLANDSCAPE);
  page_setup.SetPrintData(print);
  page_setup.SetMarginTopLeft(wxPoint(50, 50));
  page_setup.SetMarginBottomRight(wxPoint(50, 50));
  page_setup.EnableMargins(true);
}

CTovPrintSettings& CTovFrame::PrintSettings() {
  if (!print_) print_ = std::make_unique<CTovPrintSettings>();
  return *print_;
}

// The caller owns the result: OnPrint holds it in a unique_ptr, while OnPrintPreview gives it to
// the preview object.
CTovPrintout* CTovFrame::NewPrintout(const wxString& title) {
  CTovPrintOptions options;
  options.fit = core_->Prefs().PrintFit == 1;
  options.font = font_of(core_->Prefs().PrintFont);
  CTovGuiCore* core = core_.get();
  options.error = [core](const std::string& text) { core->WriteError(text, 0); };
  // Without a window the drawing area's first pane is printed.
  CTovSplittWin* area = area_;
  options.area_canvas = [area]() -> CTovCanvZoom* { return area ? &area->FirstPane()->Canvas() : nullptr; };
  return new CTovPrintout(title, CTovChild::Active(), std::move(options));
}

void CTovFrame::OnPageSetup(wxCommandEvent&) {
  CTovPrintSettings& settings = PrintSettings();
  // The dialog edits a copy, so a cancel leaves the stored settings alone. The print data is put
  // in separately because OnPrint may have changed it since.
  wxPageSetupDialogData setup(settings.page_setup);
  setup.SetPrintData(settings.print);
  if (!ask_page_setup(this, &setup)) return;
  settings.page_setup = setup;
  settings.print = setup.GetPrintData();
}

wxPreviewFrame* CTovFrame::OnPrintPreview(wxCommandEvent& event) {
  // Only a command from a child window keeps that child as the source; otherwise the first pane is
  // printed.
  if (event.GetId() != kPrintFromChild) CTovChild::SetActive(nullptr);
  wxPrintDialogData data(PrintSettings().print);
  // wxWidgets takes two printouts, one to show and one to print from the preview, and deletes both
  // with it.
  auto* preview =
      new wxPostScriptPrintPreview(NewPrintout("Halvarind printout"), NewPrintout("Halvarind printout"), &data);
  if (!preview->IsOk()) {
    delete preview;
    core_->WriteError("There was a problem while previewing.\nPerhaps your current printer is not set correctly?.", 0);
    return nullptr;
  }
  // The frame takes over the preview, and Initialize must run before Show.
  auto* frame = new wxPreviewFrame(preview, this, "Print Preview", wxPoint(100, 100), wxSize(600, 650));
  frame->Centre(wxBOTH);
  frame->Initialize();
  frame->Show();
  return frame;
}

void CTovFrame::OnPrint(wxCommandEvent& event) {
  if (event.GetId() != kPrintFromChild) CTovChild::SetActive(nullptr);
  wxPrintDialogData data(PrintSettings().print);
  std::unique_ptr<CTovPrintout> printout(NewPrintout("Halvarind print"));
  wxString messages;
  const int result = print_postscript(this, printout.get(), &data, &messages);
  // A cancelled print dialog is no error.
  if (result > 0) {
    // Choices made in the print dialog carry over to the next print and to page setup.
    PrintSettings().print = data.GetPrintData();
  } else if (result < 0) {
    if (!messages.empty()) core_->WriteError(messages.utf8_string(), 0);
    core_->WriteError("There was a problem while printing.\nPerhaps your current printer is not set correctly?.", 0);
  }
}
