// A camera's matrices and its following of a target.
#include <gtest/gtest.h>

#include <cmath>

#include "runner/render/camera_manager.h"
#include "runner/render/view_camera.h"

namespace {

// Where a room point lands in clip space through the camera, as the device draws it.
struct Clip {
  float x, y;
};
Clip ToClip(const ViewCamera& camera, float x, float y, float z = 0.0f) {
  Matrix4 projection, viewProjection;
  camera.GetDeviceProjection(projection);
  Matrix_Multiply(viewProjection, camera.viewMatrix, projection);
  float out[4];
  Matrix_TransformPoint(viewProjection, x, y, z, out);
  return {out[0] / out[3], out[1] / out[3]};
}

void ExpectClip(const Clip& actual, float x, float y) {
  EXPECT_NEAR(actual.x, x, 1e-4f);
  EXPECT_NEAR(actual.y, y, 1e-4f);
}

void SetRect(ViewCamera& camera, float x, float y, float w, float h) {
  camera.viewX = x;
  camera.viewY = y;
  camera.viewWidth = w;
  camera.viewHeight = h;
}

TEST(ViewCamera, ANewCameraIsAnIdentity2DCameraWithoutScriptsOrTarget) {
  ViewCamera camera;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(camera.viewProjMatrix.m[i], i % 5 == 0 ? 1.0f : 0.0f);
  EXPECT_TRUE(camera.is2D);
  EXPECT_FALSE(camera.dirty);
  EXPECT_EQ(camera.id, -1);
  EXPECT_EQ(camera.target, -1);
  EXPECT_EQ(camera.speedX, 0.0f);
  for (const BkValue* script : {&camera.beginScript, &camera.endScript, &camera.updateScript}) {
    EXPECT_EQ(BkValue_Kind(*script), KIND_REAL);
    EXPECT_EQ(script->real, -1.0);
  }
}

TEST(ViewCamera, TheOrthographicCameraShowsItsRectangleTopLeftAtTheTopLeftOfTheTarget) {
  ViewCamera camera;
  SetRect(camera, 100, 50, 200, 100);
  camera.dirty = true;
  camera.Rebuild();
  EXPECT_FALSE(camera.dirty);
  EXPECT_TRUE(camera.is2D);
  // Clip space has y up: the rectangle's top edge (small room y) is clip y = +1.
  ExpectClip(ToClip(camera, 100, 50), -1, 1);
  ExpectClip(ToClip(camera, 300, 150), 1, -1);
  ExpectClip(ToClip(camera, 200, 100), 0, 0);
}

TEST(ViewCamera, AnAngleTurnsTheViewAboutItsCentre) {
  ViewCamera camera;
  SetRect(camera, 0, 0, 100, 100);
  camera.angle = 90;
  camera.Rebuild();
  // Turned a quarter: the point right of the centre moves to the top or bottom edge.
  const Clip right = ToClip(camera, 100, 50);
  EXPECT_NEAR(right.x, 0.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(right.y), 1.0f, 1e-4f);
  ExpectClip(ToClip(camera, 50, 50), 0, 0);
}

TEST(ViewCamera, APerspectiveProjectionStaysPerspectiveAndShowsTheRectangleAtDepthZero) {
  ViewCamera camera;
  SetRect(camera, 0, 0, 320, 240);
  Matrix4 perspective;
  Matrix_BuildPerspective(perspective, 1, 1, 1, 100);
  camera.SetProjMatrix(perspective);
  EXPECT_FALSE(camera.is2D);
  camera.viewX = 40;
  camera.Rebuild();
  EXPECT_NE(camera.projMatrix.m[11], 0.0f) << "a rebuild keeps the perspective kind";
  // The perspective build's height has the opposite sign of the orthographic build's,
  // so its y runs the other way through the device projection.
  ExpectClip(ToClip(camera, 40, 0), -1, -1);
  ExpectClip(ToClip(camera, 360, 240), 1, 1);
}

TEST(ViewCamera, Is2DOnlyWithoutPerspectiveAndWithoutDepthMixedIntoXOrY) {
  struct Case {
    const char* what;
    bool view;  // the element is in the view matrix (else the projection)
    int element;
    bool is2D;
  };
  const Case cases[] = {
      {"identity", false, 0, true},          {"projection x scale", false, 0, true},
      {"projection skew 1", false, 1, false}, {"perspective term 11", false, 11, false},
      {"projection 8", false, 8, false},      {"view z into x (2)", true, 2, false},
      {"view z into y (6)", true, 6, false},  {"view translation 12", true, 12, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewCamera camera;
    Matrix4 m;
    Matrix_Identity(m);
    if (std::string(c.what) != "identity") m.m[c.element] += 0.5f;
    if (c.view)
      camera.SetViewMatrix(m);
    else
      camera.SetProjMatrix(m);
    EXPECT_EQ(camera.is2D, c.is2D);
  }
}

TEST(ViewCamera, CopyTransformsTakesMatricesRectangleAndAngleButNotFollowSettings) {
  ViewCamera source, copy;
  SetRect(source, 5, 6, 70, 80);
  source.angle = 30;
  source.speedX = 9;
  source.target = 100007;
  source.Rebuild();
  copy.CopyTransforms(source);
  EXPECT_EQ(copy.viewX, 5);
  EXPECT_EQ(copy.viewHeight, 80);
  EXPECT_EQ(copy.angle, 30);
  EXPECT_EQ(copy.viewProjMatrix.m[0], source.viewProjMatrix.m[0]);
  EXPECT_EQ(copy.invViewMatrix.m[12], source.invViewMatrix.m[12]);
  EXPECT_EQ(copy.speedX, 0);
  EXPECT_EQ(copy.target, -1);
}

// A room of 1000 by 500 with one target at a position the test sets.
class CameraFollow : public ::testing::Test {
 protected:
  static inline float targetX = 0, targetY = 0;
  CameraServices saved;
  void SetUp() override {
    saved = Camera_Services();
    Camera_Services().targetPosition = [](int32_t target, float* x, float* y) {
      if (target != 100001) return false;
      *x = targetX;
      *y = targetY;
      return true;
    };
    Camera_Services().roomSize = [](int32_t* w, int32_t* h) {
      *w = 1000;
      *h = 500;
      return true;
    };
  }
  void TearDown() override { Camera_Services() = saved; }
};

TEST_F(CameraFollow, TheViewMovesByTheRulesOfBordersRoomEdgesAndSpeed) {
  struct Case {
    const char* what;
    float viewX, viewWidth, border, speed, target;
    float expectedX;
  };
  const Case cases[] = {
      {"inside the borders: no move", 100, 200, 50, -1, 200.5f, 100},
      {"past the right border: the view follows", 100, 200, 50, -1, 290.7f, 140},
      {"past the left border", 100, 200, 50, -1, 120, 70},
      {"borders of half the view: exactly centred", 100, 200, 100, -1, 400, 300},
      {"kept inside the room's left edge", 100, 200, 50, -1, 10, 0},
      {"kept inside the room's right edge", 700, 200, 50, -1, 990, 800},
      {"a view wider than the room ends up at a negative x", 0, 1200, 0, -1, 500, -200},
      {"speed 0 never moves", 100, 200, 50, 0, 900, 100},
      {"speed 5 moves five at a time", 100, 200, 50, 5, 900, 105},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewCamera camera;
    SetRect(camera, c.viewX, 0, c.viewWidth, 100);
    camera.borderX = c.border;
    camera.borderY = 0;
    camera.speedX = c.speed;
    camera.speedY = -1;
    camera.target = 100001;
    targetX = c.target;
    targetY = 50;
    camera.UpdateFollow();
    EXPECT_FLOAT_EQ(camera.viewX, c.expectedX);
    ExpectClip(ToClip(camera, c.expectedX, camera.viewY), -1, 1);
  }
}

TEST_F(CameraFollow, AMissingTargetLeavesTheViewButADirtyCameraIsRebuilt) {
  ViewCamera camera;
  SetRect(camera, 10, 10, 100, 100);
  camera.target = 100002;  // no such instance
  camera.dirty = true;
  camera.UpdateFollow();
  EXPECT_EQ(camera.viewX, 10);
  EXPECT_FALSE(camera.dirty);
  ExpectClip(ToClip(camera, 10, 10), -1, 1);
}

}  // namespace
