// What the dialog tests share: pressing a button as a click does, finding a
// control by its name, and a small signal.
#pragma once

#include <wx/button.h>
#include <wx/window.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "gui_test_env.h"
#include "signal/listed_signal.h"

// The click event of the button with that id, as the button sends it.
inline void press(wxWindow* dialog, int id) {
  wxWindow* button = dialog->FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  wxCommandEvent e(wxEVT_BUTTON, id);
  e.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(e);
}

template <class T>
T* control(wxWindow* dialog, const char* name) {
  T* w = dynamic_cast<T*>(wxWindow::FindWindowByName(name, dialog));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// A single-channel signal of the samples, x = shift + i * scale.
inline std::unique_ptr<CTovSignal> make_signal(const std::vector<float>& v, float scale, float shift) {
  auto s = std::make_unique<CTovSignal>();
  float* d = new float[v.size() + 2]();
  std::copy(v.begin(), v.end(), d);
  s->SetData(d, static_cast<int32_t>(v.size()));
  s->Scale = scale;
  s->Shift = shift;
  s->SetTitle("Test signal", 0);
  s->Validate();
  return s;
}

inline std::vector<float> sine(int n) {
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = static_cast<float>(std::sin(i * 0.05));
  return v;
}
