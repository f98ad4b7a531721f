// Thins a path of pixel vertices: of a run of consecutive vertices in one
// pixel column that share a key, only the first, the topmost, the bottommost
// and the last are kept. The segments of such a run are vertical, so the kept
// ones cover exactly the same pixels; a dense path then costs about four
// vertices per column. The caller's key tells the vertices apart that a
// clipping step treats differently (above, within or below the clip box), so
// thinning never changes what the clipping makes of a segment.
//
// Emit is called with (x, y) for every kept vertex, in path order; Break ends
// the path (the next vertex starts a new one, emitted as a path start).
#pragma once

#include <cstdint>

template <class Emit>
class CTovColumnPath {
 public:
  explicit CTovColumnPath(Emit emit) : emit_(emit) {}

  void Add(int32_t x, int32_t y, int key = 0) {
    if (open_ && x == x_ && key == key_) {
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
    key_ = key;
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
  int key_ = 0;
  int32_t x_ = 0, first_ = 0, last_ = 0, top_ = 0, bottom_ = 0, put_ = 0;
  int32_t count_ = 0, topAt_ = 0, bottomAt_ = 0;
};
