#include "draw/canv_mdraw.h"

CTovCanvMDraw::CTovCanvMDraw(int32_t w, int32_t h, bool multi) : CTovCanvDraw(w, h, multi) {
  mode = kModePositioning;
  selIndex = -1;
}

CTovCanvMDraw::~CTovCanvMDraw() = default;

void CTovCanvMDraw::Draw(wxDC& dc, bool flag) { CTovCanvDraw::Draw(dc, flag); }
void CTovCanvMDraw::DrawTitles(wxDC& dc) { CTovCanvDraw::DrawTitles(dc); }
bool CTovCanvMDraw::PixelToWorld(double& x, double& y) { return CTovCanvDraw::PixelToWorld(x, y); }
void CTovCanvMDraw::DrawZoomMarkers(wxDC& dc) { CTovCanvDraw::DrawZoomMarkers(dc); }
void CTovCanvMDraw::DrawPosMarkers(wxDC& dc) { CTovCanvDraw::DrawPosMarkers(dc); }
bool CTovCanvMDraw::SetSignal(CTovSignal* chain) { return CTovCanvDraw::SetSignal(chain); }
void CTovCanvMDraw::AddSignal(CTovSignal* chain) { CTovCanvDraw::AddSignal(chain); }
int16_t CTovCanvMDraw::Cut() { return CTovCanvDraw::Cut(); }
void CTovCanvMDraw::Copy() { CTovCanvDraw::Copy(); }
int16_t CTovCanvMDraw::Paste() { return CTovCanvDraw::Paste(); }
void CTovCanvMDraw::DrawBackground(wxDC& dc, bool flag) { CTovCanvDraw::DrawBackground(dc, flag); }
int16_t CTovCanvMDraw::FindArea(double x, double y) { return CTovCanvDraw::FindArea(x, y); }
CTovRect* CTovCanvMDraw::FindAreaRect(double x, double y) { return CTovCanvDraw::FindAreaRect(x, y); }
int16_t CTovCanvMDraw::SetAreaRect(const CTovRect& r) { return CTovCanvDraw::SetAreaRect(r); }
void CTovCanvMDraw::ResetLayout() {
  autoLayout = 1;
  CTovCanvDraw::ResetLayout();
}
bool CTovCanvMDraw::WriteWindow(std::ostream& out, const std::string& file, bool byTitle, std::string* error) {
  return CTovCanvDraw::WriteWindow(out, file, byTitle, error);
}
bool CTovCanvMDraw::ReadWindow(std::istream& in, const std::string& file, std::string* error) {
  return CTovCanvDraw::ReadWindow(in, file, error);
}
void CTovCanvMDraw::CalcSignal(int16_t) {}
void CTovCanvMDraw::LayoutAreas(wxDC&) {}
void CTovCanvMDraw::RescaleAreas(wxDC&) {}
void CTovCanvMDraw::ClearArea(wxDC&, int16_t) {}
void CTovCanvMDraw::PlaceArea(wxDC&, int16_t) {}
void CTovCanvMDraw::DrawZoomMarkersOf(wxDC&, int16_t) {}
void CTovCanvMDraw::DrawPosMarkersOf(wxDC&, int16_t) {}
CTovRect CTovCanvMDraw::TitledArea(wxDC&, int16_t, const CTovRect& r) { return r; }
void CTovCanvMDraw::DrawBlockMarkers(wxDC&, bool) {}
