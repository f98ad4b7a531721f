// The small dialogs that three generic functions open (cut out, edit comment,
// general options). The program's windows implement this interface and
// install it once at start-up; without it (batch and silent runs, tests
// without windows) and outside the main thread no dialog is shown: the
// functions say so and change nothing.
#pragma once

class CTovSignal;

class CTovGenericDialogs {
 public:
  virtual ~CTovGenericDialogs() = default;
  // The cut dialog titled "Cut out" on the signal: 5100 with the first and
  // last sample index to keep, 5101 after Cancel.
  virtual int CutOut(const CTovSignal& signal, long* first, long* last) = 0;
  // The comment dialog titled "Edit comment": writes the comment into the
  // signal on OK and answers 5100, 5101 after Cancel.
  virtual int EditComment(CTovSignal& signal) = 0;
  // The options dialog titled "Option", which reads and writes the
  // catalogue's processing options itself.
  virtual void GeneralOptions() = 0;
};

// The dialogs of the running program (null: none).
void SetGenericDialogs(CTovGenericDialogs* dialogs);
// The installed dialogs when the caller may open one (the main thread), else null.
CTovGenericDialogs* GenericDialogs();
