// The two hand-drawn colour editors of the preferences dialog: a strip of
// entries picked with the mouse, a 50 x 50 sample of the picked colour and
// three scroll bars (0..255) with read-only value texts for its red, green
// and blue. Each editor works on its own copy of the entries, which the
// dialog reads back on OK.
//
// CTovColourMapEditor: the 128 colour-map entries as 8 rows of 15 cells and a
// ninth row of 8; entries 126 and 127 (the default background and colour)
// are shown but cannot be picked. Controls "scrollbarcm1".."scrollbarcm3"
// (ids 6120..6122), "textctrlcm1".."textctrlcm3", "colourStrip",
// "colourSample".
//
// CTovContourMapEditor: the three user contour maps (32 entries each) as
// three columns of bars, entry 31 at the top; selection index k = 32 c + r
// (column c, row r from the top) is entry 31 - r of map c. Controls
// "scrollbarcc1".."scrollbarcc3" (6160..6162), "textctrlcc1".."textctrlcc3",
// "contourStrip", "contourSample".
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>
#include <wx/textctrl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

using CTovRgbBytes = std::array<uint8_t, 3>;

// Strip hit tests on strip coordinates: the entry or selection index, -1
// when the point lies on no pickable cell or bar.
int colour_map_hit(int x, int y);
int contour_map_hit(int x, int y);
// The map and entry of a contour selection index.
int contour_map_of(int k);
int contour_entry_of(int k);

class CTovColourEditor : public wxPanel {
 public:
  // entries: the working copy; stripSize in pixels; firstId the red scroll
  // bar's id; names "cm" or "cc" as the controls' name part.
  CTovColourEditor(wxWindow* parent, wxWindowID id, const wxString& title, std::vector<CTovRgbBytes> entries,
                   const wxSize& stripSize, int firstId, const char* names, const char* stripName,
                   const char* sampleName);
  const std::vector<CTovRgbBytes>& Entries() const { return entries_; }
  int Current() const { return current_; }
  // Makes selection index k current (nothing when it already is).
  void Select(int k);
  // A left click at strip coordinates; only while this page is the one shown.
  void ClickAt(int x, int y);
  // What moving a red, green or blue scroll bar to a position does.
  void ScrollTo(int channel, int position);
  wxScrollBar* Bar(int channel) const { return bars_[channel]; }
  const wxBitmap& Strip() const { return strip_; }
  const wxBitmap& Sample() const { return sample_; }
  // Called after every change of an entry (the dialog redraws its samples).
  void OnChange(std::function<void()> f) { changed_ = std::move(f); }

 protected:
  // Builds the strip bitmap; call at the end of the derived constructor.
  void Start();
  virtual int Hit(int x, int y) const = 0;
  virtual size_t EntryOf(int k) const = 0;
  virtual void DrawItem(wxDC& dc, int k, bool selected) const = 0;
  virtual void EraseSelection(wxDC& dc, int k) const = 0;
  virtual void DrawAll(wxDC& dc) const = 0;
  wxColour ColourOf(int k) const;

 private:
  void RedrawSample();
  void ShowValues();
  void OnScroll(wxScrollEvent& event);

  std::vector<CTovRgbBytes> entries_;
  int current_ = -1;
  int firstId_;
  wxSize stripSize_;
  wxBitmap strip_, sample_;
  wxWindow* stripView_ = nullptr;
  wxWindow* sampleView_ = nullptr;
  std::array<wxScrollBar*, 3> bars_{};
  std::array<wxTextCtrl*, 3> texts_{};
  std::function<void()> changed_;
};

class CTovColourMapEditor : public CTovColourEditor {
 public:
  static constexpr int kEntries = 128;
  CTovColourMapEditor(wxWindow* parent, wxWindowID id, std::vector<CTovRgbBytes> entries);

 protected:
  int Hit(int x, int y) const override { return colour_map_hit(x, y); }
  size_t EntryOf(int k) const override { return static_cast<size_t>(k); }
  void DrawItem(wxDC& dc, int k, bool selected) const override;
  void EraseSelection(wxDC& dc, int k) const override;
  void DrawAll(wxDC& dc) const override;
};

class CTovContourMapEditor : public CTovColourEditor {
 public:
  static constexpr int kMaps = 3, kEntries = 32;
  // entries: map 0 entries 0..31, then map 1, then map 2.
  CTovContourMapEditor(wxWindow* parent, wxWindowID id, std::vector<CTovRgbBytes> entries);

 protected:
  int Hit(int x, int y) const override { return contour_map_hit(x, y); }
  size_t EntryOf(int k) const override;
  void DrawItem(wxDC& dc, int k, bool selected) const override;
  void EraseSelection(wxDC& dc, int k) const override;
  void DrawAll(wxDC& dc) const override;
};
