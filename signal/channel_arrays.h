// The sample arrays a reader fills: released on every early return unless
// they were handed to a record.
#pragma once

#include <cstdint>
#include <vector>

#include "signal/sig_record.h"

class CTovChannelArrays {
 public:
  CTovChannelArrays() = default;
  ~CTovChannelArrays() { Release(); }
  CTovChannelArrays(const CTovChannelArrays&) = delete;
  CTovChannelArrays& operator=(const CTovChannelArrays&) = delete;

  // channels arrays of size + 2 floats: size values of fill, then two zeros.
  // false (nothing kept) when memory is short.
  bool Allocate(int channels, int32_t size, float fill = 0.0f);
  float* operator[](size_t i) const { return arrays_[i]; }
  float** data() { return arrays_.data(); }
  int count() const { return static_cast<int>(arrays_.size()); }
  // The arrays become the record's channels (CTovSigRecord::SetMultiData).
  void HandTo(CTovSigRecord& rec, const int32_t* sizes);
  void HandTo(CTovSigRecord& rec, int32_t size);
  void Release();

 private:
  std::vector<float*> arrays_;
};
