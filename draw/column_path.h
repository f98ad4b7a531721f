// Thins a path of pixel vertices whose x never changes direction within a
// column: of a run of consecutive vertices in one pixel column only the
// first, the topmost, the bottommost and the last are kept. The segments of
// such a run are vertical, so the kept ones cover exactly the same pixels;
// a dense path then costs at most four vertices per column.
//
// Emit is called with (x, y) for every kept vertex, in path order; Break ends
// the path (the next vertex starts a new one, emitted as a path start).
#pragma once

#include <cstdint>

template <class Emit>
class CTovColumnPath {
 public:
  explicit CTovColumnPath(Emit emit) : emit_(emit) {}

  void Add(int32_t x, int32_t y) {
    if (open_ && x == x_) {
      last_ = y;
      ++count_;
      if (y < top_) {
        top_ = y;
        topAt_ = count_;
      }
      if (y > bottom_) {
        bottom_ = y;
        bottomAt_ = count_;
      }
      return;
    }
    FlushColumn();
    open_ = true;
    x_ = x;
    first_ = last_ = top_ = bottom_ = y;
    count_ = topAt_ = bottomAt_ = 0;
  }

  // Emits the pending column and starts a new path.
  void Break() {
    FlushColumn();
    emit_.Break();
  }

 private:
  void FlushColumn() {
    if (!open_) return;
    open_ = false;
    Put(first_, true);
    if (count_ == 0) return;
    if (topAt_ <= bottomAt_) {
      Put(top_, false);
      Put(bottom_, false);
    } else {
      Put(bottom_, false);
      Put(top_, false);
    }
    Put(last_, false);
  }

  void Put(int32_t y, bool start) {
    if (!start && y == put_) return;
    put_ = y;
    emit_.Vertex(x_, y);
  }

  Emit emit_;
  bool open_ = false;
  int32_t x_ = 0, first_ = 0, last_ = 0, top_ = 0, bottom_ = 0, put_ = 0;
  int32_t count_ = 0, topAt_ = 0, bottomAt_ = 0;
};
