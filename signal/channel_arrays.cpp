/*
 * Allocates one float array per channel and either frees them or passes them to a record.
 */
#include "signal/channel_arrays.h"

#include <algorithm>
#include <new>

bool CTovChannelArrays::Allocate(int channels, int32_t size, float fill) {
  Release();
  if (channels < 1 || size < 0) return false;
  for (int i = 0; i < channels; ++i) {
    float* a = new (std::nothrow) float[static_cast<size_t>(size) + 2];
    if (!a) {
      // Frees the channels already allocated, so a failure leaves no partial set.
      Release();
      return false;
    }
    std::fill(a, a + size, fill);
    a[size] = a[size + 1] = 0.0f;
    arrays_.push_back(a);
  }
  return true;
}

void CTovChannelArrays::HandTo(CTovSigRecord& rec, const int32_t* sizes) {
  if (arrays_.empty()) return;
  rec.SetMultiData(arrays_.data(), sizes, static_cast<int16_t>(arrays_.size()));
  // The record holds the pointers now; clearing the list keeps Release from deleting them.
  arrays_.clear();
}

void CTovChannelArrays::HandTo(CTovSigRecord& rec, int32_t size) {
  std::vector<int32_t> sizes(arrays_.size(), size);
  HandTo(rec, sizes.data());
}

void CTovChannelArrays::Release() {
  for (float* a : arrays_) delete[] a;
  arrays_.clear();
}
