#include "draw/canv_sdraw.h"

CTovCanvSDraw::CTovCanvSDraw(int32_t w, int32_t h, bool multi) : CTovCanvMDraw(w, h, multi) { mode = -1; }

CTovCanvSDraw::~CTovCanvSDraw() = default;

void CTovCanvSDraw::Draw(wxDC& dc, bool flag) { CTovCanvDraw::Draw(dc, flag); }
bool CTovCanvSDraw::SetSignal(CTovSignal* chain) { return CTovCanvDraw::SetSignal(chain); }
void CTovCanvSDraw::AddSignal(CTovSignal* chain) { CTovCanvDraw::AddSignal(chain); }
int16_t CTovCanvSDraw::FindArea(double x, double y) { return CTovCanvDraw::FindArea(x, y); }
void CTovCanvSDraw::CalcSignal(int16_t) {}
void CTovCanvSDraw::LayoutAreas(wxDC&) {}
void CTovCanvSDraw::PlaceStrip(wxDC&, int16_t, int16_t) {}
void CTovCanvSDraw::SetPageWindow(int16_t) {}
void CTovCanvSDraw::SeriesDrawers(int) {}
void CTovCanvSDraw::DrawStrips(wxDC&, CTovSignal&) {}
