// Carray<T>: the owning array of the numerical code.
//
// A heap block of `size` elements of T in `data`; callers read and write both
// fields directly. Allocation failure is never thrown or reported: the array
// is then empty (`data` null, `size` 0), so every caller tests `data` after
// construction. Complex element types start as (0, 0); float, double and
// cmplx elements are left uninitialised. A Carray is never copied.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>

template <class T>
class Carray {
 public:
  T* data = nullptr;
  int size = 0;

  // n elements; n <= 0 gives an empty array, a failed allocation too.
  explicit Carray(int n) { allocate(n); }
  virtual ~Carray() { delete[] data; }

  Carray(const Carray&) = delete;
  Carray& operator=(const Carray&) = delete;

  // Drops the old elements and allocates n new ones. Returns 1, or 0 after a
  // failed allocation (the array is then empty).
  int reallocate(int n) {
    delete[] data;
    data = nullptr;
    size = 0;
    allocate(n);
    return (data != nullptr || n == 0) ? 1 : 0;
  }

  // Changes the size to n and keeps the first min(n, size) values; elements
  // beyond the old size are uninitialised (complex ones (0, 0)). Returns the
  // new size, or the old one when the new block cannot be allocated (the
  // array then stays as it was).
  int resize(int n) {
    if (n == size) return n;
    if (n < 0) return size;
    T* block = n > 0 ? new (std::nothrow) T[static_cast<std::size_t>(n)] : nullptr;
    if (n > 0 && block == nullptr) return size;
    std::copy(data, data + std::min(n, size), block);
    delete[] data;
    data = block;
    size = n;
    return n;
  }

 private:
  void allocate(int n) {
    if (n <= 0) return;
    data = new (std::nothrow) T[static_cast<std::size_t>(n)];
    if (data != nullptr) size = n;
  }
};
