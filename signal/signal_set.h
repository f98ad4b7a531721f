// Signal set files (.hvs): the tag 'a', a count byte (1..255), then that
// many records of the own binary format back to back. The signal bar loads
// and saves whole sets (CTovSignalBar::LoadSignalSet, SaveSignalSet); these
// helpers serve it and the listed signal's load and save of a .hvs name.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

class CTovSignal;

inline constexpr char kSetTag = 'a';
inline constexpr int kMaxSetSignals = 255;

// Writes the tag, the count and the records (at most 255 are written).
// 0, or the first failing record's status.
int16_t write_signal_set(std::ostream& out, const std::vector<const CTovSignal*>& signals);
// Reads the tag and the count: the count (0..255), or -5 when the stream
// does not start with a set tag, -6 when it ends first.
int read_signal_set_header(std::istream& in);
