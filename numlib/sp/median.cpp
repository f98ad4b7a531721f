#include "numlib/sp/median.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "numlib/bridge.h"

namespace {

// The pivot generator s -> (211 s + 1663) mod 7875; results never depend on it.
thread_local int32_t pivot_state = 0;

int next_pivot(int lo, int hi) {
  pivot_state = (211 * pivot_state + 1663) % 7875;
  const int64_t p = lo + static_cast<int64_t>(hi - lo) * pivot_state / 7875;
  return static_cast<int>(std::clamp<int64_t>(p, lo, hi));
}

// The samples of a sliding window in two heaps: `low` (a max-heap) holds the
// smaller half and its top is the median, `high` (a min-heap) the larger half,
// with |low| = |high| or |high| + 1. Entries carry their value and sample
// index; `slot` maps an index (modulo the window capacity) to its heap
// position, so any sample can leave the window in O(log L).
class RunningMedian {
 public:
  RunningMedian(const float* x, int capacity) : x_(x), cap_(capacity) {}
  ~RunningMedian() {
    delete[] heap_[0];
    delete[] heap_[1];
    delete[] slot_;
  }
  bool allocate() {
    const int half = cap_ / 2 + 1;
    heap_[kLow] = new (std::nothrow) Entry[half];
    heap_[kHigh] = new (std::nothrow) Entry[half];
    slot_ = new (std::nothrow) int[cap_];
    return heap_[kLow] && heap_[kHigh] && slot_;
  }

  void insert(int id) {
    push(size_[kLow] == 0 || x_[id] <= heap_[kLow][0].value ? kLow : kHigh, id);
    rebalance();
  }
  void erase(int id) {
    const int s = slot_[id % cap_];
    remove_at(s < 0 ? kHigh : kLow, s < 0 ? -s - 1 : s);
    rebalance();
  }
  // The window slides by one: sample in takes the place of sample out, then
  // at most one pair of tops changes heaps.
  void replace(int out, int in) {
    const int s = slot_[out % cap_];
    const Heap h = s < 0 ? kHigh : kLow;
    const int pos = s < 0 ? -s - 1 : s;
    place(h, pos, {x_[in], in});
    sift_down(h, sift_up(h, pos));
    if (size_[kHigh] > 0 && heap_[kLow][0].value > heap_[kHigh][0].value) {
      const Entry a = heap_[kLow][0], b = heap_[kHigh][0];
      place(kLow, 0, b);
      place(kHigh, 0, a);
      sift_down(kLow, 0);
      sift_down(kHigh, 0);
    }
  }
  float median() const { return heap_[kLow][0].value; }

 private:
  enum Heap { kLow = 0, kHigh = 1 };
  struct Entry {
    float value;
    int id;
  };

  // True when entry a belongs above entry b in heap h.
  static bool above(Heap h, const Entry& a, const Entry& b) {
    return h == kLow ? a.value > b.value : a.value < b.value;
  }
  void place(Heap h, int pos, Entry e) {
    heap_[h][pos] = e;
    slot_[e.id % cap_] = h == kLow ? pos : -pos - 1;
  }
  int sift_up(Heap h, int pos) {
    Entry* heap = heap_[h];
    const Entry e = heap[pos];
    while (pos > 0) {
      const int parent = (pos - 1) / 2;
      if (!above(h, e, heap[parent])) break;
      place(h, pos, heap[parent]);
      pos = parent;
    }
    place(h, pos, e);
    return pos;
  }
  void sift_down(Heap h, int pos) {
    Entry* heap = heap_[h];
    const int size = size_[h];
    const Entry e = heap[pos];
    for (;;) {
      int best = 2 * pos + 1;
      if (best >= size) break;
      if (best + 1 < size && above(h, heap[best + 1], heap[best])) ++best;
      if (!above(h, heap[best], e)) break;
      place(h, pos, heap[best]);
      pos = best;
    }
    place(h, pos, e);
  }
  void push(Heap h, int id) {
    place(h, size_[h], {x_[id], id});
    sift_up(h, size_[h]++);
  }
  Entry pop(Heap h) {
    const Entry top = heap_[h][0];
    remove_at(h, 0);
    return top;
  }
  void remove_at(Heap h, int pos) {
    const int last = --size_[h];
    if (pos == last) return;
    place(h, pos, heap_[h][last]);
    sift_down(h, sift_up(h, pos));
  }
  void rebalance() {
    while (size_[kLow] > size_[kHigh] + 1) push(kHigh, pop(kLow).id);
    while (size_[kHigh] > size_[kLow]) push(kLow, pop(kHigh).id);
  }

  const float* x_;
  int cap_;
  Entry* heap_[2] = {nullptr, nullptr};
  int* slot_ = nullptr;
  int size_[2] = {0, 0};
};

}  // namespace

void insertion_sort(float* a, int lo, int hi) {
  for (int k = lo + 1; k <= hi; ++k) {
    const float v = a[k];
    int j = k - 1;
    while (j >= lo && a[j] > v) {
      a[j + 1] = a[j];
      --j;
    }
    a[j + 1] = v;
  }
}

void select_partition(float* a, int lo, int hi, int& j, int& i) {
  const float v = a[next_pivot(lo, hi)];
  // Three-way partition: [lo, lt) < v, [lt, k) == v, (gt, hi] > v.
  int lt = lo, k = lo, gt = hi;
  while (k <= gt) {
    if (a[k] < v) {
      std::swap(a[lt++], a[k++]);
    } else if (a[k] > v) {
      std::swap(a[k], a[gt--]);
    } else {
      ++k;
    }
  }
  j = lt - 1;
  i = gt + 1;
}

float select_element(float* a, int n, int k) {
  int lo = 0, hi = n - 1;
  while (hi - lo > 7) {
    int j, i;
    select_partition(a, lo, hi, j, i);
    if (j < k && k < i) return a[k];
    if (k >= i) {
      lo = i;
    } else {
      hi = j;
    }
  }
  insertion_sort(a, lo, hi);
  return a[k];
}

double median(const float* x, int n) {
  if (n < 1) return -1.0;
  float* copy = new (std::nothrow) float[n];
  if (!copy) {
    msg_error("Couldn't allocate memory for median()!/n");
    return -1.0;
  }
  std::copy(x, x + n, copy);
  double m;
  if (n % 2) {
    m = select_element(copy, n, (n - 1) / 2);
  } else {
    // After selecting rank n/2 everything left of it is not larger, so the
    // lower middle is the largest element there.
    const float upper = select_element(copy, n, n / 2);
    const float lower = *std::max_element(copy, copy + n / 2);
    m = (static_cast<double>(lower) + upper) / 2.0;
  }
  delete[] copy;
  return m;
}

int medianfilter(const float* x, int n, int L, float* y) {
  if (L < 0) {
    msg_error("Invalid window length for median filter!\n");
    return -3;
  }
  if (static_cast<int64_t>(n) <= 2 * static_cast<int64_t>(L) + 1) {
    msg_error("Window length too large!\n");
    return -3;
  }
  RunningMedian window(x, 2 * L + 1);
  if (!window.allocate()) {
    msg_error("Couldn't allocate memory for medianfilter!/n");
    return -1;
  }
  // The windows [i - w, i + w] only move right: each step adds the samples
  // past the old right end and drops those before the new left end.
  int first = 0, last = -1;
  for (int i = 0; i < n; ++i) {
    const int w = std::min({i, n - 1 - i, L});
    // Sliding by one sample (the long middle part): one replacement.
    for (; first < i - w && last < i + w; ++first) window.replace(first, ++last);
    for (; first < i - w; ++first) window.erase(first);
    while (last < i + w) window.insert(++last);
    y[i] = window.median();
  }
  return 0;
}
