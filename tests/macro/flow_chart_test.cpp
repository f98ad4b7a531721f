// The flow chart without a window: shape geometry (hit test, text cutting,
// call-shape heights), the pin and kind colours, the diagram's order and
// snapping, the mouse's select-drag-drop cycle, and the call shapes built
// from the catalogue and from compiled macro functions.
#include <gtest/gtest.h>

#include <vector>

#include "catalog/func_store.h"
#include "macro/flow_call_shapes.h"
#include "macro/flow_mouse.h"
#include "macro/macro_manager.h"
#include "macro_test_catalog.h"
#include "recording_bridge.h"

namespace {

// Records what the mouse handling asks of the canvas.
struct RecordingView : CTovFlowView {
  void ShowOutline(const CTovShape&, double x, double y) override {
    outline = true;
    ox = x;
    oy = y;
  }
  void HideOutline() override { outline = false; }
  void ShowSelection(const CTovShape* s) override { marks = s; }
  void Capture(bool on) override { captured = on; }
  void RedrawAll() override { ++redraws; }
  bool outline = false, captured = false;
  double ox = 0, oy = 0;
  const CTovShape* marks = nullptr;
  int redraws = 0;
};

CTovFlowMouseEvent Mouse(CTovFlowMouseEvent::Type type, double x, double y, bool held = false) {
  return CTovFlowMouseEvent(type, x, y, held);
}

std::vector<CTovFlowPrimitive> Pins(const CTovShape& s, bool inputs) {
  std::vector<CTovFlowPrimitive> out;
  AppendPinPrimitives(inputs ? s.Inputs : s.Outputs, 0, 0, &out);
  return out;
}

constexpr CTovShapeColour kBlue{0, 0, 255}, kRed{255, 0, 0}, kBlack{0, 0, 0}, kGreen{0, 128, 0}, kPink{255, 128, 128};

}  // namespace

TEST(FlowShape, GeometryAndTextCutting) {
  CTovShape s(CTovShapeRect{10, 20, 100, 50}, 2, 7);
  EXPECT_TRUE(s.Contains(11, 21));
  // The border belongs to no shape.
  for (auto [x, y] : std::vector<std::pair<double, double>>{{10, 30}, {110, 30}, {50, 20}, {50, 70}})
    EXPECT_FALSE(s.Contains(x, y)) << x << "," << y;

  struct Cut {
    size_t length;
    int charWidth;
    double width;
    size_t kept;
  };
  for (const Cut& c : std::vector<Cut>{{40, 8, 200, 23}, {10, 8, 200, 10}, {23, 8, 200, 23}, {5, 8, 16, 0}})
    EXPECT_EQ(CutShapeText(std::string(c.length, 'x'), c.charWidth, c.width).size(), c.kept) << c.length;

  // 12 + 4 (3m - 3), m at least 4.
  for (auto [m, h] : std::vector<std::pair<int, double>>{{0, 48}, {4, 48}, {5, 60}, {10, 120}})
    EXPECT_EQ(CallShapeHeight(m), h) << m;
}

TEST(FlowShape, KindAndPinColours) {
  auto test1 = MakeExampleShape(1);
  EXPECT_EQ(test1->Text, "Test1");
  EXPECT_EQ(test1->Fill, (CTovShapeColour{255, 255, 0}));
  std::vector<CTovFlowPrimitive> in = Pins(*test1, true);
  ASSERT_EQ(in.size(), 3u);  // two blue signal pins, one red float pin
  EXPECT_EQ(in[0].brush, kBlue);
  EXPECT_EQ(in[0].pen, kBlack);
  EXPECT_EQ(in[1].brush, kBlue);
  EXPECT_EQ(in[1].y, 12);
  EXPECT_EQ(in[2].brush, kRed);
  EXPECT_EQ(in[2].y, 24);
  std::vector<CTovFlowPrimitive> out = Pins(*test1, false);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].brush, kBlue);

  // An option pin is green with a pink lower half; a following signal pin
  // keeps the pink outline.
  CTovShape opt;
  opt.Inputs.Add(PinKind::Option, 1);
  opt.Inputs.Add(PinKind::Signal, 1);
  std::vector<CTovFlowPrimitive> p = Pins(opt, true);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].brush, kGreen);
  EXPECT_EQ(p[1].brush, kPink);
  EXPECT_EQ(p[1].y, 3);
  EXPECT_EQ(p[1].h, 3);
  EXPECT_EQ(p[2].pen, kPink);
  EXPECT_EQ(p[2].brush, kBlue);

  // A kind of 12 keeps the shape black.
  CTovShape odd(CTovShapeRect{0, 0, 10, 10}, 12, 0);
  EXPECT_EQ(odd.Fill, kBlack);

  // Primitives: box, text centred, pins at (x, y + 4) and (x + w - 6, y + 4), six frame lines.
  CTovShape box(CTovShapeRect{100, 50, 200, 80}, 4, 0);
  box.Text = std::string(40, 'a');
  box.Outputs.Add(PinKind::Int, 1);
  std::vector<CTovFlowPrimitive> prims = ShapePrimitives(box, 8, 14);
  ASSERT_EQ(prims.size(), 9u);
  EXPECT_EQ(prims[1].text.size(), 23u);
  EXPECT_EQ(prims[1].x, 100 + 100 - 92);
  EXPECT_EQ(prims[1].y, 50 + 40 - 7);
  EXPECT_EQ(prims[2].x, 294);
  EXPECT_EQ(prims[2].y, 54);
}

TEST(FlowDiagram, NewestFirstAndSnapping) {
  CTovDiagram d;
  d.AddShape(MakeExampleShape(1));
  d.AddShape(std::make_unique<CTovShape>(CTovShapeRect{0, 0, 100, 100}, 3, 5));
  // Both contain (50, 50): the newest is found first.
  EXPECT_EQ(d.FindShapeAt(50, 50)->Value, 5);
  EXPECT_EQ(d.FindShapeAt(500, 500), nullptr);
  d.Shapes().back()->ShapeId = 9;
  EXPECT_EQ(d.FindShapeById(9)->Text, "Test1");
  std::unique_ptr<CTovShape> taken = d.RemoveShape(d.FindShapeById(9));
  ASSERT_TRUE(taken);
  EXPECT_EQ(d.Shapes().size(), 1u);

  for (auto [in, out] : std::vector<std::pair<double, double>>{{105, 108}, {5.9, 0}, {6, 12}, {-5, 0}, {-7, 0}}) {
    double x = in, y = in;
    d.Snap(&x, &y);
    EXPECT_EQ(x, out) << in;
  }
  d.SetSnap(false);
  double x = 105, y = 105;
  d.Snap(&x, &y);
  EXPECT_EQ(x, 105);
}

TEST(FlowMouse, DragMovesTheShapeSnapped) {
  CTovDiagram d;
  d.AddShape(MakeExampleShape(2));  // corner 300, 100
  RecordingView view;
  CTovFlowMouse mouse(&d, &view);
  CTovShape* test2 = d.Shapes().front().get();

  mouse.Handle(Mouse(CTovFlowMouseEvent::LeftDown, 305, 105));
  EXPECT_EQ(mouse.State(), CTovFlowMouse::kPressed);
  EXPECT_EQ(view.marks, test2);
  mouse.Handle(Mouse(CTovFlowMouseEvent::Motion, 200, 150, true));
  EXPECT_EQ(mouse.State(), CTovFlowMouse::kDragging);
  EXPECT_TRUE(view.captured);
  EXPECT_TRUE(view.outline);
  EXPECT_EQ(view.ox, 192);  // 195, 145 snapped
  EXPECT_EQ(view.oy, 144);
  mouse.Handle(Mouse(CTovFlowMouseEvent::Motion, 305, 105, true));
  EXPECT_EQ(view.ox, 300);
  mouse.Handle(Mouse(CTovFlowMouseEvent::LeftUp, 110, 110));
  EXPECT_EQ(test2->Rect.x, 108);
  EXPECT_EQ(test2->Rect.y, 108);
  EXPECT_EQ(test2->Rect.width, 200);
  EXPECT_EQ(mouse.State(), CTovFlowMouse::kIdle);
  EXPECT_EQ(mouse.Selected(), nullptr);
  EXPECT_FALSE(view.outline);
  EXPECT_FALSE(view.captured);
  EXPECT_EQ(view.redraws, 1);

  // Motion without a button and clicks outside every shape change nothing.
  mouse.Handle(Mouse(CTovFlowMouseEvent::LeftDown, 1000, 1000));
  mouse.Handle(Mouse(CTovFlowMouseEvent::Motion, 900, 900, false));
  EXPECT_EQ(mouse.State(), CTovFlowMouse::kIdle);
  EXPECT_EQ(test2->Rect.x, 108);

  // A right click on the selected shape clears the selection.
  mouse.Handle(Mouse(CTovFlowMouseEvent::LeftDown, 120, 120));
  EXPECT_EQ(mouse.Selected(), test2);
  mouse.Handle(Mouse(CTovFlowMouseEvent::RightUp, 120, 120));
  EXPECT_EQ(mouse.Selected(), nullptr);
  EXPECT_EQ(view.marks, nullptr);
}

TEST(FlowCallShapes, CatalogueMacroAndStatementShapes) {
  RecordingBridge quiet;
  CTovFuncStore store;
  FillMacroTestCatalog(&store);

  // CrossCorr: 2 inputs and one integer parameter; 1 result.
  auto cc = MakeCatalogCallShape(store, 3001);
  ASSERT_TRUE(cc);
  EXPECT_EQ(cc->Kind, kCatalogCallKind);
  EXPECT_EQ(cc->Text, "CrossCorr");
  EXPECT_EQ(cc->Value, 3001);
  EXPECT_EQ(cc->Rect.width, 180);
  EXPECT_EQ(cc->Rect.height, 48);
  ASSERT_EQ(cc->Inputs.Count, 2);
  EXPECT_EQ(cc->Inputs.Entries[0].Kind, PinKind::Signal);
  EXPECT_EQ(cc->Inputs.Entries[0].Count, 2);
  EXPECT_EQ(cc->Inputs.Entries[1].Kind, PinKind::Int);
  EXPECT_EQ(cc->Outputs.Entries[0].Count, 1);

  // TestMean: signal, option, real, two floats passed back: 5 pins -> 60 high.
  auto tm = MakeCatalogCallShape(store, 1600);
  ASSERT_TRUE(tm);
  ASSERT_EQ(tm->Inputs.Count, 5);
  EXPECT_EQ(tm->Inputs.Entries[1].Kind, PinKind::Option);
  EXPECT_EQ(tm->Inputs.Entries[2].Kind, PinKind::Float);
  EXPECT_EQ(tm->Inputs.Entries[3].Kind, 6);
  EXPECT_EQ(tm->Outputs.Count, 0);
  EXPECT_EQ(tm->Rect.height, 60);

  // GetValue: a float value result; Merge: a variable input count is one pin.
  auto gv = MakeCatalogCallShape(store, 120010);
  ASSERT_TRUE(gv);
  EXPECT_EQ(gv->Outputs.Entries[0].Kind, PinKind::Float);
  auto merge = MakeCatalogCallShape(store, 1009);
  ASSERT_TRUE(merge);
  EXPECT_EQ(merge->Inputs.Entries[0].Count, 1);
  EXPECT_FALSE(MakeCatalogCallShape(store, 1000));  // no macro form
  EXPECT_FALSE(MakeCatalogCallShape(store, 4242));

  CTovMacroManager manager;
  manager.SetCatalog(&store);
  manager.CompileText(
      "export signal[2] Pair(signal a[3], int n, float &f, string s, bool b) {\n"
      "  signal r[2];\n  r[0] = a[0];\n  r[1] = a[1];\n  return r;\n}\n");
  ASSERT_EQ(manager.ProgramCount(), 1) << quiet.errors();
  const int32_t id = manager.FindExportFunction("Pair");
  auto pair = manager.MakeCallShape(id);
  ASSERT_TRUE(pair);
  EXPECT_EQ(pair->Kind, kMacroCallKind);
  ASSERT_EQ(pair->Inputs.Count, 5);
  const int16_t kinds[5] = {0, 3, 6, 4, 5};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pair->Inputs.Entries[i].Kind, kinds[i]) << i;
  EXPECT_EQ(pair->Inputs.Entries[0].Count, 3);
  EXPECT_EQ(pair->Outputs.Entries[0].Count, 2);
  EXPECT_EQ(pair->Rect.height, CallShapeHeight(7));
  EXPECT_FALSE(manager.MakeCallShape(id + 100));

  auto loop = MakeStatementShape("while");
  ASSERT_TRUE(loop);
  EXPECT_EQ(loop->Kind, 4);
  EXPECT_EQ(loop->Rect.width, 120);
  EXPECT_EQ(loop->Rect.height, 48);
  EXPECT_FALSE(MakeStatementShape("While"));
  EXPECT_FALSE(MakeStatementShape("Menu"));
}
