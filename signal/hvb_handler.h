// The own binary format (.hvb): one record, all numbers big-endian, floats
// and doubles as their IEEE 754 bit patterns. Version 21 is written; version
// 20 (float steps, no z unit, no grid block) is read too. The same records
// back to back form the signal sets (.hvs) of the signal bar.
//
// The reader trusts no header: every text field ends at end of file, counts
// and sizes are checked against the bytes the stream still holds before
// anything is allocated, and a record cut anywhere gives -6.
#pragma once

#include <iosfwd>

#include "signal/file_handler.h"

class CTovHvbHandler : public CTovFileHandler {
 public:
  CTovHvbHandler() : CTovFileHandler("hvb", kFileHvb) {}

  // 0, -1 cannot open, -3 title refused or no memory, -5 not this format
  // (version byte, channel count above 128), -6 damaged or cut record.
  int16_t Read(const char* file, CTovSignal* sig) override;
  // 0, -1 cannot create, -6 write failure or a record the format cannot hold
  // (more than 128 channels). The old file stays on failure.
  int16_t Write(const char* file, CTovSignal* sig) override;
  int16_t ReadRecord(std::istream& in, CTovSignal& sig) override;
  // Every channel is written with channel 1's sample count (shorter ones
  // padded with zeros); titles are cut to 199 and units to 79 characters so
  // that the reader's limits hold.
  int16_t WriteRecord(std::ostream& out, const CTovSignal& sig) override;

  wxDECLARE_DYNAMIC_CLASS(CTovHvbHandler);
};
