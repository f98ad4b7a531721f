// The shapes of the flow chart that the programming window shows: a box for
// a catalogue function, a macro function or a statement kind, with columns
// of coloured pins for its inputs (left) and outputs (right), and the
// diagram that holds the shapes of one canvas.
//
// Everything here is geometry and colour, without a device context: the
// canvas (app/shape_canvas.h) turns a shape into the drawing primitives of
// ShapePrimitives and paints them. Coordinates are canvas (unscrolled)
// pixels; the font is a fixed-pitch one, so a text's width is its length
// times the character width.
#pragma once

#include <wx/object.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct CTovShapeColour {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const CTovShapeColour&) const = default;
};

struct CTovShapeRect {
  double x = 0, y = 0, width = 0, height = 0;
};

// One pin entry: Count equal pins of one kind (0..9). The link slots are
// kept for connecting shapes; nothing uses them yet.
struct CTovPinEntry {
  int16_t Kind = -1;
  int16_t Count = 0;
  std::array<int16_t, 16> LinksIn;
  std::array<int16_t, 16> LinksOut;
  CTovPinEntry() {
    LinksIn.fill(-1);
    LinksOut.fill(-1);
  }
};

// The pin entries of one side of a shape (at most 30).
struct CTovPinSide {
  static constexpr int kMaxEntries = 30;
  int16_t Count = 0;
  std::array<CTovPinEntry, kMaxEntries> Entries;
  // Appends an entry; false when the side is full.
  bool Add(int16_t kind, int16_t pins);
  // The number of pins of all entries.
  int Pins() const;
};

// Pin kinds of the call shapes.
namespace PinKind {
inline constexpr int16_t Signal = 0, Option = 1, Float = 2, Int = 3, String = 4, Bool = 5;
inline constexpr int16_t ByRefOffset = 4;  // a value passed back: Float 6, Int 7, String 8, Bool 9
}  // namespace PinKind

// The fill colour of a shape kind (0..11); false for any other kind.
bool ShapeKindColour(int16_t kind, CTovShapeColour* colour);

class CTovShape : public wxObject {
 public:
  static constexpr double kPinSize = 6, kPinStep = 12, kPinTop = 4, kTextMargin = 16;

  // An empty shape owned by owner (the canvas showing it, or null).
  explicit CTovShape(wxObject* owner = nullptr);
  // A shape with this rectangle, kind and value, its colour set from the kind.
  CTovShape(const CTovShapeRect& rect, int16_t kind, int32_t value);
  ~CTovShape() override;

  // The fill colour from the kind; a kind outside 0..11 leaves it unchanged.
  void SetKindColour();
  // Whether the point lies strictly inside the rectangle.
  bool Contains(double x, double y) const;
  // Dragging: the offset from the mouse to the corner, and the corner at the end.
  void BeginDrag(double x, double y);
  void EndDrag(double cornerX, double cornerY);
  double DragX() const { return drag_x_; }
  double DragY() const { return drag_y_; }

  // What a click, a double click and a right click on the selected shape do:
  // nothing yet.
  virtual void OnClick() {}
  virtual void OnDoubleClick() {}
  virtual void OnRightClick() {}

  int32_t GetValue() const { return Value; }
  int16_t GetShapeId() const { return ShapeId; }
  wxObject* GetOwner() const { return Owner; }

  std::string Text;
  CTovShapeColour Fill;  // black until the kind sets it
  CTovShapeRect Rect;
  int16_t Kind = -1;
  CTovPinSide Inputs;
  CTovPinSide Outputs;
  int16_t ShapeId = -1;
  int32_t Value = -1;  // the function ID the shape stands for, or its creator's number
  wxObject* Owner = nullptr;

 private:
  double drag_x_ = 0, drag_y_ = 0;
  wxDECLARE_DYNAMIC_CLASS_NO_COPY(CTovShape);
};

// The text of a shape cut from its end until it fits the box: at most
// width - 16 pixels at charWidth pixels per character.
std::string CutShapeText(const std::string& text, int charWidth, double width);

// The height of a call shape whose largest pin column has m pins (m at least 4).
double CallShapeHeight(int pins);

// One drawing primitive of a shape. A filled rectangle covers x, y, w, h
// with the pen as outline colour; a line runs from (x, y) to (x2, y2); a
// text starts at (x, y).
struct CTovFlowPrimitive {
  enum Type { FilledRect, Polygon, Line, Text } type = FilledRect;
  CTovShapeColour pen, brush;
  double x = 0, y = 0, w = 0, h = 0, x2 = 0, y2 = 0;
  std::string text;
};

// The primitives of one shape in drawing order: the filled box, the cut
// text centred, the input pins at (x, y + 4), the output pins at
// (x + width - 6, y + 4), and the raised frame.
std::vector<CTovFlowPrimitive> ShapePrimitives(const CTovShape& shape, int charWidth, int charHeight);
// The pins of one side from (x, y) down, 12 pixels apart, in the colours of
// their kinds.
void AppendPinPrimitives(const CTovPinSide& side, double x, double y, std::vector<CTovFlowPrimitive>* out);
// The four 8 x 8 selection marks outside the corners of a rectangle.
std::vector<CTovShapeRect> SelectionMarks(const CTovShapeRect& rect);

// The shapes of one canvas. The diagram owns its shapes; the newest is at
// the front and is drawn first and hit first.
class CTovDiagram : public wxObject {
 public:
  explicit CTovDiagram(wxObject* canvas = nullptr) : canvas_(canvas) {}
  ~CTovDiagram() override;

  // Puts the shape at the front; its owner becomes the canvas and its
  // colour is set from its kind.
  virtual void AddShape(std::unique_ptr<CTovShape> shape);
  // Takes the shape out of the diagram and hands it back (null when it is not there).
  virtual std::unique_ptr<CTovShape> RemoveShape(CTovShape* shape);
  virtual void Clear();

  // The first shape of the list whose rectangle strictly contains the point.
  CTovShape* FindShapeAt(double x, double y) const;
  CTovShape* FindShapeById(int16_t id) const;
  // The point snapped to the grid when snapping is on.
  void Snap(double* x, double* y) const;

  const std::deque<std::unique_ptr<CTovShape>>& Shapes() const { return shapes_; }
  bool SnapOn() const { return snap_; }
  void SetSnap(bool on) { snap_ = on; }
  double GridSpacing() const { return grid_; }

 private:
  wxObject* canvas_;
  bool snap_ = true;
  double grid_ = 12.0;
  std::deque<std::unique_ptr<CTovShape>> shapes_;
  wxDECLARE_NO_COPY_CLASS(CTovDiagram);
};
