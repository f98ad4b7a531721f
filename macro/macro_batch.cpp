#include "macro/macro_batch.h"

#include <algorithm>
#include <cstdlib>

#include "macro/macro_host.h"
#include "macro/macro_manager.h"
#include "macro/macro_tokens.h"
#include "modules/macro_io_services.h"
#include "numlib/bridge.h"
#include "signal/listed_signal.h"
#include "signal/signal_bar.h"

CTovPictureSpec ParsePictureSpec(const std::string& text) {
  CTovPictureSpec spec;
  std::string t;
  for (char c : text)
    if (c != '"') t += c;
  size_t cut = t.find_first_of(":;");
  spec.File = t.substr(0, cut);
  int width = 0, height = 0, lineType = 0, lineWidth = 1, colour = 0;
  const long separators = std::count(t.begin(), t.end(), ';');
  if (cut != std::string::npos && separators >= 1 && separators <= 4) {
    std::vector<int> numbers;
    std::string rest = t.substr(cut + 1);
    size_t from = 0;
    for (;;) {
      size_t semi = rest.find(';', from);
      numbers.push_back(std::atoi(rest.substr(from, semi == std::string::npos ? std::string::npos : semi - from).c_str()));
      if (semi == std::string::npos) break;
      from = semi + 1;
    }
    int* fields[] = {&width, &height, &lineType, &lineWidth, &colour};
    for (long k = 0; k <= separators && k < 5 && k < static_cast<long>(numbers.size()); ++k)
      *fields[k] = numbers[static_cast<size_t>(k)];
  }
  spec.Width = (width >= 100 && width <= 1600) ? width : 300;
  spec.Height = (height >= 100 && height <= 1600) ? height : 200;
  spec.LineType = lineType;
  spec.LineWidth = (lineWidth >= 1 && lineWidth <= 9) ? lineWidth : 1;
  spec.Colour = colour;
  size_t slash = spec.File.rfind('/');
  const std::string name = slash == std::string::npos ? spec.File : spec.File.substr(slash + 1);
  if (name.find(".xpm") != std::string::npos) spec.BitmapType = 9;
  if (name.find(".png") != std::string::npos) spec.BitmapType = 15;
  if (name.find(".jpg") != std::string::npos) spec.BitmapType = 17;
  return spec;
}

bool CTovMacroHost::SavePicture(CTovSignal* /*signal*/, const CTovPictureSpec& spec) {
  msg_error(("Pictures are not available in this program: " + spec.File + " not saved.").c_str());
  return false;
}

int CTovMacroManager::RunBatch(const std::string& name, const CTovMacroBatchCall& call) {
  const int32_t id = FindExportFunction(name);
  if (id < 0) {
    ReportError("Can't start the macro, can't find ID.");
    return -1;
  }
  CTovMacroFunction* function = const_cast<CTovMacroFunction*>(FunctionById(id));
  if (!function) return -2;
  if (static_cast<size_t>(function->Head.ParamCount()) != call.Arguments.size()) {
    ReportError("Number of parameters incorrect for this function");
    return -3;
  }
  CTovMacroIoServices* services = MacroIoServices();
  CTovSignalBar* bar = services ? services->SignalBar() : nullptr;
  std::vector<std::vector<std::string>> arguments(call.Arguments.size());
  std::vector<CTovSignal*> inputs;
  size_t k = 0;
  for (; k < function->Head.Params.size() && function->Head.Params[k].Type == LY_SIGNAL; ++k) {
    const CTovMacroVar& p = function->Head.Params[k];
    for (int j = 0; j < p.Dimension; ++j) {
      const std::string file = static_cast<size_t>(j) < call.Arguments[k].size() ? call.Arguments[k][static_cast<size_t>(j)] : "";
      CTovSignal* s = nullptr;
      if (bar && bar->LoadFile(file) >= 0) s = bar->GetSignal(bar->GetLoadedPosition());
      if (!s) {
        msg_error("Can't load signal file");
        return -4;
      }
      inputs.push_back(s);
      arguments[k].push_back(std::to_string(static_cast<long>(s->GetSerial())));
    }
  }
  for (; k < call.Arguments.size(); ++k)
    arguments[k].push_back(call.Arguments[k].empty() ? std::string() : call.Arguments[k][0]);

  Host().SetMacroRunning(true);
  ClearStop();
  const int status = RunMacro(id, arguments, inputs);
  Host().SetMacroRunning(false);
  if (status < 0) {
    ReportError("The macro (%s) failed.", name);
    return -5;
  }
  const int count = std::min<int>(function->Head.Result.Dimension == kMacroUnset ? 0 : function->Head.Result.Dimension,
                                  kMacroTableSize);
  if (function->Head.Result.Type == LY_VOID) return 0;
  if (function->Head.Result.Type != LY_SIGNAL) {
    for (int i = 0; i < count; ++i) msg_output((ResultTexts[static_cast<size_t>(i)] + "\n").c_str());
    return 0;
  }
  // A result that cannot be saved fails the run, but the other results are
  // still saved and drawn.
  int result = 0;
  for (int i = 0; i < count; ++i) {
    CTovSignal* s = ResultSignals[static_cast<size_t>(i)];
    if (!s) continue;
    if (bar && !bar->FindSignal(s->GetSerial()) && bar->AddSignal(s, true) < 0) {
      delete s;
      continue;
    }
    const size_t n = static_cast<size_t>(i);
    if (n < call.OutputFiles.size() && call.OutputFiles[n].size() > 3 && s->SaveSignal(call.OutputFiles[n]) < 0) {
      ReportError("Can't save signal file (%s)!", call.OutputFiles[n]);
      result = -6;
    }
    if (n < call.Pictures.size() && call.Pictures[n].size() > 3) Host().SavePicture(s, ParsePictureSpec(call.Pictures[n]));
    if (!bar) delete s;
  }
  return result;
}
