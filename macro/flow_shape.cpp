/*
 * Holds the shapes of a flow chart and works out how they are drawn, hit and moved.
 * ShapePrimitives turns a shape into an ordered list of drawing steps, box and text first, then
 * pins and frame, without touching a drawing device. The diagram owns its shapes and keeps the
 * newest at the front, which is also the search order. Moving a shape takes BeginDrag for the
 * offset and EndDrag for the final corner; snapping is left to the caller.
 */
#include "macro/flow_shape.h"

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(CTovShape, wxObject);

namespace {

constexpr CTovShapeColour kBlack{0, 0, 0};
constexpr CTovShapeColour kWhite{255, 255, 255};
constexpr CTovShapeColour kGrey{128, 128, 128};
constexpr CTovShapeColour kBlue{0, 0, 255};
constexpr CTovShapeColour kRed{255, 0, 0};
constexpr CTovShapeColour kGreen{0, 128, 0};
constexpr CTovShapeColour kPink{255, 128, 128};
constexpr CTovShapeColour kMagenta{255, 0, 255};

// Indexed by shape kind, 0 to 11. A new kind needs an entry here and a wider range check in
// ShapeKindColour.
constexpr CTovShapeColour kKindColours[12] = {
    {255, 255, 0}, {255, 255, 0}, {0, 255, 255},   {128, 255, 228}, {255, 207, 159}, {255, 225, 190},
    {250, 184, 244}, {255, 255, 0}, {220, 220, 220}, {248, 240, 180}, {248, 190, 200}, {149, 255, 255}};

// Pin colours by kind: a kind whose outline is not set keeps the outline of
// the previous pin of its side.
struct PinColours {
  bool setsOutline;
  CTovShapeColour outline;
  CTovShapeColour fill;
};
// Indexed by pin kind, 0 to 9. Kind 6 after kind 1 is filled red inside a green outline; as the
// first pin of its side it has a black one.
constexpr PinColours kPinColours[10] = {
    {false, {}, kBlue},  {true, kGreen, kGreen}, {true, kRed, kRed},     {true, kGreen, kGreen},
    {true, kPink, kPink}, {true, kMagenta, kMagenta}, {false, {}, kRed}, {false, {}, kGreen},
    {false, {}, kPink},  {false, {}, kMagenta}};

CTovFlowPrimitive Rect(double x, double y, double w, double h, CTovShapeColour pen, CTovShapeColour brush) {
  CTovFlowPrimitive p;
  p.type = CTovFlowPrimitive::FilledRect;
  p.x = x;
  p.y = y;
  p.w = w;
  p.h = h;
  p.pen = pen;
  p.brush = brush;
  return p;
}

CTovFlowPrimitive Line(double x, double y, double x2, double y2, CTovShapeColour pen) {
  CTovFlowPrimitive p;
  p.type = CTovFlowPrimitive::Line;
  p.x = x;
  p.y = y;
  p.x2 = x2;
  p.y2 = y2;
  p.pen = pen;
  return p;
}

}  // namespace

// A full side refuses the entry and stays as it was. The limit counts entries, not pins.
bool CTovPinSide::Add(int16_t kind, int16_t pins) {
  if (Count >= kMaxEntries) return false;
  CTovPinEntry& e = Entries[static_cast<size_t>(Count++)];
  e.Kind = kind;
  e.Count = pins;
  return true;
}

// Entries of 2, 1 and 1 pins give 4.
int CTovPinSide::Pins() const {
  int n = 0;
  for (int i = 0; i < Count; ++i) n += Entries[static_cast<size_t>(i)].Count;
  return n;
}

// An unknown kind leaves the colour untouched, so SetKindColour then keeps the present fill.
bool ShapeKindColour(int16_t kind, CTovShapeColour* colour) {
  if (kind < 0 || kind > 11) return false;
  *colour = kKindColours[kind];
  return true;
}

CTovShape::CTovShape(wxObject* owner) : Owner(owner) {}

CTovShape::CTovShape(const CTovShapeRect& rect, int16_t kind, int32_t value) : Rect(rect), Kind(kind), Value(value) {
  SetKindColour();
}

CTovShape::~CTovShape() = default;

void CTovShape::SetKindColour() { ShapeKindColour(Kind, &Fill); }

// The comparisons are strict: a point exactly on an edge misses, and a shape with no height cannot
// be hit.
bool CTovShape::Contains(double x, double y) const {
  return x > Rect.x && x < Rect.x + Rect.width && y > Rect.y && y < Rect.y + Rect.height;
}

// Stores the way from the pointer to the corner. A shape at x 100 pressed at 130 stores -30, which
// added to a later pointer position of 230 gives 200.
void CTovShape::BeginDrag(double x, double y) {
  drag_x_ = Rect.x - x;
  drag_y_ = Rect.y - y;
}

void CTovShape::EndDrag(double cornerX, double cornerY) {
  Rect.x = cornerX;
  Rect.y = cornerY;
}

// Takes each byte as charWidth wide and drops bytes from the end until the text fits inside the
// margin. A width no larger than the margin gives an empty text.
std::string CutShapeText(const std::string& text, int charWidth, double width) {
  size_t n = text.size();
  while (n > 0 && static_cast<double>(charWidth) * static_cast<double>(n) > width - CTovShape::kTextMargin) --n;
  return text.substr(0, n);
}

// Up to 4 pins the height stays 12 + 4 * 9 = 48; each further pin adds 12, so 5 pins give 60.
double CallShapeHeight(int pins) { return 12 + 4 * (3 * std::max(pins, 4) - 3); }

// The outline colour carries over from entry to entry, so the order of entries affects the look.
// Each side starts again with black.
void AppendPinPrimitives(const CTovPinSide& side, double x, double y, std::vector<CTovFlowPrimitive>* out) {
  CTovShapeColour outline = kBlack, fill = kBlack;
  for (int i = 0; i < side.Count; ++i) {
    const CTovPinEntry& e = side.Entries[static_cast<size_t>(i)];
    // A kind outside the table is drawn in the colours left by the pin before it and still takes
    // up its places.
    const bool known = e.Kind >= 0 && e.Kind <= 9;
    if (known) {
      const PinColours& c = kPinColours[e.Kind];
      if (c.setsOutline) outline = c.outline;
      fill = c.fill;
    }
    for (int k = 0; k < e.Count; ++k) {
      // An option pin is green over pink; the pink outline stays for the next pins.
      if (e.Kind == PinKind::Option) outline = kGreen;
      out->push_back(Rect(x, y, CTovShape::kPinSize, CTovShape::kPinSize, outline, fill));
      if (e.Kind == PinKind::Option) {
        outline = kPink;
        out->push_back(Rect(x, y + CTovShape::kPinSize / 2, CTovShape::kPinSize, CTovShape::kPinSize / 2, kPink, kPink));
      }
      // Runs on across the entries, so all pins of a side form one column.
      y += CTovShape::kPinStep;
    }
  }
}

std::vector<CTovFlowPrimitive> ShapePrimitives(const CTovShape& shape, int charWidth, int charHeight) {
  std::vector<CTovFlowPrimitive> out;
  const double x = shape.Rect.x, y = shape.Rect.y, w = shape.Rect.width, h = shape.Rect.height;
  CTovFlowPrimitive box = Rect(x, y, w, h, shape.Fill, shape.Fill);
  box.type = CTovFlowPrimitive::Polygon;
  out.push_back(box);

  CTovFlowPrimitive text;
  text.type = CTovFlowPrimitive::Text;
  text.text = CutShapeText(shape.Text, charWidth, w);
  const long textWidth = static_cast<long>(charWidth) * static_cast<long>(text.text.size());
  // Each half is cut to a whole number: at x 10, a box 180 wide and a text 35 wide start the text
  // at 10 + 90 - 17 = 83.
  text.x = static_cast<double>(static_cast<long>(x) + static_cast<long>(w) / 2 - textWidth / 2);
  text.y = static_cast<double>(static_cast<long>(y) + static_cast<long>(h) / 2 - charHeight / 2);
  out.push_back(text);

  AppendPinPrimitives(shape.Inputs, x, y + CTovShape::kPinTop, &out);
  // Moved left by one pin size, so the pins end at the right edge of the box.
  AppendPinPrimitives(shape.Outputs, x + w - CTovShape::kPinSize, y + CTovShape::kPinTop, &out);

  // Light lines at the top and left and dark ones at the bottom and right make the box look
  // raised. They reach up to 3 units beyond Rect, which a partial redraw has to cover.
  out.push_back(Line(x, y, x + w + 2, y, kWhite));
  out.push_back(Line(x, y + 1, x, y + h + 1, kWhite));
  out.push_back(Line(x, y + h + 2, x + w + 3, y + h + 2, kBlack));
  out.push_back(Line(x + w + 2, y, x + w + 2, y + h + 2, kBlack));
  out.push_back(Line(x + 1, y + h + 1, x + w + 2, y + h + 1, kGrey));
  out.push_back(Line(x + w + 1, y + 1, x + w + 1, y + h + 1, kGrey));
  return out;
}

// The marks lie above and below the shape, one unit clear of it. A 200 x 80 shape at (10, 10) gets
// marks at x 10 and 202, y 1 and 91.
std::vector<CTovShapeRect> SelectionMarks(const CTovShapeRect& r) {
  return {{r.x, r.y - 9, 8, 8},
          {r.x, r.y + r.height + 1, 8, 8},
          {r.x + r.width - 8, r.y - 9, 8, 8},
          {r.x + r.width - 8, r.y + r.height + 1, 8, 8}};
}

// ------------------------------------------------------------ diagram

CTovDiagram::~CTovDiagram() = default;

// Takes ownership and ignores null. The fill is set again from the kind, so a colour given earlier
// to a shape of a known kind is lost.
void CTovDiagram::AddShape(std::unique_ptr<CTovShape> shape) {
  if (!shape) return;
  shape->Owner = canvas_;
  shape->SetKindColour();
  shapes_.push_front(std::move(shape));
}

// Passes ownership to the caller; null means the shape is not in this diagram. A mouse handler
// that still has it selected must be told through Forget.
std::unique_ptr<CTovShape> CTovDiagram::RemoveShape(CTovShape* shape) {
  auto it = std::find_if(shapes_.begin(), shapes_.end(), [shape](const auto& s) { return s.get() == shape; });
  if (it == shapes_.end()) return nullptr;
  std::unique_ptr<CTovShape> out = std::move(*it);
  shapes_.erase(it);
  return out;
}

void CTovDiagram::Clear() { shapes_.clear(); }

// Of overlapping shapes the one added last is found, because it stands nearest the front.
CTovShape* CTovDiagram::FindShapeAt(double x, double y) const {
  for (const auto& s : shapes_)
    if (s->Contains(x, y)) return s.get();
  return nullptr;
}

CTovShape* CTovDiagram::FindShapeById(int16_t id) const {
  for (const auto& s : shapes_)
    if (s->ShapeId == id) return s.get();
  return nullptr;
}

// Rounds to the nearest grid line by adding a half and cutting: with a grid of 10, 34 becomes 30
// and 37 becomes 40. With snapping off, the position stays as it is.
void CTovDiagram::Snap(double* x, double* y) const {
  if (!snap_) return;
  *x = grid_ * static_cast<double>(static_cast<long>(*x / grid_ + 0.5));
  *y = grid_ * static_cast<double>(static_cast<long>(*y / grid_ + 0.5));
}
