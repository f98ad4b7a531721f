// The process-wide handler list.
#include <memory>
#include <mutex>

#include "signal/ascii_handler.h"
#include "signal/file_handler.h"
#include "signal/hva_handler.h"
#include "signal/hvb_handler.h"
#include "signal/mw_handler.h"
#include "signal/older_handlers.h"
#include "signal/taff_handler.h"
#include "signal/wav_handler.h"

namespace {

std::mutex& list_lock() {
  static std::mutex m;
  return m;
}
// Null means that no list exists. Callers hold list_lock() while they read or change the pointer.
CTovHandlerList*& the_list() {
  static CTovHandlerList* list = nullptr;
  return list;
}

}  // namespace

CTovHandlerList* CTovFileHandler::InitHandlers() {
  std::lock_guard<std::mutex> g(list_lock());
  if (!the_list()) {
    auto* list = new CTovHandlerList;
    list->AddHandler(std::make_unique<CTovAsciHandler>());
    list->AddHandler(std::make_unique<CTovWavHandler>());
    list->AddHandler(std::make_unique<CTovTovHandler>());
    list->AddHandler(std::make_unique<CTovTbfHandler>());
    list->AddHandler(std::make_unique<CTovHvaHandler>());
    list->AddHandler(std::make_unique<CTovHvbHandler>());
    list->AddHandler(std::make_unique<CTovTaffHandler>());
    // MegaWave2 names are read as that format, not as ASCII columns.
    list->AddHandler(std::make_unique<CTovMwHandler>());
    // Stored only after the last handler is added, and under the lock, so no caller sees a
    // half-filled list and two threads cannot build two.
    the_list() = list;
  }
  return the_list();
}

// Builds the list when needed, also after DeleteHandlers.
CTovHandlerList* CTovFileHandler::Handlers() { return InitHandlers(); }

// Pointers handed out earlier dangle after this, so nobody may still be using the list. The reset
// to null lets a repeated call delete nothing.
void CTovFileHandler::DeleteHandlers() {
  std::lock_guard<std::mutex> g(list_lock());
  delete the_list();
  the_list() = nullptr;
}
