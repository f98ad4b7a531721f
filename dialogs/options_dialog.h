// CTovOptDialog: "Option": the processing options of the catalogue (Fourier
// window and FFT routine, interpolation type and order) on two tabs,
// "Interpolation" (tab 1012) and "Fourier" (tab 1013). OK writes them into
// the catalogue; Cancel and the close box change nothing.
//
// Controls by name: "notebook", "interpolType" (id 101), "interpolOrder"
// (104, read-only), "sliderOrder" (5110, 0..3, enabled only for Lagrange),
// "fourType" (5106), "fourWin" (5109), "ok", "cancel".
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

class CTovFuncStore;

// The interpolation order offered at slider position k: 2k + 1.
int order_of_slider(int position);
// The slider position that shows a stored order: (order - 1) / 2 within 0..3.
int slider_of_order(int order);

class CTovOptDialog : public wxDialog {
 public:
  enum : int { kTabInterpolation = 1012, kTabFourier = 1013 };
  CTovOptDialog(wxWindow* parent, CTovFuncStore& store);
  wxNotebook* Tabs() const { return tabs_; }

 private:
  void OnOk(wxCommandEvent& event);
  void OnType(wxCommandEvent& event);
  void OnSlider(wxCommandEvent& event);

  CTovFuncStore& store_;
  wxNotebook* tabs_ = nullptr;
  wxTextCtrl* interpolOrder_ = nullptr;
  wxChoice* interpolType_ = nullptr;
  wxChoice* fourType_ = nullptr;
  wxChoice* fourWin_ = nullptr;
  wxSlider* sliderOrder_ = nullptr;
};
