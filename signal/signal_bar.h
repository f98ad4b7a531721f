// The signal bar: the list of every loaded and computed signal.
//
// It owns its signals, numbers them by position (from 0, in bar order), keeps
// the current entry and the selection in selection order, marks the signals
// of the active window, and protects signals that worker threads read: an
// entry with a use count above 0 or a busy flag cannot be deleted. Other code
// refers to a signal by its serial number; positions change on deletion.
//
// Locking: every operation holds the one process-wide recursive bar lock
// (CTovSignalBar::Lock()) while it walks or changes the list, lookups
// included. A pointer a lookup returns stays valid while the caller holds the
// lock, or while the signal's use count or busy flag protects it. Modal
// questions are never asked with the lock held, nor off the main thread or
// outside the interactive mode (the default holds and the Error window says
// why).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <mutex>
#include <string>
#include <vector>

#include "signal/band_table.h"
#include "signal/catalog_services.h"

class CTovSignal;
struct CTovSigIcon;

struct CTovBarEntry {
  CTovSignal* signal = nullptr;  // owned
  CTovBarEntry* next = nullptr;
  CTovBarEntry* previous = nullptr;
  int16_t order = -1;  // -1 not selected, else the 0-based place in the selection
  int16_t mark = -1;   // 1 while the signal is shown in the active window
  int16_t use = 0;     // function threads reading the signal
  uint8_t busy = 0;    // 1 while the running macro uses the signal
};

// One icon of the bar as the signal-bar panel paints it.
struct CTovIconSlot {
  int x = 0, y = 0;                  // top left corner of the icon's frame
  const CTovSigIcon* icon = nullptr;
  bool selected = false;             // sunken, inverted
  bool marked = false;               // red line above
};

class CTovSignalBar {
 public:
  static constexpr int kIconSize = 22;
  static constexpr int kMaxEntries = 32767;

  // The bar lock, shared by every bar.
  static std::recursive_mutex& Lock();

  CTovSignalBar();
  ~CTovSignalBar();
  CTovSignalBar(const CTovSignalBar&) = delete;
  CTovSignalBar& operator=(const CTovSignalBar&) = delete;

  // Deletes every entry with its signal; tells no window.
  void RemoveAll();

  // --- adding and deleting -----------------------------------------------
  // Validates the signal and takes it: its position, or -1 (not taken, the
  // caller still owns it) when it is invalid or the bar is full (the Error
  // window then says so: kFullText). CWT and DWT signals get their band
  // table; in the interactive mode and unless no_icon is set the icon is
  // drawn.
  int16_t AddSignal(CTovSignal* sig, bool no_icon);
  static constexpr const char* kFullText =
      "The signal bar is full: it holds at most 32767 signals. Delete signals (-ds) to make room.";
  // 1 deleted, 0 not: no entry there, or it is used by a thread ("Can't
  // delete this signal.\nIt is used by a thread.", title "Error by 'delete
  // signal'"). The frame removes the signal from its windows first.
  int16_t DeleteSignal(int16_t position);
  // Deletes every selected entry that can be deleted; each refused one is
  // reported once. 0 for an empty bar, else 1.
  int16_t DeleteSelected();
  // The serial numbers of the entries, in bar order.
  std::vector<int32_t> Serials();
  // Deletes every entry whose serial number keep (sorted ascending) does not
  // hold, unless a thread uses it; the number deleted. What a call loaded
  // and made goes this way once its outputs are written.
  int32_t DeleteAllBut(const std::vector<int32_t>& keep);

  // --- loading -----------------------------------------------------------
  // By the file-name part: a signal set (.hvs in either case; 10 on success,
  // -1 on failure), a signal list (.hvf), else one signal file.
  int LoadFile(const std::string& path);
  // The file type code of the loaded signal (or -4 for a partial file); else
  // "Can't load this file :" and the path go to the Error window and the
  // status (or -1 when the bar refuses the signal) is returned.
  int LoadSignalFile(const std::string& path);
  // Loads every file a "[Signal-list]" file names (after its first two
  // lines); the result of the last load, or -1.
  int LoadSignalList(const std::string& path);
  // Signal sets: 1 on success (also when skipped), 0 on failure. With
  // startup set and the preference "Signals " off, the load reads nothing and
  // the save leaves an empty file. At most 255 signals are saved; the Error
  // window says how many were left out. Selected-only with nothing selected
  // returns 0 and leaves the file untouched. A failed save keeps the old file.
  int LoadSignalSet(const std::string& path, bool startup);
  int SaveSignalSet(const std::string& path, bool selected_only, bool startup);
  // The records of a set at the stream's position: 1, or 0 on failure (the
  // signals read so far stay).
  int ReadSignalSet(std::istream& in);

  // --- lookups (null when nothing fits) ----------------------------------
  CTovBarEntry* GetEntry(int16_t position);
  CTovBarEntry* FindEntry(int32_t serial);
  // Position -1 means the loaded position (the signal a load added last).
  CTovSignal* GetSignal(int16_t position);
  CTovSignal* FindSignal(int32_t serial);
  CTovSignal* FindSignalByName(const std::string& title);
  CTovSignal* GetCurrentSignal();
  // Links the selected signals in selection order through NextSelected (the
  // last link null) and returns the first.
  CTovSignal* GetSelectedChain();
  int16_t GetCount();
  int16_t GetSelectedCount();
  int16_t GetLoadedPosition();
  // Position of the signal with that serial number, -1 when none.
  int16_t PositionOf(int32_t serial);

  // --- selection ---------------------------------------------------------
  void ClearSelection();
  // Selects the n (>= 1) entries from start on, in order.
  void SelectRange(int16_t start, int16_t n);
  // Makes the entry current and toggles its selection.
  void SelectSignal(int32_t serial);
  void ToggleCurrent();
  void SelectCurrent();
  void DeselectCurrent();
  void ClearMarks();
  void MarkSignal(int32_t serial);

  // --- worker protection -------------------------------------------------
  void IncUse(int32_t serial);
  void DecUse(int32_t serial);
  void SetBusy(int32_t serial);
  void ClearBusy();

  // --- input checks -------------------------------------------------------
  // The selection for a menu command, a save, a deletion (mode < 0) or a
  // macro fetch; see the .cpp for the steps. -113 for an empty bar.
  int16_t CheckSelection(int16_t wanted, int16_t mode, bool quiet);
  // 1 when the selected signals fit the function's inputs (asking the user
  // in the selection dialog where the preference says so), else 0.
  int16_t SelectForFunction(const CTovFuncInputs* inputs, const std::string& function_name);
  bool BuildCandidates(const CTovFuncInputs& inputs);
  void DropCandidates();
  bool SelectionFits(const CTovFuncInputs& inputs);
  static bool IsComplexCompatible(int32_t kind, int16_t dim, int32_t mask);
  static bool Fits(const CTovSignal& sig, int32_t mask);
  // One line per entry for the selection dialog and its selection number
  // (order + 1 when selected, else 0); returns the number of lines.
  int16_t GetLineText(std::vector<std::string>& lines, std::vector<int16_t>& orders);

  // --- display -----------------------------------------------------------
  // The icons as the panel paints them (missing icons are drawn first);
  // empty outside the interactive mode.
  std::vector<CTovIconSlot> IconLayout();
  // The position of the entry whose icon contains the point (it becomes
  // current), or -1; x or y above 2000 returns the previous result.
  int16_t HitTest(float x, float y);
  // "<file> : (<title>) : size:..  dim:..  scale:..  shift:.." of the entry;
  // returns its selection order, or -1 without an entry (text unchanged).
  int16_t GetInfoText(std::string& text, int16_t position);

 private:
  CTovBarEntry* EntryAt(int16_t position) const;
  CTovBarEntry* EntryOf(int32_t serial) const;
  // Deletes the entry unless a thread uses it; refused tells whether it was refused.
  bool DeleteEntry(CTovBarEntry* e, bool* refused);
  void MakeCurrent(CTovBarEntry* e) { current_ = e; }

  std::vector<int32_t> candidates_;  // serials or -2 per position, then -1
  bool has_candidates_ = false;
  CTovBarEntry* first_ = nullptr;
  CTovBarEntry* last_ = nullptr;
  CTovBarEntry* current_ = nullptr;
  int16_t pointer_position_ = -1;
  int16_t count_ = 0;
  CTovVector3 origin_;
  double gap_ = 6.0;
  int16_t selected_ = 0;
  int16_t loaded_ = -1;
};

// The bar of the application (set by the main frame; null until then).
CTovSignalBar* signal_bar();
void set_signal_bar(CTovSignalBar* bar);
