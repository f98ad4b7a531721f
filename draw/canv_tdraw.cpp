#include "draw/canv_tdraw.h"

CTovCanvTDraw::CTovCanvTDraw(int32_t w, int32_t h, bool multi) : CTovCanvDraw(w, h, multi) {}

CTovCanvTDraw::~CTovCanvTDraw() = default;

void CTovCanvTDraw::Draw(wxDC& dc, bool flag) { CTovCanvDraw::Draw(dc, flag); }
void CTovCanvTDraw::DrawPosMarkers(wxDC& dc) { CTovCanvDraw::DrawPosMarkers(dc); }
void CTovCanvTDraw::MoveCursor(double, int32_t) {}
void CTovCanvTDraw::LayoutArea(wxDC& dc) { CTovCanvDraw::LayoutArea(dc); }
CTovRect* CTovCanvTDraw::FindAreaRect(double x, double y) { return CTovCanvDraw::FindAreaRect(x, y); }
int16_t CTovCanvTDraw::SetAreaRect(const CTovRect& r) { return CTovCanvDraw::SetAreaRect(r); }
void CTovCanvTDraw::ResetLayout() { CTovCanvDraw::ResetLayout(); }
void CTovCanvTDraw::DrawStrip(wxDC&) {}
void CTovCanvTDraw::ClearStrip(wxDC&) {}
void CTovCanvTDraw::PlaceStripBesideArea() {}
