/*
 * Keeps one process-wide dialog pointer, atomic because other threads may ask, though they get
 * null.
 */
#include "modules/generic_dialogs.h"

#include <wx/thread.h>

#include <atomic>

namespace {
std::atomic<CTovGenericDialogs*> g_dialogs{nullptr};
}  // namespace

void SetGenericDialogs(CTovGenericDialogs* dialogs) { g_dialogs.store(dialogs); }

CTovGenericDialogs* GenericDialogs() { return wxThread::IsMain() ? g_dialogs.load() : nullptr; }
