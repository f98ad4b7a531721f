// CTovGuiCore: the application core of the interactive mode. Its hooks put
// the core's texts, questions and window requests onto the main frame's
// windows: the Error, Message and Report windows, the toolkit's message
// boxes and the dialogs, the signal bar and the drawing area. Work that
// arrives on a worker thread is carried to the main thread (CallAfter) in
// the order it came; the toolkit is touched on the main thread only.
#pragma once

#include <array>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "app/app_core.h"

class CTovEditText;
class CTovFrame;
struct CTovWindowRequest;

// The core with the frame's windows behind its hooks.
class CTovGuiCore : public CTovAppCore {
 public:
  CTovGuiCore(CTovFrame* frame, const CTovStartSwitches& switches);

  void ErrorWindow(const std::string& text) override;
  void MessageWindow(const std::string& text) override;
  void ReportWindow(const std::string& text) override;
  void RingBell() override;
  void RefreshIconBar() override;
  void RemoveSignalFromWindows(int32_t serial) override;
  int AskOkCancel(const std::string& caption, const std::string& text) override;
  bool ShowMessageBox(const std::string& caption, const std::string& text) override;
  // The signal chooser; at (0, 0) it is centred on the frame.
  int RunSelectionDialog(const std::string& title, int x, int y, int width, int height) override;
  int32_t AskWavFormat(double frequency, int32_t nearest, const std::string& title) override;

  // The macro manager's questions.
  bool SelectMultiple(const std::string& title, const std::vector<std::string>& texts, bool preselect,
                      std::vector<int>* selected) override;
  bool AskLoadMacro(const std::string& name, const std::string& file) override;
  bool ChooseMacro(const std::vector<std::string>& names, std::string* chosen) override;
  bool AskMacroParameters(const CTovMacroFunction& function, int first, std::vector<std::string>* texts) override;
  // The function runner's parameter input: the generated parameter dialog.
  int EditParameters(const CTovFuncRecord& rec, std::array<wxString, 15>* texts) override;
  void EnableStopItem(bool enable) override;
  // A picture of a call running in its thread is drawn on the main thread,
  // where the toolkit's fonts may be used.
  bool SavePicture(CTovSignal* signal, const CTovPictureSpec& spec) override;
  // The drawing area lets go of the signals before they all go.
  void RemoveAllSignals() override;
  // Window requests join the texts' queue on the main thread (any thread).
  void QueueWindowRequest(const CTovWindowRequest& request) override;
  bool ActiveEditorText(std::string* text, std::string* fileName) override;

  // Compiles the text of an editor as the active text window's text and
  // marks the lines with errors in it.
  void CompileEditor(CTovEditText* editor);

 protected:
  void CarryOutWindowRequest(const CTovWindowRequest& request) override;
  void ShowErrorBox(const std::string& caption, const std::string& text) override;
  void WakeUpMainThread() override;
  void ShowResultPairs(const std::vector<std::pair<std::string, std::string>>& pairs) override;
  CTovFrameGeometry CurrentGeometry() const override;
  CTovTextWindows CurrentTextWindows() const override;

 private:
  void ToWindow(int number, const std::string& text);
  CTovFrame* frame_;
  bool showing_pairs_ = false;
  std::atomic<size_t> pending_requests_{0};
  CTovEditText* active_editor_ = nullptr;
};
