// CTovSignalSChild: the scroll window (type 2). A scroll canvas above a
// panel of two sliders: the span slider cuts the x range into span + 1
// equal parts, the position slider chooses the part shown. Scroll windows
// are never kept in window files: the sliders are not saved, and Save
// window says so instead of writing a file.
#pragma once

#include "app/sig_child.h"

class CTovCanvSDraw;
class wxPanel;
class wxSlider;
class wxStaticText;

class CTovSignalSChild : public CTovSigChild {
 public:
  enum : int { kPositionSlider = 950, kSpanSlider = 951 };
  static constexpr int kPanelHeight = 40;

  CTovSignalSChild(wxWindow* parent, const wxString& title, CTovAppCore& core);

  CTovCanvSDraw& ScrollCanvas();
  // One strip per channel of every signal.
  void FitDefaultSize() override;
  static constexpr int kStripHeight = 120;
  wxSlider* PositionSlider() const { return position_; }
  wxSlider* SpanSlider() const { return span_; }
  wxStaticText* PositionLabel() const { return positionLabel_; }
  wxStaticText* SpanLabel() const { return spanLabel_; }
  wxPanel* SliderPanel() const { return panel_; }

  bool WriteWindowInfo(std::ostream& out, const std::string& file, bool byTitle, std::string* error) override;
  bool ReadWindowInfo(std::istream& in, const std::string& file, std::string* error) override;

 protected:
  void LayoutCanvas() override;

 private:
  void OnPosition(wxCommandEvent& event);
  void OnSpan(wxCommandEvent& event);
  void RedrawCanvas();

  wxPanel* panel_ = nullptr;
  wxSlider* span_ = nullptr;
  wxSlider* position_ = nullptr;
  wxStaticText* positionLabel_ = nullptr;
  wxStaticText* spanLabel_ = nullptr;
};
