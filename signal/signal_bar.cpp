/*
 * Keeps the listed signals in a doubly linked chain of entries that the bar owns, together with
 * the selection, the loaded position and the use counts that shield a signal from deletion.
 * Positions shift when an entry goes, so code that lets go of the lock finds its signal again by
 * serial. Selected entries are numbered from 0 in the order of choosing, and the input checks
 * match that order against kind masks, asking the user where needed. One recursive lock guards
 * this state; messages and dialogs run after it is released, so methods that may raise them must
 * not be called with the lock held.
 */
#include "signal/signal_bar.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <set>

#include "numlib/bridge.h"
#include "signal/file_handler.h"
#include "signal/frame_services.h"
#include "signal/listed_signal.h"
#include "signal/read_detail.h"
#include "signal/sig_icon.h"
#include "signal/user_questions.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Atomic because threads may read the pointer while it is set. It does not own the bar, and it is
// null until set_signal_bar has run.
std::atomic<CTovSignalBar*> the_bar{nullptr};

constexpr int kGap = 6;
constexpr int kOriginX = 4;
constexpr int kOriginY = 6;
// Contains the bits of all kinds in CTovSigKind, 1 to 1024, so Fits accepts each of those kinds
// with this mask.
constexpr int32_t kAnyKind = static_cast<int32_t>(0xF7FFFFFF);
constexpr int kDialogWidth = 400;
constexpr int kDialogHeight = 330;

// Position 0 starts at x = 4, and each further icon lies kIconSize + 6 to the right. IconLayout
// and HitTest both use this, so what is drawn and what is hit agree.
int IconX(int position) { return kOriginX + position * (CTovSignalBar::kIconSize + kGap); }

}  // namespace

CTovSignalBar* signal_bar() { return the_bar.load(); }
void set_signal_bar(CTovSignalBar* bar) { the_bar.store(bar); }

// Recursive because locked methods call one another, as SelectSignal does with ToggleCurrent and
// that with DeselectCurrent; a plain mutex would block its own thread. The function-local static
// makes it one lock for all bars.
std::recursive_mutex& CTovSignalBar::Lock() {
  static std::recursive_mutex m;
  return m;
}

CTovSignalBar::CTovSignalBar() { origin_.Set(kOriginX, kOriginY, 0); }

CTovSignalBar::~CTovSignalBar() { RemoveAll(); }

// Deletes without looking at use or busy and without telling the windows, unlike DeleteEntry, so
// no worker may still be using a listed signal at this point.
void CTovSignalBar::RemoveAll() {
  Guard g(Lock());
  for (CTovBarEntry* e = first_; e;) {
    CTovBarEntry* n = e->next;
    delete e->signal;
    delete e;
    e = n;
  }
  first_ = last_ = current_ = nullptr;
  count_ = selected_ = 0;
  pointer_position_ = -1;
  loaded_ = -1;
  DropCandidates();
}

// ---------------------------------------------------------------- adding, deleting

int16_t CTovSignalBar::AddSignal(CTovSignal* sig, bool no_icon) {
  // The signal is not shared yet: validate and draw it before taking the lock.
  if (!sig || !sig->Validate()) return -1;
  // The size comes from the signal's own fields, which must be set before it is added: 8 octaves
  // of 12 voices make 96 for a CWT, while a DWT with Noct 8 gets 9.
  if (sig->Type == kSigCwt) sig->SetBands(new CTovPointArray(static_cast<int16_t>(sig->Noct * sig->Nvoice)));
  else if (sig->Type == kSigDwt) sig->SetBands(new CTovPointArray(static_cast<int16_t>(sig->Noct + 1)));
  // A signal that gets no icon here receives one from IconLayout when it is first laid out.
  if (run_mode.load() == CTovRunMode::Interactive && !no_icon) sig->MakeIcon();
  {
    Guard g(Lock());
    // The bar owns the signal only once it is linked in. On -1 it stays with the caller, who has
    // to delete it as LoadSignalFile does. On success the old count is the new position, so the
    // third signal returns 2.
    if (count_ < kMaxEntries) {
      CTovBarEntry* e = new CTovBarEntry;
      e->signal = sig;
      e->previous = last_;
      if (last_) last_->next = e;
      else first_ = e;
      last_ = e;
      return count_++;
    }
  }
  msg_error(kFullText);  // never with the bar lock held
  return -1;
}

std::vector<int32_t> CTovSignalBar::Serials() {
  Guard g(Lock());
  std::vector<int32_t> out;
  out.reserve(static_cast<size_t>(count_));
  for (CTovBarEntry* e = first_; e; e = e->next) out.push_back(e->signal->GetSerial());
  return out;
}

// The list must be sorted in ascending order, because it is searched by halving; an unsorted one
// could miss a serial and delete a signal meant to stay. Entries in use stay as well, without a
// message, and are not counted.
int32_t CTovSignalBar::DeleteAllBut(const std::vector<int32_t>& keep) {
  Guard g(Lock());
  int32_t deleted = 0;
  for (CTovBarEntry* e = first_; e;) {
    // Read before the call, since DeleteEntry may free e; it removes no other entry, so next stays
    // valid.
    CTovBarEntry* next = e->next;
    bool refused = false;
    if (!std::binary_search(keep.begin(), keep.end(), e->signal->GetSerial()) && DeleteEntry(e, &refused)) ++deleted;
    e = next;
  }
  return deleted;
}

bool CTovSignalBar::DeleteEntry(CTovBarEntry* e, bool* refused) {
  *refused = false;
  if (!e) return false;
  if (e->use > 0 || e->busy) {
    *refused = true;
    return false;
  }
  // Deselecting needs the entry still linked and current, and it closes the gap in the numbering
  // of the other selected entries. Afterwards current_ is null even if it pointed to another entry
  // before.
  if (e->order >= 0) {
    current_ = e;
    DeselectCurrent();
  }
  current_ = nullptr;
  // The position is counted before unlinking, as it is needed below to correct loaded_.
  int16_t position = 0;
  for (CTovBarEntry* p = first_; p && p != e; p = p->next) ++position;
  // The windows are told while the signal still exists, before anything they show is freed.
  frame_services().RemoveSignalFromWindows(e->signal->GetSerial());
  if (e->previous) e->previous->next = e->next;
  else first_ = e->next;
  if (e->next) e->next->previous = e->previous;
  else last_ = e->previous;
  delete e->signal;
  delete e;
  --count_;
  // Entries behind the deleted one move up by one. With loaded_ 4, deleting position 2 makes it 3,
  // deleting 4 makes it -1, and deleting 5 leaves it alone.
  pointer_position_ = -1;
  if (loaded_ == position) loaded_ = -1;
  else if (loaded_ > position) --loaded_;
  return true;
}

namespace {
void TellDeleteRefused() { tell_user("Error by 'delete signal'", "Can't delete this signal.\nIt is used by a thread."); }
}  // namespace

// A position outside the bar gives a null entry, which DeleteEntry turns down without setting
// refused, so the result is 0 and no message appears.
int16_t CTovSignalBar::DeleteSignal(int16_t position) {
  bool refused = false, deleted = false;
  {
    Guard g(Lock());
    deleted = DeleteEntry(EntryAt(position), &refused);
  }
  if (refused) TellDeleteRefused();  // never with the bar lock held
  return deleted ? 1 : 0;
}

int16_t CTovSignalBar::DeleteSelected() {
  size_t refusals = 0;
  {
    Guard g(Lock());
    if (count_ == 0) return 0;
    // Each deletion frees the entry under the loop, so the scan starts again from the front, and
    // refused entries are remembered so that it ends. With A, B and C selected and B in use, A
    // goes, then B is refused and C goes, and the third pass finds nothing. The result is 1 even
    // if every deletion was refused.
    std::set<const CTovBarEntry*> refused;
    bool deleted = true;
    while (deleted) {
      deleted = false;
      for (CTovBarEntry* e = first_; e; e = e->next) {
        if (e->order < 0 || refused.count(e)) continue;
        bool no = false;
        if (DeleteEntry(e, &no)) {
          deleted = true;
          break;
        }
        if (no) refused.insert(e);
      }
    }
    refusals = refused.size();
  }
  for (size_t i = 0; i < refusals; ++i) TellDeleteRefused();
  return 1;
}

// ---------------------------------------------------------------- loading

int CTovSignalBar::LoadFile(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The tests look at the name without its directory, so a folder called x.hvf does not make a
  // file a list. A signal set reports 10 on success instead of a load status.
  if (FileTypeFromName(name) == kFileHvs) return LoadSignalSet(path, false) ? 10 : -1;
  if (name.find(".hvf") != std::string::npos || name.find(".HVF") != std::string::npos) return LoadSignalList(path);
  return LoadSignalFile(path);
}

int CTovSignalBar::LoadSignalFile(const std::string& path) {
  CTovSignal* sig = new CTovSignal;
  clear_read_detail();
  int status = sig->LoadSignal(path);
  // The status kHandlerShort does not count as a failure: the signal is listed and the status
  // still reaches the caller.
  if (status < 0 && status != kHandlerShort) {
    delete sig;
    msg_error(("Can't load this file :" + path + ": " + failure_reason(path, status) + ".").c_str());
    return status;
  }
  // The serial is taken before the signal is shared, because another thread may delete the signal
  // as soon as it is listed. In that case PositionOf gives -1 and no signal counts as loaded.
  const int32_t serial = sig->GetSerial();
  if (AddSignal(sig, false) < 0) {
    delete sig;
    msg_error(("Can't load this file :" + path).c_str());
    return -1;
  }
  {
    // Another thread may have deleted entries since the signal was added:
    // the loaded position is where the signal stands now.
    Guard g(Lock());
    loaded_ = PositionOf(serial);
  }
  frame_services().RefreshIconBar();
  return status;
}

int CTovSignalBar::LoadSignalList(const std::string& path) {
  std::ifstream in(path);
  if (!in.good()) return -1;
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
  std::string line;
  // The first two lines are read and dropped; file names start at the third.
  for (int i = 0; i < 2 && std::getline(in, line); ++i) {
  }
  int result = -1;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // lists written elsewhere
    if (line.size() > 383) line.resize(383);
    // Besides very short lines this skips those starting with a character up to '.', such as a
    // blank, '#' or '-', and, through the signed cast, bytes from 128 up. '/' comes just after
    // '.', so absolute paths pass.
    if (line.size() <= 2 || static_cast<signed char>(line[0]) <= '.') continue;
    std::string file = line.find('/') != std::string::npos || dir.empty() ? line : dir + "/" + line;
    // A file that fails does not stop the list. The caller gets the status of the last file tried,
    // or -1 if no line named one.
    result = LoadSignalFile(file);
  }
  return result;
}

// ---------------------------------------------------------------- lookups

CTovBarEntry* CTovSignalBar::EntryAt(int16_t position) const {
  // Takes no lock itself, like EntryOf, so the calling method must hold it. A loaded_ of -1 ends
  // here as null.
  if (position < 0 || position >= count_) return nullptr;
  CTovBarEntry* e = first_;
  for (int16_t i = 0; e && i < position; ++i) e = e->next;
  return e;
}

CTovBarEntry* CTovSignalBar::EntryOf(int32_t serial) const {
  for (CTovBarEntry* e = first_; e; e = e->next)
    if (e->signal->GetSerial() == serial) return e;
  return nullptr;
}

// The lock is released on return, so the pointer is good only while the entry stays listed. A
// worker calls IncUse with the serial to keep DeleteEntry from removing it.
CTovBarEntry* CTovSignalBar::GetEntry(int16_t position) {
  Guard g(Lock());
  return EntryAt(position);
}

CTovBarEntry* CTovSignalBar::FindEntry(int32_t serial) {
  Guard g(Lock());
  return EntryOf(serial);
}

CTovSignal* CTovSignalBar::GetSignal(int16_t position) {
  Guard g(Lock());
  CTovBarEntry* e = EntryAt(position == -1 ? loaded_ : position);
  return e ? e->signal : nullptr;
}

CTovSignal* CTovSignalBar::FindSignal(int32_t serial) {
  Guard g(Lock());
  CTovBarEntry* e = EntryOf(serial);
  return e ? e->signal : nullptr;
}

// Titles need not be unique; the first match in bar order wins.
CTovSignal* CTovSignalBar::FindSignalByName(const std::string& title) {
  Guard g(Lock());
  for (CTovBarEntry* e = first_; e; e = e->next)
    if (e->signal->GetTitle() == title) return e->signal;
  return nullptr;
}

CTovSignal* CTovSignalBar::GetCurrentSignal() {
  Guard g(Lock());
  return current_ ? current_->signal : nullptr;
}

// Links the selected signals in the order they were chosen, not in bar order: if A has order 1, B
// is unselected and C has order 0, the chain is C, A. The links live in the signals and
// DeselectCurrent clears them, so walk the chain before changing the selection.
CTovSignal* CTovSignalBar::GetSelectedChain() {
  Guard g(Lock());
  std::vector<CTovSignal*> chain(static_cast<size_t>(selected_), nullptr);
  for (CTovBarEntry* e = first_; e; e = e->next)
    if (e->order >= 0 && e->order < selected_) chain[static_cast<size_t>(e->order)] = e->signal;
  for (size_t i = 0; i < chain.size(); ++i)
    if (chain[i]) chain[i]->NextSelected = i + 1 < chain.size() ? chain[i + 1] : nullptr;
  return chain.empty() ? nullptr : chain[0];
}

int16_t CTovSignalBar::GetCount() {
  Guard g(Lock());
  return count_;
}

int16_t CTovSignalBar::GetSelectedCount() {
  Guard g(Lock());
  return selected_;
}

int16_t CTovSignalBar::GetLoadedPosition() {
  Guard g(Lock());
  return loaded_;
}

int16_t CTovSignalBar::PositionOf(int32_t serial) {
  Guard g(Lock());
  int16_t i = 0;
  for (CTovBarEntry* e = first_; e; e = e->next, ++i)
    if (e->signal->GetSerial() == serial) return i;
  return -1;
}

// ---------------------------------------------------------------- selection

void CTovSignalBar::ClearSelection() {
  Guard g(Lock());
  for (CTovBarEntry* e = first_; e; e = e->next) e->order = -1;
  selected_ = 0;
}

void CTovSignalBar::SelectRange(int16_t start, int16_t n) {
  Guard g(Lock());
  ClearSelection();
  if (n < 1) return;
  CTovBarEntry* e = EntryAt(start);
  // The range ends with the bar: start 3 and n 4 with five entries select positions 3 and 4 as
  // orders 0 and 1. The old selection is gone even if nothing new is selected.
  for (int16_t i = 0; e && i < n; ++i, e = e->next) {
    e->order = i;
    e->signal->NextSelected = nullptr;
    ++selected_;
  }
}

// Toggles, so calling it for a selected signal takes that signal out; BuildCandidates relies on
// this.
void CTovSignalBar::SelectSignal(int32_t serial) {
  Guard g(Lock());
  if (CTovBarEntry* e = EntryOf(serial)) {
    current_ = e;
    ToggleCurrent();
  }
}

void CTovSignalBar::ToggleCurrent() {
  Guard g(Lock());
  if (!current_) return;
  if (current_->order >= 0) DeselectCurrent();
  else SelectCurrent();
}

// Expects an unselected entry, which ToggleCurrent checks; a second call would count the entry
// twice and leave a hole in the numbering.
void CTovSignalBar::SelectCurrent() {
  Guard g(Lock());
  if (!current_) return;
  current_->order = selected_++;
  current_->signal->NextSelected = nullptr;
}

void CTovSignalBar::DeselectCurrent() {
  Guard g(Lock());
  if (!current_ || current_->order < 0) return;
  int16_t o = current_->order;
  // Cleared before the loop so that the entry itself is not counted down. Removing order 1 from 0,
  // 1, 2 turns the 2 into 1, which keeps the numbers without gaps.
  current_->order = -1;
  --selected_;
  for (CTovBarEntry* e = first_; e; e = e->next) {
    if (e->order >= o) --e->order;
    e->signal->NextSelected = nullptr;
  }
}

void CTovSignalBar::ClearMarks() {
  Guard g(Lock());
  for (CTovBarEntry* e = first_; e; e = e->next) e->mark = -1;
}

void CTovSignalBar::MarkSignal(int32_t serial) {
  Guard g(Lock());
  if (CTovBarEntry* e = EntryOf(serial)) e->mark = 1;
}

// ---------------------------------------------------------------- worker protection

void CTovSignalBar::IncUse(int32_t serial) {
  Guard g(Lock());
  if (CTovBarEntry* e = EntryOf(serial)) ++e->use;
}

void CTovSignalBar::DecUse(int32_t serial) {
  Guard g(Lock());
  if (CTovBarEntry* e = EntryOf(serial)) --e->use;
}

// A flag, not a count: ClearBusy lifts it from all entries at once, whoever set it.
void CTovSignalBar::SetBusy(int32_t serial) {
  Guard g(Lock());
  if (CTovBarEntry* e = EntryOf(serial)) e->busy = 1;
}

void CTovSignalBar::ClearBusy() {
  Guard g(Lock());
  for (CTovBarEntry* e = first_; e; e = e->next) e->busy = 0;
}

// ---------------------------------------------------------------- input checks

bool CTovSignalBar::IsComplexCompatible(int32_t kind, int16_t dim, int32_t mask) {
  // A two-channel signal can stand in wherever the mask includes complex, a single-channel one
  // only where complex is all that is asked. With mask 256 + 1024 the former passes and the latter
  // does not.
  return ((mask & kSigComplex) && kind == kSigChannel && dim == 2) || (mask == kSigComplex && kind == kSigSignal);
}

bool CTovSignalBar::Fits(const CTovSignal& sig, int32_t mask) {
  return (sig.Type & mask) != 0 || IsComplexCompatible(sig.Type, sig.Dim, mask);
}

void CTovSignalBar::DropCandidates() {
  Guard g(Lock());
  candidates_.clear();
  has_candidates_ = false;
}

bool CTovSignalBar::BuildCandidates(const CTovFuncInputs& inputs) {
  Guard g(Lock());
  int n = inputs.count == CTovFuncInputs::kVariableInputs ? 1 : inputs.count;
  n = std::clamp(n, 0, CTovFuncInputs::kMaxInputs);
  int32_t mask = 0;
  // The masks are joined, so a candidate suits at least one input but not a certain one. With
  // masks 1 and 1024 both kinds are offered; SelectionFits then checks which comes first.
  for (int i = 0; i < n; ++i) mask |= inputs.masks[i];
  for (CTovBarEntry* e = first_; e; e = e->next)
    if (e->order >= 0 && !Fits(*e->signal, mask)) SelectSignal(e->signal->GetSerial());
  candidates_.clear();
  // One number per entry in bar order, -2 for a signal that does not fit, then -1 as the end: 7,
  // -2, 9, -1 for three entries of which the second is unsuitable.
  for (CTovBarEntry* e = first_; e; e = e->next) candidates_.push_back(Fits(*e->signal, mask) ? e->signal->GetSerial() : -2);
  candidates_.push_back(-1);
  has_candidates_ = count_ > 0;
  if (!has_candidates_) candidates_.clear();
  return has_candidates_;
}

bool CTovSignalBar::SelectionFits(const CTovFuncInputs& inputs) {
  Guard g(Lock());
  const bool variable = inputs.count == CTovFuncInputs::kVariableInputs;
  if (variable ? selected_ < 1 : selected_ != inputs.count) return false;
  // Keeps the index into masks within the array, which a variable number of inputs could otherwise
  // exceed.
  if (selected_ > CTovFuncInputs::kMaxInputs) return false;
  int i = 0;
  for (CTovSignal* s = GetSelectedChain(); s; s = s->NextSelected, ++i) {
    // A variable number of inputs may give one mask for all of them.
    int32_t mask = inputs.masks[i];
    if (variable && mask == 0) mask = inputs.masks[0];
    if (!Fits(*s, mask)) return false;
  }
  return true;
}

int16_t CTovSignalBar::SelectForFunction(const CTovFuncInputs* inputs, const std::string& name) {
  if (!inputs || inputs->count == 0) return 1;
  // A unique_lock because the dialog has to run without the lock. If the caller held the recursive
  // lock too, unlocking here would release only one level and other threads would stay blocked.
  std::unique_lock<std::recursive_mutex> lock(Lock());
  if (count_ == 0) return 0;
  const int16_t pref = frame_services().Settings().input_dialog;
  // Preference 1 accepts any fitting selection without a dialog, 2 only a single signal; other
  // values go on to the dialog.
  if (pref == 1 && SelectionFits(*inputs)) return 1;
  if (pref == 2 && selected_ == 1 && SelectionFits(*inputs)) return 1;
  std::string title = "Please select " +
                      (inputs->count == CTovFuncInputs::kVariableInputs ? std::string("one ore more")
                                                                        : std::to_string(inputs->count)) +
                      " signals for function: " + name;
  if (BuildCandidates(*inputs)) {
    int answer = -1;
    if (can_ask_user()) {
      lock.unlock();
      answer = frame_services().RunSelectionDialog(title, 0, 0, kDialogWidth, kDialogHeight);
      lock.lock();
    }
    // The list is dropped so that later line texts show all signals again. The selection may have
    // changed while the lock was open, so it is checked afresh. Answer 5101 returns 0 without the
    // error message.
    DropCandidates();
    if (answer == 5101) return 0;
    if (SelectionFits(*inputs)) return 1;
  }
  lock.unlock();
  tell_user("Halvarind (error)", "The function " + name + " can't input the selected signals");
  return 0;
}

int16_t CTovSignalBar::CheckSelection(int16_t n, int16_t mode, bool quiet) {
  std::unique_lock<std::recursive_mutex> lock(Lock());
  std::string title;
  if (mode < 0) {
    title = "Delete selected  signals !";
    n = -1;
  } else {
    if (n == 0) return 0;
    if (count_ == 0) return -113;
    if (run_mode.load() != CTovRunMode::Interactive) {
      // Outside the interactive mode the inputs are the next signals in bar
      // order; "one or more" takes every signal left.
      int16_t cursor = frame_services().batch_cursor.load();
      // With 5 signals and the cursor at 2, a negative n becomes 3 and selects positions 2 to 4;
      // the cursor moves to 5, and the next such call finds n = 0 and returns -1.
      if (n < 0) n = static_cast<int16_t>(count_ - cursor);
      if (n < 1 || count_ < cursor + n) return -1;
      SelectRange(cursor, n);
      frame_services().batch_cursor = static_cast<int16_t>(cursor + n);
      return n;
    }
    const int16_t pref = frame_services().Settings().input_dialog;
    if (pref == 1 && ((n == -1 && selected_ >= 1) || n == selected_)) return selected_;
    if (pref == 2 && n == 1 && selected_ == 1) return 1;
    // Mode 1 takes any selection that is not empty, whatever its size, so the result may differ
    // from n and the caller has to compare.
    if (mode == 1 && selected_ >= 1) return selected_;
    title = "Please select " + (n < 1 ? std::string("one or more") : std::to_string(n)) + " signals !";
  }
  CTovFuncInputs any;
  any.count = n;
  std::fill(std::begin(any.masks), std::end(any.masks), kAnyKind);
  if (!quiet && BuildCandidates(any)) {
    int answer = -1;
    if (can_ask_user()) {
      CTovStoreSettings s = frame_services().Settings();
      lock.unlock();
      answer = frame_services().RunSelectionDialog(title, s.frame_x + 30, s.frame_y + 30, kDialogWidth, kDialogHeight);
      lock.lock();
    }
    DropCandidates();
    if (answer == 5101) return 0;
  }
  if (n == -1 && mode >= 0 && selected_ == 0) {
    lock.unlock();
    const char* text = "The function can't input these signals";
    if (quiet) msg_error(text);
    else tell_user("halvarind (error)", text);
    return 0;
  }
  return selected_;
}

int16_t CTovSignalBar::GetLineText(std::vector<std::string>& lines, std::vector<int16_t>& orders) {
  Guard g(Lock());
  lines.clear();
  orders.clear();
  // Without a candidate list each signal counts as a candidate, so the same text serves the plain
  // display and the selection dialogs.
  auto candidate = [this](int32_t serial) {
    if (!has_candidates_) return true;
    for (int32_t c : candidates_) {
      if (c == -1) break;
      if (c == serial) return true;
    }
    return false;
  };
  for (CTovBarEntry* e = first_; e; e = e->next) {
    int16_t number = 0;
    std::string line;
    if (candidate(e->signal->GetSerial())) {
      // Orders count from 0 but are shown from 1, which leaves 0 in orders for entries that are
      // not selected or not offered.
      if (e->order >= 0) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%3d : ", e->order + 1);
        line = buf + e->signal->GetTitle();
        number = static_cast<int16_t>(e->order + 1);
      } else {
        line = "    : " + e->signal->GetTitle();
      }
    } else {
      line = "-- :";
    }
    lines.push_back(line);
    orders.push_back(number);
  }
  frame_services().RefreshIconBar();
  return count_;
}

// ---------------------------------------------------------------- display

std::vector<CTovIconSlot> CTovSignalBar::IconLayout() {
  std::vector<CTovIconSlot> slots;
  if (run_mode.load() != CTovRunMode::Interactive) return slots;
  Guard g(Lock());
  int i = 0;
  for (CTovBarEntry* e = first_; e; e = e->next, ++i) {
    if (!e->signal->GetIcon()) e->signal->MakeIcon();
    CTovIconSlot s;
    s.x = IconX(i);
    s.y = kOriginY;
    s.icon = e->signal->GetIcon();
    s.selected = e->order >= 0;
    s.marked = e->mark == 1;
    slots.push_back(s);
  }
  return slots;
}

int16_t CTovSignalBar::HitTest(float x, float y) {
  Guard g(Lock());
  // Such coordinates change nothing and return the last position. Other calls replace current_,
  // the entry that ToggleCurrent then acts on, and set it to null when the point lies in a gap
  // between icons.
  if (x > 2000 || y > 2000) return pointer_position_;
  current_ = nullptr;
  int16_t i = 0;
  for (CTovBarEntry* e = first_; e; e = e->next, ++i) {
    float left = static_cast<float>(IconX(i));
    if (left <= x && x <= left + kIconSize && kOriginY <= y && y <= kOriginY + kIconSize) {
      current_ = e;
      pointer_position_ = i;
      return i;
    }
  }
  pointer_position_ = -1;
  return -1;
}

int16_t CTovSignalBar::GetInfoText(std::string& text, int16_t position) {
  Guard g(Lock());
  CTovBarEntry* e = EntryAt(position);
  if (!e) return -1;
  const CTovSignal& s = *e->signal;
  char buf[160];
  std::snprintf(buf, sizeof buf, "size:%ld  dim:%d  scale:%f  shift:%f", static_cast<long>(s.GetSize()), s.Dim,
                static_cast<double>(s.Scale), static_cast<double>(s.Shift));
  text = s.GetFileName() + " : (" + s.GetTitle() + ") : " + buf;
  // The order counts from 0. An unselected signal gives -1 with the text filled in; a position
  // outside the bar gives -1 and leaves the text alone.
  return e->order;
}
