// The 3D view tools: turns of pi/32 that wrap into 0..2 pi (a full round of
// 64 steps comes back to the start), the eye distance held within 20..400 in
// steps of 20, and the start view.
#include <gtest/gtest.h>

#include <numbers>

#include "app/view3d_tools.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(View3DTools, SixtyFourTurnsComeBackToTheStartAndStayWithinOneTurn) {
  struct Case {
    int tool;
    double CTovView3D::*angle;
  };
  const Case cases[] = {{kRotXPlus, &CTovView3D::curveAzim},
                        {kRotXMinus, &CTovView3D::curveAzim},
                        {kRotYPlus, &CTovView3D::curveElev},
                        {kRotYMinus, &CTovView3D::curveElev}};
  for (const Case& c : cases) {
    CTovView3D v;
    for (int i = 0; i < 64; ++i) {
      ASSERT_TRUE(apply_view3d_tool(c.tool, v));
      EXPECT_GE(v.*c.angle, 0.0) << c.tool;
      EXPECT_LE(v.*c.angle, 2 * kPi) << c.tool;
    }
    EXPECT_NEAR(v.*c.angle, kPi / 4, 1e-12) << c.tool;
    EXPECT_EQ(v.curveDist, 200.0);
  }
}

TEST(View3DTools, OneStepIsPiOver32AndTheOtherAngleStays) {
  CTovView3D v;
  apply_view3d_tool(kRotXPlus, v);
  EXPECT_DOUBLE_EQ(v.curveAzim, kPi / 4 + 0.09817477042468103);
  EXPECT_DOUBLE_EQ(v.curveElev, kPi / 4);
  apply_view3d_tool(kRotYMinus, v);
  EXPECT_DOUBLE_EQ(v.curveElev, kPi / 4 - 0.09817477042468103);
  // Below 0 by one step gives 2 pi less that step.
  v.curveAzim = 0.05;
  apply_view3d_tool(kRotXMinus, v);
  EXPECT_DOUBLE_EQ(v.curveAzim, 0.05 - kPi / 32 + 2 * kPi);
}

TEST(View3DTools, ZoomStopsAt400And20AndStartViewResets) {
  struct Case {
    int tool;
    int presses;
    double dist;
  };
  const Case cases[] = {{kZoomIn3D, 9, 380}, {kZoomIn3D, 10, 400}, {kZoomIn3D, 30, 400},
                        {kZoomOut3D, 8, 40}, {kZoomOut3D, 9, 20},  {kZoomOut3D, 30, 20}};
  for (const Case& c : cases) {
    CTovView3D v;
    for (int i = 0; i < c.presses; ++i) apply_view3d_tool(c.tool, v);
    EXPECT_EQ(v.curveDist, c.dist) << c.tool << " x" << c.presses;
  }
  CTovView3D v;
  v.curveDist = 20;
  v.curveAzim = 1;
  v.curveElev = 2;
  ASSERT_TRUE(apply_view3d_tool(kStartView3D, v));
  EXPECT_EQ(v.curveDist, 200.0);
  EXPECT_DOUBLE_EQ(v.curveAzim, kPi / 4);
  EXPECT_DOUBLE_EQ(v.curveElev, kPi / 4);
  EXPECT_FALSE(apply_view3d_tool(419, v));
  EXPECT_FALSE(apply_view3d_tool(427, v));
}

}  // namespace
