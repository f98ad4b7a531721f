/*
 * Turns mouse events into selection, dragging and clicks on the shapes of one diagram. Handle
 * takes an event through the drag steps first and the click steps after, while the state, the
 * selected shape and the press position carry a gesture from one event to the next. During a drag
 * only the outline moves; the shape itself gets its new corner on release.
 */
#include "macro/flow_mouse.h"

// Needs a selected shape whose BeginDrag has already stored the offset.
void CTovFlowMouse::OutlineCorner(double x, double y, double* cx, double* cy) const {
  *cx = x + selected_->DragX();
  *cy = y + selected_->DragY();
  diagram_->Snap(cx, cy);
}

void CTovFlowMouse::Select(CTovShape* shape) {
  selected_ = shape;
  view_->ShowSelection(shape);
}

// Call this before a selected shape is destroyed, since selected_ does not own it. A running drag
// also gives up its outline and the mouse capture.
void CTovFlowMouse::Forget(const CTovShape* shape) {
  if (selected_ != shape) return;
  if (state_ == kDragging) {
    view_->HideOutline();
    view_->Capture(false);
  }
  selected_ = nullptr;
  state_ = kIdle;
  view_->ShowSelection(nullptr);
}

void CTovFlowMouse::Handle(const CTovFlowMouseEvent& e) {
  if (e.type == CTovFlowMouseEvent::Motion && e.buttonHeld) {
    if (state_ == kPressed && selected_) {
      // The offset is taken from where the button went down, so the shape
      // does not jump by the first motion step.
      state_ = kDragging;
      selected_->BeginDrag(press_x_, press_y_);
      view_->Capture(true);
    }
    if (state_ == kDragging && selected_) {
      double cx = 0, cy = 0;
      OutlineCorner(e.x, e.y, &cx, &cy);
      view_->ShowOutline(*selected_, cx, cy);
    }
    last_x_ = e.x;
    last_y_ = e.y;
  }
  if (e.type == CTovFlowMouseEvent::LeftUp && state_ == kDragging) {
    state_ = kIdle;
    view_->HideOutline();
    view_->Capture(false);
    if (selected_) {
      double cx = 0, cy = 0;
      OutlineCorner(e.x, e.y, &cx, &cy);
      selected_->EndDrag(cx, cy);
    }
    // Cleared before the same release reaches the switch below, so a drop does not also count as a
    // click.
    selected_ = nullptr;
    view_->ShowSelection(nullptr);
    view_->RedrawAll();
  }
  if (e.type == CTovFlowMouseEvent::Motion || e.type == CTovFlowMouseEvent::Other) return;
  CTovShape* shape = diagram_->FindShapeAt(e.x, e.y);
  if (!shape) return;
  switch (e.type) {
    case CTovFlowMouseEvent::LeftDown:
      Select(shape);
      state_ = kPressed;
      press_x_ = e.x;
      press_y_ = e.y;
      break;
    case CTovFlowMouseEvent::LeftUp:
      if (shape == selected_) shape->OnClick();
      state_ = kIdle;
      break;
    case CTovFlowMouseEvent::LeftDoubleClick:
      shape->OnDoubleClick();
      Select(nullptr);
      state_ = kIdle;
      break;
    case CTovFlowMouseEvent::RightUp:
      if (shape == selected_) shape->OnRightClick();
      Select(nullptr);
      state_ = kIdle;
      break;
    default:
      break;
  }
}
