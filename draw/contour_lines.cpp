#include "draw/contour_lines.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

constexpr int32_t kPieceLimit = 99;
constexpr double kLevelShift = 0.00030106;
constexpr int32_t kNone = -1;
constexpr uint8_t kActive = 1;
constexpr uint8_t kInactive = 2;

const char kSmallGrid[] = "Contour lines need a grid of at least 2 x 2 values.";
const char kNoLevels[] = "Contour lines need at least one level.";
const char kTooLarge[] = "The grid is too large for contour lines.";
const char kNoMemory[] = "Not enough memory for the contour lines.";

template <typename T>
T* alloc_array(int64_t n) {
  return static_cast<T*>(std::malloc(static_cast<size_t>(n > 0 ? n : 1) * sizeof(T)));
}

// An undefined cell (the largest float) or one that is not a number is a
// gap in the grid: no level runs through it.
bool defined_value(double v) { return std::isfinite(v) && v < std::numeric_limits<float>::max(); }

// t counts as 0 or 1 within a relative tolerance of 1e-5.
bool fuzzy_equal(double a, double b) {
  const double d = std::fabs(a) > 1e-5 ? (a - b) / a : a - b;
  return std::fabs(d) < 1e-5;
}

struct Point {
  double x, y;
};

// The triangle mesh of a grid. The grid's rows are taken last row first
// (mesh row k is grid row ny - 1 - k); vertex k * nx + c is column c of mesh
// row k. Edges are numbered in the order they are made: per mesh row its row
// edges, then (from the second row on) the first cross edge to the previous
// row, then per column the diagonal and the next cross edge. Triangle 0 of
// an edge is triangle A of its cell (previous row edge, diagonal, right cross
// edge), triangle 1 triangle B (left cross edge, diagonal, new row edge).
class Mesh {
 public:
  ~Mesh() {
    std::free(v0);
    std::free(v1);
    std::free(t0);
    std::free(t1);
    std::free(state);
    std::free(boundary);
    std::free(tri);
    std::free(vx);
    std::free(vy);
    std::free(vz);
  }
  Mesh() = default;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // false when memory runs out.
  bool Build(const float* const* rows, int32_t nx, int32_t ny, float x0, float y0, float dx, float dy) {
    nx_ = nx;
    const int64_t nv = static_cast<int64_t>(nx) * ny;
    edges = static_cast<int64_t>(ny) * (nx - 1) + static_cast<int64_t>(ny - 1) * (2 * nx - 1);
    const int64_t nt = 2 * static_cast<int64_t>(nx - 1) * (ny - 1);
    v0 = alloc_array<int32_t>(edges);
    v1 = alloc_array<int32_t>(edges);
    t0 = alloc_array<int32_t>(edges);
    t1 = alloc_array<int32_t>(edges);
    state = alloc_array<uint8_t>(edges);
    tri = alloc_array<int32_t>(3 * nt);
    vx = alloc_array<double>(nx);
    vy = alloc_array<double>(ny);
    vz = alloc_array<double>(nv);
    if (!v0 || !v1 || !t0 || !t1 || !state || !tri || !vx || !vy || !vz) return false;
    for (int32_t c = 0; c < nx; ++c) vx[c] = x0 + static_cast<float>(c) * dx;
    for (int32_t k = 0; k < ny; ++k) {
      const int32_t r = ny - 1 - k;
      vy[k] = y0 + static_cast<float>(r) * dy;
      for (int32_t c = 0; c < nx; ++c) vz[static_cast<int64_t>(k) * nx + c] = rows[r][c];
    }
    int32_t e = 0, t = 0, prev_row = 0;
    auto add_edge = [&](int32_t a, int32_t b) {
      v0[e] = a;
      v1[e] = b;
      t0[e] = t1[e] = kNone;
      return e++;
    };
    for (int32_t k = 0; k < ny; ++k) {
      const int32_t row_first = e;
      for (int32_t c = 0; c + 1 < nx; ++c) add_edge(V(k, c), V(k, c + 1));
      if (k > 0) {
        int32_t cross = add_edge(V(k, 0), V(k - 1, 0));
        for (int32_t c = 0; c + 1 < nx; ++c) {
          const int32_t diag = add_edge(V(k - 1, c), V(k, c + 1));
          const int32_t next = add_edge(V(k, c + 1), V(k - 1, c + 1));
          const int32_t a = t++, b = t++;
          SetTriangle(a, prev_row + c, diag, next);
          SetTriangle(b, cross, diag, row_first + c);
          // A triangle with an undefined corner is a hole in the mesh: its
          // edges next to defined triangles become boundary edges.
          if (Defined(V(k - 1, c)) && Defined(V(k - 1, c + 1)) && Defined(V(k, c + 1)))
            t0[prev_row + c] = t0[diag] = t0[next] = a;
          if (Defined(V(k, c)) && Defined(V(k - 1, c)) && Defined(V(k, c + 1)))
            t1[cross] = t1[diag] = t1[row_first + c] = b;
          cross = next;
        }
      }
      prev_row = row_first;
    }
    int64_t nb = 0;
    for (int64_t i = 0; i < edges; ++i) nb += IsBoundary(static_cast<int32_t>(i)) ? 1 : 0;
    boundary = alloc_array<int32_t>(nb);
    if (!boundary) return false;
    boundaryCount = 0;
    for (int32_t i = 0; i < edges; ++i)
      if (IsBoundary(i)) boundary[boundaryCount++] = i;
    return true;
  }

  bool IsBoundary(int32_t e) const { return t0[e] == kNone || t1[e] == kNone; }
  const int32_t* Edges(int32_t t) const { return tri + 3 * static_cast<int64_t>(t); }

  // The point where the level crosses edge e; false at (or within the
  // tolerance of) either end, or on a flat edge.
  bool EdgePoint(int32_t e, double level, Point* p) const {
    const double z0 = vz[v0[e]], z1 = vz[v1[e]];
    if (z1 == z0) return false;
    const double t = (level - z0) / (z1 - z0);
    if (fuzzy_equal(t, 1.0) || fuzzy_equal(t, 0.0)) return false;
    p->x = (1 - t) * X(v0[e]) + t * X(v1[e]);
    p->y = (1 - t) * Y(v0[e]) + t * Y(v1[e]);
    return true;
  }

  // Marks the edges that enclose the level (both ends included); an edge
  // with an undefined end encloses none.
  void Mark(double level) {
    for (int64_t i = 0; i < edges; ++i) {
      const double a = vz[v0[i]], b = vz[v1[i]];
      if (!Defined(v0[i]) || !Defined(v1[i])) {
        state[i] = kInactive;
        continue;
      }
      const double lo = a < b ? a : b, hi = a < b ? b : a;
      state[i] = lo <= level && level <= hi ? kActive : kInactive;
    }
  }

  int64_t edges = 0;
  int32_t* v0 = nullptr;
  int32_t* v1 = nullptr;
  int32_t* t0 = nullptr;
  int32_t* t1 = nullptr;
  uint8_t* state = nullptr;
  int32_t* boundary = nullptr;  // the boundary edges in edge order
  int32_t boundaryCount = 0;

 private:
  int32_t V(int32_t k, int32_t c) const { return k * nx_ + c; }
  bool Defined(int32_t v) const { return defined_value(vz[v]); }
  double X(int32_t v) const { return vx[v % nx_]; }
  double Y(int32_t v) const { return vy[v / nx_]; }
  void SetTriangle(int32_t t, int32_t a, int32_t b, int32_t c) {
    tri[3 * static_cast<int64_t>(t)] = a;
    tri[3 * static_cast<int64_t>(t) + 1] = b;
    tri[3 * static_cast<int64_t>(t) + 2] = c;
  }

  int32_t nx_ = 0;
  int32_t* tri = nullptr;
  double* vx = nullptr;
  double* vy = nullptr;
  double* vz = nullptr;
};

// Collects the traced contours into pieces of at most 99 points, each put at
// the front of the result chain.
class PieceChain {
 public:
  ~PieceChain() { free_contours(head); }

  bool Put(const std::vector<Point>& contour, float level) {
    for (const Point& p : contour)
      if (!Add(p, level)) return false;
    return End(level);
  }
  // Marks the head as the first piece of a level when the level added pieces.
  void MarkLevel(const contour_list* before, double level) {
    if (head == before) return;
    head->new_level = 1;
    std::snprintf(head->label, sizeof head->label, "%8.3g", level);
  }
  contour_list* Release() {
    contour_list* h = head;
    head = nullptr;
    return h;
  }
  const contour_list* Head() const { return head; }

 private:
  bool Add(const Point& p, float level) {
    if (buffer.size() == static_cast<size_t>(kPieceLimit)) {
      const Point last = buffer.back();
      if (!End(level)) return false;
      buffer.push_back(last);
    }
    buffer.push_back(p);
    return true;
  }
  bool End(float level) {
    auto* piece = static_cast<contour_list*>(std::malloc(sizeof(contour_list)));
    auto* coords = alloc_array<contour_coord>(static_cast<int64_t>(buffer.size()));
    if (!piece || !coords) {
      std::free(piece);
      std::free(coords);
      return false;
    }
    for (size_t i = 0; i < buffer.size(); ++i)
      coords[i] = {static_cast<float>(buffer[i].x), static_cast<float>(buffer[i].y), level};
    piece->next = head;
    piece->coords = coords;
    piece->new_level = 0;
    piece->label[0] = '\0';
    piece->num_pts = static_cast<int32_t>(buffer.size());
    head = piece;
    buffer.clear();
    return true;
  }

  contour_list* head = nullptr;
  std::vector<Point> buffer;
};

// Traces the contours of one level. Starts are sought with one cursor over
// the boundary edges and one over all edges: edges only ever turn inactive
// during a level, so the first active edge never lies before a cursor.
class LevelTracer {
 public:
  LevelTracer(Mesh& mesh, PieceChain& chain, double traced, float level)
      : mesh_(mesh), chain_(chain), traced_(traced), level_(level) {}

  bool Run() {
    mesh_.Mark(traced_);
    int32_t bc = 0;
    int64_t ac = 0;
    bool boundary_start = true;
    for (;;) {
      int32_t start = kNone;
      if (boundary_start) {
        while (bc < mesh_.boundaryCount && mesh_.state[mesh_.boundary[bc]] != kActive) ++bc;
        if (bc < mesh_.boundaryCount) start = mesh_.boundary[bc];
        else boundary_start = false;
      }
      if (!boundary_start) {
        while (ac < mesh_.edges && mesh_.state[ac] != kActive) ++ac;
        if (ac == mesh_.edges) return true;
        start = static_cast<int32_t>(ac);
      }
      if (Trace(start, boundary_start) && !chain_.Put(points_, level_)) return false;
    }
  }

 private:
  // true when a complete contour is in points_. The start edge is inactive
  // afterwards whatever the outcome.
  bool Trace(int32_t start, bool open) {
    points_.clear();
    if (open) mesh_.state[start] = kInactive;
    Point p;
    if (!mesh_.EdgePoint(start, traced_, &p)) return Drop(start);
    points_.push_back(p);
    int32_t edge = start, left = kNone;
    for (;;) {
      const int32_t t = mesh_.t0[edge] != left ? mesh_.t0[edge] : mesh_.t1[edge];
      if (t == kNone) return Drop(start);
      int32_t next = kNone;
      for (int k = 0; k < 3; ++k) {
        const int32_t e = mesh_.Edges(t)[k];
        if (e != edge && mesh_.state[e] == kActive) next = e;
      }
      if (next == kNone) return Drop(start);
      mesh_.state[next] = kInactive;
      if (!mesh_.EdgePoint(next, traced_, &p)) return Drop(start);
      points_.push_back(p);
      if (next == start || mesh_.IsBoundary(next)) return true;
      left = t;
      edge = next;
    }
  }
  bool Drop(int32_t start) {
    mesh_.state[start] = kInactive;
    return false;
  }

  Mesh& mesh_;
  PieceChain& chain_;
  double traced_;
  float level_;
  std::vector<Point> points_;
};

void set_error(std::string* error, const char* text) {
  if (error) *error = text;
}

}  // namespace

contour_list* contour_lines(const float* const* rows, int32_t nx, int32_t ny, float x0, float y0, float dx, float dy,
                            int32_t n, std::string* error) {
  set_error(error, "");
  if (!rows || nx < 2 || ny < 2) {
    set_error(error, kSmallGrid);
    return nullptr;
  }
  if (n < 1) {
    set_error(error, kNoLevels);
    return nullptr;
  }
  const int64_t edges = static_cast<int64_t>(ny) * (nx - 1) + static_cast<int64_t>(ny - 1) * (2 * nx - 1);
  if (edges > std::numeric_limits<int32_t>::max() / 2) {
    set_error(error, kTooLarge);
    return nullptr;
  }
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (int32_t r = 0; r < ny; ++r)
    for (int32_t c = 0; c < nx; ++c) {
      const double v = rows[r][c];
      if (!defined_value(v)) continue;
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  if (!(hi > lo)) return nullptr;
  Mesh mesh;
  if (!mesh.Build(rows, nx, ny, x0, y0, dx, dy)) {
    set_error(error, kNoMemory);
    return nullptr;
  }
  const double step = (hi - lo) / n;
  const double shift = (hi - lo) / (n + 1) * kLevelShift;
  PieceChain chain;
  for (int32_t k = 0; k < n; ++k) {
    const double level = lo + step / 2 + k * step;
    const contour_list* before = chain.Head();
    if (!LevelTracer(mesh, chain, level + shift, static_cast<float>(level)).Run()) {
      set_error(error, kNoMemory);
      return nullptr;
    }
    chain.MarkLevel(before, level);
  }
  return chain.Release();
}

void free_contours(contour_list* list) {
  while (list) {
    contour_list* next = list->next;
    std::free(list->coords);
    std::free(list);
    list = next;
  }
}

int32_t contour_piece_count(const contour_list* list) {
  int32_t n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

int64_t contour_point_count(const contour_list* list) {
  int64_t n = 0;
  for (; list; list = list->next) n += list->num_pts;
  return n;
}
