/*
 * Reads and writes whole sets of signals as one tagged stream. A save walks the bar in order,
 * gathers the signals and hands the file writer a callback that puts out tag, count and records; a
 * load checks tag and count, then reads record after record and passes each one to the bar. A
 * failed header read comes back as a negative code, so the caller tests the sign before using the
 * value as a count.
 */
#include "signal/signal_set.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>

#include "numlib/bridge.h"
#include "signal/file_handler.h"
#include "signal/frame_services.h"
#include "signal/listed_signal.h"
#include "signal/save_services.h"
#include "signal/signal_bar.h"

int16_t write_signal_set(std::ostream& out, const std::vector<const CTovSignal*>& signals) {
  size_t n = std::min<size_t>(signals.size(), kMaxSetSignals);
  out.put(kSetTag);
  // The cap above makes the count fit one byte: 300 signals give n = 255, while an uncapped 256
  // would be stored as 0.
  out.put(static_cast<char>(static_cast<uint8_t>(n)));
  for (size_t i = 0; i < n; ++i) {
    int status = const_cast<CTovSignal*>(signals[i])->WriteHvbStream(out);
    if (status != 0) return static_cast<int16_t>(status);
  }
  return out.good() ? 0 : kHandlerDamaged;
}

int read_signal_set_header(std::istream& in) {
  int tag = in.get();
  if (tag == std::char_traits<char>::eof()) return kHandlerDamaged;
  if (tag != kSetTag) return kHandlerNotFormat;
  // get() yields the byte as 0 to 255, so a count of 200 can't turn negative and pass for an error
  // code.
  int count = in.get();
  if (count == std::char_traits<char>::eof()) return kHandlerDamaged;
  return count;
}

int CTovSignalBar::LoadSignalSet(const std::string& path, bool startup) {
  std::ifstream in(path, std::ios::binary);
  if (startup && !frame_services().Settings().restore_signals) return 1;
  if (!in.good()) return 0;
  return ReadSignalSet(in);
}

int CTovSignalBar::ReadSignalSet(std::istream& in) {
  int count = read_signal_set_header(in);
  if (count < 0) return 0;
  for (int i = 0; i < count && in.good(); ++i) {
    CTovSignal* sig = new CTovSignal;
    if (sig->ReadHvbStream(in) < 0) {
      delete sig;
      return 0;
    }
    // Taken before AddSignal hands the signal to the bar: once it is accepted another thread may
    // delete it, so from there on only the number is used.
    const int32_t serial = sig->GetSerial();
    if (AddSignal(sig, false) < 0) {
      delete sig;
      return 0;
    }
    // Where the signal stands now: entries may have been deleted since.
    std::lock_guard<std::recursive_mutex> g(Lock());
    loaded_ = PositionOf(serial);
  }
  return 1;
}

int CTovSignalBar::SaveSignalSet(const std::string& path, bool selected_only, bool startup) {
  // The lock keeps every signal alive while it is written.
  std::lock_guard<std::recursive_mutex> g(Lock());
  if (count_ == 0) {
    std::remove(path.c_str());
    return 1;
  }
  std::string name = path;
  replace_extension(name, ".hvs");
  // The set saved at exit lies in the user directory: the user's only.
  const unsigned mode = startup ? 0600 : 0666;
  if (startup && !frame_services().Settings().restore_signals)
    return CTovFileHandler::WriteFileSafely(name, [](std::ostream&) { return int16_t{0}; }, mode) == 0 ? 1 : 0;

  std::vector<const CTovSignal*> chosen;
  for (CTovBarEntry* e = first_; e; e = e->next)
    if (!selected_only || e->order >= 0) chosen.push_back(e->signal);
  if (chosen.empty()) return 0;  // nothing selected: the file stays as it is
  if (chosen.size() > static_cast<size_t>(kMaxSetSignals))
    msg_errorf("Signal set %s: %zu signals were not saved (a set holds at most %d).", name.c_str(),
               chosen.size() - kMaxSetSignals, kMaxSetSignals);
  int16_t status = CTovFileHandler::WriteFileSafely(
      name, [&chosen](std::ostream& out) { return write_signal_set(out, chosen); }, mode);
  return status == 0 ? 1 : 0;
}
