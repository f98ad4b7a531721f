// The signal-bar half of CTovShellServices over the real signal bar; the
// application derives from it and adds the frame's half (thread list, window
// requests, preferences, redrawing the icon bar).
#pragma once

#include "catalog/shell_services.h"
#include "signal/signal_bar.h"

class CTovSignalBarServices : public CTovShellServices {
 public:
  explicit CTovSignalBarServices(CTovSignalBar& bar) : bar_(bar) {}

  CTovSignal* GetSelectedChain() override { return bar_.GetSelectedChain(); }
  void IncUse(int32_t serial) override { bar_.IncUse(serial); }
  void DecUse(int32_t serial) override { bar_.DecUse(serial); }
  int16_t AddSignal(CTovSignal* signal, bool noIcon) override { return bar_.AddSignal(signal, noIcon); }

 protected:
  CTovSignalBar& bar_;
};
