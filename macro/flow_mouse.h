// What the mouse does on a flow-chart canvas, without a window: selecting a
// shape, dragging its outline and dropping it snapped to the grid. The
// canvas converts every mouse event to logical (scrolled) coordinates,
// hands it to Handle and carries out what the view callbacks ask.
//
// States: 0 idle, 1 left button pressed on a shape (it is selected), 2
// dragging. 0 -> 1 on left down over a shape; 1 -> 2 on the first motion
// with a button held; 2 -> 0 on left up (the shape moves). The drag keeps
// the offset between the press position and the shape's corner.
#pragma once

#include "macro/flow_shape.h"

// The canvas side of the mouse handling.
class CTovFlowView {
 public:
  virtual ~CTovFlowView() = default;
  // Shows the drag outline of the shape with its corner at (x, y), replacing
  // the one shown before.
  virtual void ShowOutline(const CTovShape& shape, double x, double y) = 0;
  virtual void HideOutline() = 0;
  // Shows the selection marks of the shape, or none.
  virtual void ShowSelection(const CTovShape* shape) = 0;
  virtual void Capture(bool on) = 0;
  // Redraws every shape.
  virtual void RedrawAll() = 0;
};

struct CTovFlowMouseEvent {
  enum Type { Motion, LeftDown, LeftUp, LeftDoubleClick, RightDown, RightUp, Other };
  CTovFlowMouseEvent() = default;
  CTovFlowMouseEvent(Type t, double px, double py, bool held = false) : type(t), buttonHeld(held), x(px), y(py) {}
  Type type = Other;
  bool buttonHeld = false;  // for motion: a button is down
  double x = 0, y = 0;      // logical coordinates
};

class CTovFlowMouse {
 public:
  enum State { kIdle = 0, kPressed = 1, kDragging = 2 };

  CTovFlowMouse(CTovDiagram* diagram, CTovFlowView* view) : diagram_(diagram), view_(view) {}

  void Handle(const CTovFlowMouseEvent& event);

  int State() const { return state_; }
  CTovShape* Selected() const { return selected_; }
  // Forgets the selection (the shape is going away).
  void Forget(const CTovShape* shape);

 private:
  // The corner of the selected shape's outline for a mouse position, snapped.
  void OutlineCorner(double x, double y, double* cx, double* cy) const;
  void Select(CTovShape* shape);

  CTovDiagram* diagram_;
  CTovFlowView* view_;
  int state_ = kIdle;
  double last_x_ = 0, last_y_ = 0;
  double press_x_ = 0, press_y_ = 0;
  CTovShape* selected_ = nullptr;
};
