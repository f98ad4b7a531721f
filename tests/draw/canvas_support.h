// Test support for the canvas chain: a canvas host that records what the
// canvas asks of its window, synthetic mouse and key events, and a chain of
// owned series signals.
#pragma once

#include <wx/event.h>

#include <memory>
#include <string>
#include <vector>

#include "draw/canv_draw.h"
#include "draw/canvas_host.h"
#include "signal/signal_bar.h"
#include "draw_test_support.h"

struct RecordingHost : CTovCanvasHost {
  int w = 400, h = 300;
  int repaints = 0, captures = 0, releases = 0, popups = 0, frames = 0, hides = 0;
  bool popupMarkers = false;
  bool frameHandles = false;
  CTovRect frame;
  std::string status;
  std::string edited;  // the text EditText answers with; empty: cancel
  int clipboardForm = 2;
  void Repaint() override { ++repaints; }
  void ClientSize(int* cw, int* ch) const override { *cw = w, *ch = h; }
  void FitClientSize(int cw, int ch) override { w = cw, h = ch; }
  void CaptureMouse() override { ++captures; }
  void ReleaseMouse() override { ++releases; }
  void SetCursorKind(int) override {}
  void StatusText(const std::string& t) override { status = t; }
  void ShowFrame(const CTovRect& r, bool handles) override {
    frame = r;
    frameHandles = handles;
    ++frames;
  }
  void HideFrame() override { ++hides; }
  void ShowPopup(int, int, bool markers) override {
    ++popups;
    popupMarkers = markers;
  }
  bool EditText(std::string& text, int, int) override {
    if (edited.empty()) return false;
    text = edited;
    return true;
  }
  int AskClipboardForm() override { return clipboardForm; }
};

// A mouse event at (x, y); `left` tells whether the left button is held.
inline wxMouseEvent mouse(wxEventType type, int x, int y, bool left = false) {
  wxMouseEvent e(type);
  e.m_x = x;
  e.m_y = y;
  e.m_leftDown = left || type == wxEVT_LEFT_DOWN;
  return e;
}

inline wxKeyEvent key(int code) {
  wxKeyEvent e(wxEVT_KEY_DOWN);
  e.m_keyCode = code;
  return e;
}

// Sends a whole left-button drag from (x0, y0) to (x1, y1), after the
// pointer came to (x0, y0).
inline void drag(CTovCanvZoom& c, int x0, int y0, int x1, int y1) {
  wxMouseEvent hover = mouse(wxEVT_MOTION, x0, y0);
  c.OnMouseEvent(hover);
  wxMouseEvent down = mouse(wxEVT_LEFT_DOWN, x0, y0);
  c.OnMouseEvent(down);
  wxMouseEvent move = mouse(wxEVT_MOTION, (x0 + x1) / 2, (y0 + y1) / 2, true);
  c.OnMouseEvent(move);
  wxMouseEvent last = mouse(wxEVT_MOTION, x1, y1, true);
  c.OnMouseEvent(last);
  wxMouseEvent up = mouse(wxEVT_LEFT_UP, x1, y1);
  c.OnMouseEvent(up);
}

// Signals that stay alive for a test, linked into one chain on request.
struct SignalSet {
  std::vector<std::unique_ptr<CTovSignal>> owned;
  CTovSignal* Add(std::unique_ptr<CTovSignal> s) {
    owned.push_back(std::move(s));
    return owned.back().get();
  }
  // Links all signals in order and returns the head.
  CTovSignal* Chain() {
    for (size_t i = 0; i + 1 < owned.size(); ++i) owned[i]->NextSelected = owned[i + 1].get();
    if (!owned.empty()) owned.back()->NextSelected = nullptr;
    return owned.empty() ? nullptr : owned.front().get();
  }
};

// The ramp 0, 1, ..., n-1 (x step 1).
inline std::unique_ptr<CTovSignal> ramp(int n, float offset = 0.0f) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(static_cast<float>(i) + offset);
  return make_series(v);
}

// A left click at (x, y) after the pointer came there: in the positioning
// and annotation modes it selects what lies there.
inline void click(CTovCanvZoom& c, int x, int y) {
  wxMouseEvent hover = mouse(wxEVT_MOTION, x, y);
  c.OnMouseEvent(hover);
  wxMouseEvent down = mouse(wxEVT_LEFT_DOWN, x, y);
  c.OnMouseEvent(down);
  wxMouseEvent up = mouse(wxEVT_LEFT_UP, x, y);
  c.OnMouseEvent(up);
}

// A ramp of 20 samples from `offset` with a title, listed in the bar.
inline CTovSignal* listed_ramp(CTovSignalBar& bar, const char* title, float offset) {
  auto s = ramp(20, offset);
  s->SetTitle(title, 0);
  CTovSignal* p = s.release();
  return bar.AddSignal(p, true) >= 0 ? p : nullptr;
}

// A signal bar that is the program's for the life of the object.
struct InstalledBar {
  CTovSignalBar bar;
  InstalledBar() { set_signal_bar(&bar); }
  ~InstalledBar() { set_signal_bar(nullptr); }
  InstalledBar(const InstalledBar&) = delete;
  InstalledBar& operator=(const InstalledBar&) = delete;
  // A listed ramp with a title (listed_ramp).
  CTovSignal* Listed(const char* title, float offset) {
    CTovSignal* p = listed_ramp(bar, title, offset);
    EXPECT_NE(p, nullptr);
    return p;
  }
};
