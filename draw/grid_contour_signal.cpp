/*
 * Turns a grid into a contour signal: contour_lines yields a linked list of pieces, which is
 * counted first, so that the arrays can be allocated in one go, and then copied piece after piece
 * into three channels and two line tables. Small owner structs hold the list and the arrays, so
 * each early return frees them. Ownership of the arrays passes to the signal in two steps, and the
 * pointers are cleared after each.
 */
#include "draw/grid_contour_signal.h"

#include <algorithm>
#include <limits>
#include <new>

#include "draw/contour_lines.h"
#include "signal/listed_signal.h"

namespace {

const char kNotGrid[] = "Contour lines need a grid with values.";
const char kNoMemory[] = "Not enough memory for the contour signal.";

// The line count is handed to SetContours as int16_t, so more lines would not fit.
constexpr int32_t kMaxLines = std::numeric_limits<int16_t>::max();

std::unique_ptr<CTovSignal> fail(std::string* error, const char* why) {
  if (error) *error = why;
  return nullptr;
}

// Owns the arrays until the signal takes them.
struct Arrays {
  float* channel[3] = {nullptr, nullptr, nullptr};
  int32_t* start = nullptr;
  uint8_t* code = nullptr;
  ~Arrays() {
    for (float* c : channel) delete[] c;
    delete[] start;
    delete[] code;
  }
  // Channels of n values (and the two spare floats every record array has),
  // line tables of lines + 1 entries.
  bool Allocate(int64_t n, int32_t lines) {
    // A failed allocation gives null instead of throwing; the destructor then frees whichever
    // arrays were obtained.
    for (float*& c : channel) c = new (std::nothrow) float[static_cast<size_t>(n) + 2]();
    start = new (std::nothrow) int32_t[static_cast<size_t>(lines) + 1]();
    code = new (std::nothrow) uint8_t[static_cast<size_t>(lines) + 1]();
    return channel[0] && channel[1] && channel[2] && start && code;
  }
};

// The pieces of the list, at most kMaxLines of them, and their point count.
void count_lines(const contour_list* list, int32_t* lines, int64_t* points) {
  *lines = 0;
  *points = 0;
  for (const contour_list* p = list; p && *lines < kMaxLines; p = p->next) {
    ++*lines;
    *points += p->num_pts;
  }
}

struct ListOwner {
  contour_list* list;
  ~ListOwner() { free_contours(list); }
};

}  // namespace

std::unique_ptr<CTovSignal> make_contour_signal(const CTovSignal& grid, int32_t levels, std::string* error) {
  const CTovSigGrid& g = grid.Grid;
  if (grid.Type != kSigGrid || !g.rows || g.xsize < 1 || g.ysize < 1) return fail(error, kNotGrid);
  ListOwner owner{nullptr};
  // With a single row or column the list stays null, and the signal takes the branch without lines
  // below.
  if (g.xsize >= 2 && g.ysize >= 2) {
    std::string why;
    owner.list = contour_lines(g.rows, g.xsize, g.ysize, grid.Shift, static_cast<float>(g.yshift), grid.Scale,
                               static_cast<float>(g.yscale), std::max(levels, 1), &why);
    // A grid of all equal values has no contours and no reason; anything
    // else without a list is a failure.
    if (!owner.list && !why.empty()) return fail(error, why.c_str());
  }
  int32_t lines = 0;
  int64_t points = 0;
  count_lines(owner.list, &lines, &points);
  // Keeps the point count plus the two spare floats within 32 bits.
  if (points > std::numeric_limits<int32_t>::max() - 2) return fail(error, kNoMemory);
  Arrays a;
  if (!a.Allocate(lines > 0 ? points : 2, lines)) return fail(error, kNoMemory);
  auto s = std::make_unique<CTovSignal>();
  s->CopyHeader(grid);
  if (lines > 0) {
    int32_t at = 0, l = 0;
    for (const contour_list* p = owner.list; p && l < lines; p = p->next, ++l) {
      // Pieces of 5 and 3 points start at 0 and 5, and the closing entry below becomes 8.
      a.start[l] = at;
      a.code[l] = p->new_level ? 1 : 0;
      for (int32_t k = 0; k < p->num_pts; ++k, ++at) {
        a.channel[0][at] = p->coords[k].x;
        a.channel[1][at] = p->coords[k].y;
        a.channel[2][at] = p->coords[k].z;
      }
    }
    a.start[lines] = at;
    a.code[0] = 1;
  } else {
    // Range selectors in channel order: x, y, then value.
    const int16_t axes[3] = {-2, -1, -3};
    for (int k = 0; k < 3; ++k) {
      double lo = 0, hi = 0;
      grid.GetRange(axes[k], lo, hi, true);
      a.channel[k][0] = static_cast<float>(lo);
      a.channel[k][1] = static_cast<float>(hi);
    }
    a.start[0] = 0;
    a.code[0] = 1;
    points = 2;
  }
  if (!s->SetMultiData(a.channel, static_cast<int32_t>(points), 3)) return fail(error, kNoMemory);
  // The signal holds the channels from here on; without this the destructor of Arrays would free
  // them a second time. On the failure above they are still ours to free.
  for (float*& c : a.channel) c = nullptr;
  s->SetContours(a.start, a.code, static_cast<int16_t>(lines));
  a.start = nullptr;
  a.code = nullptr;
  s->Type = kSigContour;
  s->Shift = 0.0f;
  s->Validate();
  if (error) error->clear();
  return s;
}
