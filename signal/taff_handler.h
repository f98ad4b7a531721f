// TAFF recordings: a text header (.hdr) with keys, searched forward in a
// fixed order, and a data file beside it (the name with "hdr" replaced by
// "dat") of 16-bit little-endian values, slot after slot per row, each slot
// averaged over its rate multiple. Read only.
//
// The header tables live in each call, so reads may run in several threads.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "signal/file_handler.h"

// The header of one recording.
struct CTovTaffHeader {
  static constexpr int kSlots = 128;
  int32_t series = 0;             // channels, 1..128
  int32_t rate = 1;               // samples per second (at least 1)
  int32_t rows = 0;               // NUM_SAMPS
  int32_t slot_channels[kSlots] = {};  // channels per slot: 1 or 2; 0 ends a row
  int32_t multipliers[kSlots] = {};    // RATE_MULTI per slot
  int32_t factors[kSlots] = {};        // averaging factor per slot (at least 1)
  float offsets[kSlots] = {};          // Y_OFFSET per channel
};

class CTovTaffHandler : public CTovFileHandler {
 public:
  CTovTaffHandler() : CTovFileHandler("hdr", kFileHdr) {}
  // 0; -1 the data file cannot be opened; -3 no memory; -6 a name that does
  // not end in .hdr/.HDR, or a header that is missing a key or whose fields
  // do not fit together (no channels, more than 128, a slot of more than 2
  // channels or one that runs past the last channel), or a data file
  // without one whole row.
  int16_t Read(const char* file, CTovSignal* sig) override;
  // TAFF files cannot be written: -6.
  int16_t Write(const char*, CTovSignal*) override { return kHandlerDamaged; }

  // Fills the record's header part and the tables: 0, or -1.
  static int16_t ReadHeader(std::istream& in, CTovSigRecord& rec, CTovTaffHeader& h);
  // The whole data rows into the record's channels (a row the file ends
  // inside is left out; fewer rows than the header announces are noted for
  // the loader): 0, -3, or -6 when not one row is whole.
  static int16_t ReadData(std::istream& in, CTovSigRecord& rec, const CTovTaffHeader& h);
  // 1 when a following line holds key (the line stays in line), -1 at end of file.
  static int FindKey(std::istream& in, std::string& line, const char* key);
  // The data file of a header name, or "" when the name is no TAFF header.
  static std::string DataFileName(const std::string& header);

  wxDECLARE_DYNAMIC_CLASS(CTovTaffHandler);
};
