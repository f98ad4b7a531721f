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
// with |low| = |high| or |high| + 1. Heaps hold sample indices; `slot` maps an
// index (modulo the window capacity) to its heap position, so any sample can
// leave the window in O(log L).
class RunningMedian {
 public:
  RunningMedian(const float* x, int capacity) : x_(x), cap_(capacity) {}
  ~RunningMedian() {
    delete[] low_;
    delete[] high_;
    delete[] slot_;
  }
  bool allocate() {
    const int half = cap_ / 2 + 1;
    low_ = new (std::nothrow) int[half];
    high_ = new (std::nothrow) int[half];
    slot_ = new (std::nothrow) int[cap_];
    return low_ && high_ && slot_;
  }

  void insert(int id) {
    if (nlow_ == 0 || x_[id] <= x_[low_[0]]) {
      push(kLow, id);
    } else {
      push(kHigh, id);
    }
    rebalance();
  }
  void erase(int id) {
    const int s = slot_[id % cap_];
    remove_at(s < 0 ? kHigh : kLow, s < 0 ? -s - 1 : s);
    rebalance();
  }
  float median() const { return x_[low_[0]]; }

 private:
  enum Heap { kLow, kHigh };

  // True when the sample at heap position a belongs above the one at b.
  bool above(Heap h, int a, int b) const {
    const int* heap = h == kLow ? low_ : high_;
    return h == kLow ? x_[heap[a]] > x_[heap[b]] : x_[heap[a]] < x_[heap[b]];
  }
  void place(Heap h, int pos, int id) {
    (h == kLow ? low_ : high_)[pos] = id;
    slot_[id % cap_] = h == kLow ? pos : -pos - 1;
  }
  void swap_positions(Heap h, int a, int b) {
    int* heap = h == kLow ? low_ : high_;
    const int ia = heap[a], ib = heap[b];
    place(h, a, ib);
    place(h, b, ia);
  }
  int sift_up(Heap h, int pos) {
    while (pos > 0) {
      const int parent = (pos - 1) / 2;
      if (!above(h, pos, parent)) break;
      swap_positions(h, pos, parent);
      pos = parent;
    }
    return pos;
  }
  void sift_down(Heap h, int pos) {
    const int size = h == kLow ? nlow_ : nhigh_;
    for (;;) {
      int best = pos;
      const int l = 2 * pos + 1, r = l + 1;
      if (l < size && above(h, l, best)) best = l;
      if (r < size && above(h, r, best)) best = r;
      if (best == pos) return;
      swap_positions(h, pos, best);
      pos = best;
    }
  }
  void push(Heap h, int id) {
    int& size = h == kLow ? nlow_ : nhigh_;
    place(h, size, id);
    sift_up(h, size++);
  }
  int pop(Heap h) {
    const int top = (h == kLow ? low_ : high_)[0];
    remove_at(h, 0);
    return top;
  }
  void remove_at(Heap h, int pos) {
    int& size = h == kLow ? nlow_ : nhigh_;
    int* heap = h == kLow ? low_ : high_;
    --size;
    if (pos == size) return;
    place(h, pos, heap[size]);
    sift_down(h, sift_up(h, pos));
  }
  void rebalance() {
    while (nlow_ > nhigh_ + 1) push(kHigh, pop(kLow));
    while (nhigh_ > nlow_) push(kLow, pop(kHigh));
  }

  const float* x_;
  int cap_;
  int* low_ = nullptr;
  int* high_ = nullptr;
  int* slot_ = nullptr;
  int nlow_ = 0, nhigh_ = 0;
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
    for (; first < i - w; ++first) window.erase(first);
    while (last < i + w) window.insert(++last);
    y[i] = window.median();
  }
  return 0;
}
