// The view, the culling rectangle and the frustum of the graphics core.
#include <gtest/gtest.h>

#include <cmath>

#include "runner/render/graphics_core.h"
#include "runner/render/transform.h"

namespace {

void ExpectCull(float left, float top, float right, float bottom, const char* what) {
  const float* cull = Graphics_View().cullRect;
  EXPECT_NEAR(cull[0], left, 1e-3f) << what;
  EXPECT_NEAR(cull[1], top, 1e-3f) << what;
  EXPECT_NEAR(cull[2], right, 1e-3f) << what;
  EXPECT_NEAR(cull[3], bottom, 1e-3f) << what;
}

}  // namespace

TEST(GraphicsCull, ANearlyUnrotatedViewCullsItsRectangleGrownByAPixel) {
  Graphics_SetCullRect(10, 20, 100, 50, 0.0005f);
  ExpectCull(10 - 0.999f, 20 - 0.999f, 110.999f, 70.999f, "0.0005 degrees");
}

TEST(GraphicsCull, AViewTurnedAQuarterExchangesWidthAndHeightAroundItsCentre) {
  Graphics_SetCullRect(0, 0, 100, 50, 90);
  ExpectCull(25, -25, 75, 75, "90 degrees");
}

TEST(GraphicsView, APerspectiveProjectionMakesTheViewTheWholeRoom) {
  Graphics_SetRoomSizeSource([](int32_t* width, int32_t* height) {
    *width = 300;
    *height = 200;
  });
  Matrix4 view, projection;
  Matrix_Identity(view);
  Matrix_BuildPerspective(projection, 2, 2, 1, 100);
  Graphics_SetViewFromMatrices(view, projection, nullptr, nullptr);
  const GraphicsView& state = Graphics_View();
  EXPECT_EQ(state.viewRect[0], 0.0f);
  EXPECT_EQ(state.viewRect[2], 300.0f);
  EXPECT_EQ(state.viewRect[3], 200.0f);
  EXPECT_EQ(state.viewAngle, 0.0f);
  Graphics_SetRoomSizeSource(nullptr);
}

// Built as the cameras build their matrices (a projection of positive height).
TEST(GraphicsView, ACameraViewGivesBackTheRectangleAndAngleItWasBuiltFrom) {
  struct Case {
    float x, y, width, height, angle;
  };
  const Case cases[] = {{0, 0, 640, 360, 0}, {100, 50, 320, 240, 30}, {-40, 10, 200, 100, 270}};
  for (const Case& c : cases) {
    const float radians = c.angle * kDegreesToRadians;
    const float eye[3] = {c.x + c.width / 2, c.y + c.height / 2, -16000};
    const float at[3] = {c.x + c.width / 2, c.y + c.height / 2, 0};
    const float up[3] = {std::sin(-radians), std::cos(-radians), 0};
    Matrix4 view, projection;
    Matrix_BuildLookAt(view, eye, at, up);
    Matrix_BuildOrtho(projection, c.width, c.height, 0, 32000);
    Graphics_SetViewFromMatrices(view, projection, nullptr, nullptr);
    const GraphicsView& state = Graphics_View();
    EXPECT_NEAR(state.viewRect[0], c.x, 0.05f) << c.angle;
    EXPECT_NEAR(state.viewRect[1], c.y, 0.05f) << c.angle;
    EXPECT_NEAR(state.viewRect[2], c.width, 0.05f) << c.angle;
    EXPECT_NEAR(state.viewRect[3], c.height, 0.05f) << c.angle;
    // The angle is measured the way round the up vector turns: 360 less the camera's.
    const float turned = std::fmod(state.viewAngle + c.angle, 360.0f);
    EXPECT_TRUE(turned < 0.05f || turned > 359.95f) << c.angle << " gave " << state.viewAngle;
  }
}

TEST(GraphicsFrustum, PlanesOfAnOrthographicViewBoundItsBox) {
  Matrix4 projection;
  Matrix_BuildOrtho(projection, 200, 100, 1, 1000);
  float planes[6][4];
  Frustum_FromMatrix(planes, projection);
  // Each plane keeps the inside on its positive side: a point at the centre and depth 500
  // is inside all six, a point past the right edge is outside the right plane.
  auto side = [&](int plane, float x, float y, float z) {
    return planes[plane][0] * x + planes[plane][1] * y + planes[plane][2] * z + planes[plane][3];
  };
  for (int p = 0; p < 6; ++p) EXPECT_GT(side(p, 0, 0, 500), 0.0f) << "plane " << p;
  EXPECT_LT(side(1, 150, 0, 500), 0.0f) << "right";
  EXPECT_LT(side(0, -150, 0, 500), 0.0f) << "left";
  EXPECT_LT(side(5, 0, 0, 2000), 0.0f) << "far";
}
