#include "draw/canv_draw.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/log.h>

#include "draw/axis_draw.h"
#include "draw/copy_mode.h"
#include "draw/drawer_factory.h"
#include "draw/signal_draw.h"
#include "draw/signal_draw_grid.h"
#include "draw/signal_kinds.h"
#include "draw/style_names.h"
#include "signal/listed_signal.h"

namespace {

constexpr int16_t kZoomDepth = 5;

// The style of a block's kind: its base from colour `colourStart`, then the
// fields the kind sets over it.
void apply_kind_style(CTovSigBlock& b, const CTovKindStyle& k, int16_t colourStart) {
  switch (k.base) {
    case CTovStyleBase::kChannel: b.SetDefaults(colourStart, true); break;
    case CTovStyleBase::kPlot: b.SetDefaultsAlt(colourStart, true); break;
    case CTovStyleBase::kNone: break;
  }
  CTovSigStyle& st = b.style;
  if (k.lineType >= 0) st.lineType[0] = k.lineType;
  if (k.drawWidth >= 0) st.drawWidth[0] = k.drawWidth;
  if (k.colour >= 0) st.colour[0] = k.colour;
  if (k.colourMap >= 0) {
    st.colourMap = k.colourMap;
    if (b.signalDraw) b.signalDraw->SetStyle(k.colourMap);
  }
}

}  // namespace

CTovCanvDraw::CTovCanvDraw(int32_t w, int32_t h, bool multi) : CTovCanvZoom(w, h, kZoomDepth) {
  InitLayout();
  multiArea = multi;
}

CTovCanvDraw::~CTovCanvDraw() = default;

void CTovCanvDraw::InitLayout() {
  areaRect.Set(10, 10, width - 20, height - 20);
  baseRect = areaRect;
  layoutWidth = static_cast<int16_t>(width);
  layoutHeight = static_cast<int16_t>(height);
  selIndex = -1;
}

// ------------------------------------------------------------ taking signals

void CTovCanvDraw::InsertSignal(CTovSignal* chain) {
  while (chain && style.signalCount < kMaxBlocks) {
    CTovSignal* next = chain->NextSelected;
    const int n = style.signalCount;
    CTovSigBlock& b = style.blocks[static_cast<size_t>(n)];
    b.signal = b.listed = chain;
    b.style.unitText.text = chain->UnitX + '\xC8' + chain->UnitY;
    b.style.titleText.text = chain->Title;
    double lo = 0, hi = 0;
    if (chain->GetYRange(lo, hi) && lo <= 0) {
      b.style.logY = false;
      if (!multiArea) style.blocks[0].style.logY = false;
    }
    if (chain->GetRange(-2, lo, hi, true) && lo <= 0) {
      b.style.logX = false;
      if (!multiArea) style.blocks[0].style.logX = false;
    }
    b.style.logZ = false;
    ++style.signalCount;
    // The thirtieth signal of SetSignal keeps its link to the rest.
    if (!(keepLastLink && style.signalCount == kMaxBlocks)) chain->NextSelected = nullptr;
    chain = next;
  }
}

void CTovCanvDraw::KindDefaults(int block, int16_t colourStart) {
  CTovSigBlock& b = style.blocks[static_cast<size_t>(block)];
  const int32_t type = style.blocks[0].listed ? style.blocks[0].listed->Type : kSigSignal;
  const CTovKindStyle& k = signal_kind(type).style;
  // Kinds drawn in a style of their own (density bands, contour lines) keep
  // the line types their drawers were made with.
  if (k.lineType < 0) apply_kind_style(b, k, colourStart);
}

bool CTovCanvDraw::SetSignal(CTovSignal* chain) {
  if (!chain) return false;
  for (CTovSigBlock& b : style.blocks) {
    b.signal = b.listed = nullptr;
    b.axisDraw.reset();
    b.signalDraw.reset();
    b.zoomCount = 0;
  }
  style.signalCount = 0;
  style.textCount = 0;
  keepLastLink = true;
  InsertSignal(chain);
  keepLastLink = false;
  CreateDrawers(0, true);
  // Overlaid signals take consecutive colours; the free blocks follow on.
  int32_t channels = 0;
  for (int i = 0; i < kMaxBlocks; ++i) {
    const CTovSignal* s = style.blocks[static_cast<size_t>(i)].listed;
    const int32_t start = i < style.signalCount ? channels : channels + (i - style.signalCount) + 1;
    KindDefaults(i, static_cast<int16_t>(start));
    if (i < style.signalCount && s) channels += s->Dim;
  }
  style.CommonOffsetX();
  style.CommonSampling();
  style.CommonExtent();
  style.ResetZoom(0);
  return true;
}

void CTovCanvDraw::AddSignal(CTovSignal* chain) {
  InsertSignal(chain);
  CalcLayout();
  RefreshCanvas();
}

void CTovCanvDraw::CreateDrawers(int16_t block, bool init) {
  if (block < 0 || block > kMaxBlocks) return;
  CTovSigBlock& b = style.blocks[static_cast<size_t>(block)];
  // The old drawers may own the signal the block draws (a grid's contour signal).
  b.signal = b.listed;
  CTovDrawerPair pair = make_drawers(style, block);
  b.axisDraw = std::move(pair.axis);
  b.signalDraw = std::move(pair.signal);
  const CTovSignal* s = b.listed;
  if (!s) return;
  const int16_t c = multiArea ? 0 : static_cast<int16_t>(style.ChannelsBefore(block));
  const CTovSignalKind& kind = signal_kind(s->Type);
  const CTovKindStyle& k = kind.style;
  CTovSigStyle& st = b.style;
  if (k.titleAbove) st.titleText.posV = 2;
  if (init && kind_form(kind, s->Dim).drawers) apply_kind_style(b, k, k.firstColour ? 0 : c);
  if (k.fixedLineType) st.lineType[0] = k.lineType;
  if (s->Type == kSigGrid) {
    // A new block's contour signal is made when the block is first drawn
    // as contour lines, so a picture asked for in another form never
    // computes them (the extents are the grid's in every form).
    if (!init) PrepareGrid(block);
    if (block == 0) drawnGridType = init ? st.lineType[0] : -1;
  }
}

int16_t CTovCanvDraw::RemoveSignal(int32_t serial) {
  CTovDrawerPair taken;
  for (int i = 0; i < style.signalCount;) {
    CTovSigBlock& b = style.blocks[static_cast<size_t>(i)];
    if (!b.listed || b.listed->GetSerial() != serial) {
      ++i;
      continue;
    }
    // A block the kind table draws with no drawers has none to hand on.
    if (b.signalDraw || b.axisDraw) {
      taken.axis = std::move(b.axisDraw);
      taken.signal = std::move(b.signalDraw);
    }
    // Later blocks move down one place, their drawers with them.
    for (int k = i; k + 1 < style.signalCount; ++k)
      style.blocks[static_cast<size_t>(k)] = std::move(style.blocks[static_cast<size_t>(k + 1)]);
    CTovSigBlock& last = style.blocks[static_cast<size_t>(style.signalCount - 1)];
    last.signal = last.listed = nullptr;
    last.axisDraw.reset();
    last.signalDraw.reset();
    --style.signalCount;
    // An overlaid canvas keeps its drawers when its first signal goes.
    const CTovSigBlock& first = style.blocks[0];
    if (!first.signalDraw && !first.axisDraw && (taken.signal || taken.axis) && style.signalCount >= 1) {
      style.blocks[0].axisDraw = std::move(taken.axis);
      style.blocks[0].signalDraw = std::move(taken.signal);
    }
  }
  ClearSelection();
  if (style.signalCount == 0) return 1;
  CalcLayout();
  RefreshCanvas();
  return 0;
}

// ------------------------------------------------------------ layout

void CTovCanvDraw::CalcLayout() {
  if (style.signalCount < 1) return;
  style.CommonOffsetX();
  style.CommonSampling();
  style.CommonExtent();
  style.CalcWorld(0);
  style.ShareWorld();
}

void CTovCanvDraw::RefreshCanvas() {
  if (style.signalCount > 0) {
    style.CalcWorld(0);
    style.ShareWorld();
  }
  Redraw();
  if (host) host->Repaint();
}

void CTovCanvDraw::LayoutArea(wxDC& dc) {
  if (!LayoutSizeUsable()) return;
  ScaleBaseRect(static_cast<double>(width) / layoutWidth, static_cast<double>(height) / layoutHeight);
  FinishArea(dc);
}

bool CTovCanvDraw::LayoutSizeUsable() {
  if (width == 0 || height == 0) return false;
  if (layoutWidth <= 0 || layoutHeight <= 0) {
    layoutWidth = layoutHeight = 1;
    baseRect.Set(0, 0, 1, 1);
  }
  return true;
}

void CTovCanvDraw::ScaleBaseRect(double fx, double fy) {
  baseRect.x *= fx;
  baseRect.w *= fx;
  baseRect.y *= fy;
  baseRect.h *= fy;
  areaRect = baseRect;
}

void CTovCanvDraw::FinishArea(wxDC& dc) {
  for (int i = 0; i < style.signalCount; ++i) {
    CTovSigBlock& b = style.blocks[static_cast<size_t>(i)];
    const CTovTextItem& t = b.style.titleText;
    if (!t.show || t.posV != 2) continue;
    dc.SetFont(t.GetFont());
    b.titleY = static_cast<int32_t>(areaRect.y);
    const double line = dc.GetCharHeight() + 5;
    areaRect.y += line;
    areaRect.h -= line;
  }
  RescaleTexts(dc);
  if (style.blocks[0].axisDraw) style.blocks[0].axisDraw->SetAxisRect(areaRect);
}

void CTovCanvDraw::RescaleTexts(wxDC& /*dc*/) {
  const int32_t W = width, H = height;
  if (W == 0 || H == 0 || layoutWidth <= 0 || layoutHeight <= 0) return;
  const double fx = static_cast<double>(W) / layoutWidth, fy = static_cast<double>(H) / layoutHeight;
  for (int i = 0; i < style.signalCount; ++i) {
    CTovTextItem& t = style.blocks[static_cast<size_t>(i)].style.titleText;
    if (!t.extraFlag) continue;
    t.rect.x *= fx;
    t.rect.y *= fy;
  }
  for (int i = 0; i < style.textCount; ++i) {
    CTovTextItem& t = style.texts[static_cast<size_t>(i)];
    t.rect.x *= fx;
    t.rect.y *= fy;
  }
  layoutWidth = static_cast<int16_t>(W);
  layoutHeight = static_cast<int16_t>(H);
}

void CTovCanvDraw::ResetLayout() {
  for (CTovSigBlock& b : style.blocks) b.style.titleText.extraFlag = false;
  InitLayout();
  ClearSelection();
}

// ------------------------------------------------------------ drawing

void CTovCanvDraw::CopyAttributes() {
  const CTovSigStyle& s0 = style.blocks[0].style;
  for (int i = 1; i < style.signalCount; ++i) {
    CTovSigStyle& s = style.blocks[static_cast<size_t>(i)].style;
    s.logY = s0.logY;
    s.logX = s0.logX;
    s.logBaseX = s0.logBaseX;
    s.logBaseY = s0.logBaseY;
  }
}

void CTovCanvDraw::PrepareGrid(int block, bool mesh) {
  CTovSigBlock& b = style.Block(block);
  if (!b.listed || b.listed->Type != kSigGrid) return;
  // Contour lines draw the contour signal (kept by the drawer while the
  // isolines setting stays); every other form draws the grid itself, in the
  // grid's coordinates and origins. The 3D surface refreshes its mesh; its
  // contour floor is taken from the contour signal while the mesh is built.
  auto* grid = dynamic_cast<CTovSignalDrawGrid*>(b.signalDraw.get());
  if (b.style.lineType[0] != kContour) b.signal = b.listed;
  else if (grid) grid->MakeContourSignal(style, block);
  if (grid && b.style.lineType[0] == kGrid3D && mesh) {
    if (b.style.view3D.contour) grid->MakeContourSignal(style, block);
    grid->BuildMesh3D(style, block);
    b.signal = b.listed;
  }
}

void CTovCanvDraw::DrawBackground(wxDC& dc, bool /*flag*/) {
  use_copy_mode(dc);
  dc.SetBackground(*wxTheBrushList->FindOrCreateBrush(CTovSigStyle::GetColour(style.blocks[0].style.bgColour),
                                                      wxBRUSHSTYLE_SOLID));
  dc.Clear();
}

void CTovCanvDraw::Draw(wxDC& dc, bool flag) {
  CopyAttributes();
  if (style.signalCount < 1) {
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    return;
  }
  style.current = 0;
  CTovSigBlock& b0 = style.blocks[0];
  // A grid drawn in another form than before shows its whole extent in the
  // new form (the window of the old form is not the new one's).
  const bool grid0 = b0.listed && b0.listed->Type == kSigGrid;
  if (grid0) {
    const int32_t type = b0.style.lineType[0];
    if (drawnGridType >= 0 && type != drawnGridType) b0.zoomed = true;
    drawnGridType = type;
  }
  // The grid's drawn signal first: its extents are those of the picture.
  // A surface mesh follows the world window it is built for: with the
  // window still to be reset, it is built after that.
  PrepareGrid(0, !b0.zoomed);
  style.CommonExtent();
  if (b0.zoomed) {
    style.ResetZoom(0);
    if (grid0) PrepareGrid(0);
  }
  if (!b0.axisDraw) {
    wxLogError("Pointer zero : pAxisDraw (CTovCanvDraw::Draw )");
    return;
  }
  CalcLayout();
  DrawBackground(dc, flag);
  LayoutArea(dc);
  b0.axisDraw->CalcLayout(dc, style);
  // Every drawn form has both drawers; an axis drawer alone draws the axes.
  if (b0.signalDraw) {
    b0.signalDraw->SetView3D(style);
    b0.signalDraw->DrawAreas(dc, style, false);
  }
  savedPlotRect = style.plotRect;
  b0.axisDraw->Draw(dc, style);
  if (b0.style.gridBackground) b0.axisDraw->DrawGrid(dc, style);
  for (int i = 1; i < style.signalCount; ++i) {
    style.blocks[static_cast<size_t>(i)].scaleX = b0.scaleX;
    style.blocks[static_cast<size_t>(i)].scaleY = b0.scaleY;
  }
  if (b0.signalDraw) b0.signalDraw->DrawAll(dc, style);
  style.current = 0;
  if (!b0.style.gridBackground) b0.axisDraw->DrawGrid(dc, style);
}

// ------------------------------------------------------------ coordinates

double CTovCanvDraw::PixelToWorldX(double px) {
  if (style.signalCount < 1) return 0.0;
  const int n = multiArea ? style.current : 0;
  return style.PixelToWorldX(static_cast<int32_t>(px), n, 0);
}

double CTovCanvDraw::PixelToWorldY(double py) {
  if (style.signalCount < 1) return 0.0;
  const int n = multiArea ? style.current : 0;
  return style.PixelToWorldY(static_cast<int32_t>(py), n, 0);
}

int16_t CTovCanvDraw::FindArea(double x, double y) {
  const CTovRect& p = style.plotRect;
  return x >= p.x - 10 && x <= p.x + p.w + 10 && y >= p.y - 10 && y <= p.y + p.h + 10 ? 1 : 0;
}

bool CTovCanvDraw::PixelToWorld(double& x, double& y) {
  if (style.signalCount < 1 || FindArea(x, y) == 0) {
    x = y = 0;
    return false;
  }
  const int32_t px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
  x = style.PixelToWorldX(px, 0, py) + style.Current().originX;
  y = style.PixelToWorldY(py, 0, px);
  return true;
}
