/*
 * Checks the camera's projection, view planes and sphere test, and the shadow map fitted to its
 * view, against positions worked out by hand. Each test builds its own camera through
 * PortraitCamera, which LevelCamera also calls, so no state passes between tests and their order
 * is free. The two half extents tie the expected numbers to that camera. The shadow tests go from
 * a level camera through ShadowView::Fit to WorldToMap or MayCast.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/CameraView.h"
#include "engine/render/ShadowView.h"

namespace engine {
namespace {

// A 540 x 960 screen with a 60 degree lens: at depth 10 the picture spans 10 tan 30 above
// and below the centre and 9/16 of that to either side.
constexpr float kHalfHeight = 5.7735027f;
constexpr float kHalfWidth = kHalfHeight * 540.0f / 960.0f;

// Sets neither lens nor clip distances, so the tests rest on CameraView's defaults: the 60 degree
// lens and the planes at 0.3 and 1000 expected below. Another viewport shape here would need
// another kHalfWidth.
CameraView PortraitCamera(Vec3 position, Quat rotation) {
  CameraView camera;
  camera.SetViewport(540, 960);
  camera.SetPose(position, rotation);
  return camera;
}

struct ScreenCase {
  const char* what;
  Vec3 cameraPosition;
  Quat cameraRotation;
  Vec3 world;
  // Pixels from the bottom left corner in x and y; z is the depth along the camera's forward axis,
  // negative behind it.
  Vec3 screen;
};

const Quat kAhead{1.0f, 0.0f, 0.0f, 0.0f};

TEST(CameraViewTest, WorldToScreenPointMatchesWorkedCases) {
  // Across, a pixel is 270 + 270 * (x / depth) / (kHalfWidth / 10). The corner twice as far
  // doubles both x and depth, so it stays at 540; behind the camera the depth of -10 flips the
  // sign and gives 270 - 270 = 0.
  const ScreenCase cases[] = {
      {"centre", {0, 0, 0}, kAhead, {0, 0, 10}, {270, 480, 10}},
      {"left edge", {0, 0, 0}, kAhead, {-kHalfWidth, 0, 10}, {0, 480, 10}},
      {"right edge", {0, 0, 0}, kAhead, {kHalfWidth, 0, 10}, {540, 480, 10}},
      {"bottom edge", {0, 0, 0}, kAhead, {0, -kHalfHeight, 10}, {270, 0, 10}},
      {"top edge", {0, 0, 0}, kAhead, {0, kHalfHeight, 10}, {270, 960, 10}},
      {"top-right corner, twice as far", {0, 0, 0}, kAhead, {2 * kHalfWidth, 2 * kHalfHeight, 20}, {540, 960, 20}},
      {"straight behind", {0, 0, 0}, kAhead, {0, 0, -10}, {270, 480, -10}},
      // Behind the camera the projection mirrors the point through the centre.
      {"behind, up and right", {0, 0, 0}, kAhead, {kHalfWidth, kHalfHeight, -10}, {0, 0, -10}},
      {"moved camera", {5, 2, -3}, kAhead, {5, 2, 7}, {270, 480, 10}},
      // Turned to face +X, the camera has -Z on its right.
      {"turned right, point on its right", {0, 0, 0}, FromYaw(90), {10, 0, -kHalfWidth}, {540, 480, 10}},
      {"from above and behind", {0, 10, -6}, LookRotation(Vec3{0, -10, 6}), {0, 0, 0}, {270, 480, std::sqrt(136.0f)}},
  };
  for (const ScreenCase& c : cases) {
    const Vec3 p = PortraitCamera(c.cameraPosition, c.cameraRotation).WorldToScreenPoint(c.world);
    EXPECT_NEAR(p.x, c.screen.x, 0.01f) << c.what;
    EXPECT_NEAR(p.y, c.screen.y, 0.01f) << c.what;
    EXPECT_NEAR(p.z, c.screen.z, 0.001f) << c.what;
  }
}

TEST(CameraViewTest, PointInTheCameraPlaneStaysFinite) {
  // The point has depth 0, where a plain perspective divide would divide by zero. Only finiteness
  // is asked of x and y, as no pixel is right there.
  const Vec3 p = PortraitCamera({0, 0, 0}, kAhead).WorldToScreenPoint({1, 1, 0});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_FLOAT_EQ(p.z, 0.0f);
}

TEST(CameraViewTest, ViewPlanesComeInOrderFacingInward) {
  const CameraView camera = PortraitCamera({0, 0, 0}, kAhead);
  const auto planes = camera.Planes();
  struct PlaneCase {
    CameraView::PlaneIndex index;
    Vec3 onPlane;   // a point on this plane's face of the view volume
    Vec3 outside;   // just beyond that face
  };
  const PlaneCase cases[] = {
      {CameraView::kLeftPlane, {-kHalfWidth, 0, 10}, {-kHalfWidth - 0.1f, 0, 10}},
      {CameraView::kRightPlane, {kHalfWidth, 0, 10}, {kHalfWidth + 0.1f, 0, 10}},
      {CameraView::kBottomPlane, {0, -kHalfHeight, 10}, {0, -kHalfHeight - 0.1f, 10}},
      {CameraView::kTopPlane, {0, kHalfHeight, 10}, {0, kHalfHeight + 0.1f, 10}},
      {CameraView::kNearPlane, {0, 0, 0.3f}, {0, 0, 0.2f}},
      {CameraView::kFarPlane, {0, 0, 1000.0f}, {0, 0, 1000.5f}},
  };
  // Off the axis in both directions, yet in front of all six planes.
  const Vec3 inside{0.3f, -0.2f, 10.0f};
  for (const PlaneCase& c : cases) {
    const Plane& p = planes[static_cast<std::size_t>(c.index)];
    EXPECT_NEAR(glm::length(p.normal), 1.0f, 1e-5f) << "plane " << c.index;
    EXPECT_NEAR(p.GetDistanceToPoint(c.onPlane), 0.0f, 1e-3f) << "plane " << c.index;
    // A step of 0.1 sideways is less than 0.1 from a slanted plane: about 0.095 beyond the left or
    // right one and 0.087 beyond the top or bottom one.
    EXPECT_LT(p.GetDistanceToPoint(c.outside), 0.0f) << "plane " << c.index;
    EXPECT_GT(p.GetDistanceToPoint(inside), 0.0f) << "plane " << c.index;
  }
}

TEST(CameraViewTest, RaysLeaveTheViewThroughTheSidePlanes) {
  // The pointer arrows cast from inside the view to a target and take the nearest side plane.
  const auto planes = PortraitCamera({0, 0, 0}, kAhead).Planes();
  const Vec3 origin{0, 0, 10};
  const auto right = planes[CameraView::kRightPlane].Raycast(origin, {1, 0, 0});
  ASSERT_TRUE(right.has_value());
  EXPECT_NEAR(*right, kHalfWidth, 1e-3f);
  EXPECT_FALSE(planes[CameraView::kLeftPlane].Raycast(origin, {1, 0, 0}).has_value()) << "left plane lies behind";
  EXPECT_FALSE(planes[CameraView::kNearPlane].Raycast(origin, {1, 0, 0}).has_value()) << "parallel to the near plane";
}

TEST(CameraViewTest, SpheresOutsideTheViewAreNotSeen) {
  const CameraView camera = PortraitCamera({0, 0, 0}, kAhead);
  EXPECT_TRUE(camera.SeesSphere({0, 0, 10}, 0.5f));
  // The centre is about 0.38 beyond the slanted right plane, less than the radius of 0.5. In the
  // next case it is about 0.95 beyond, so the whole sphere is out.
  EXPECT_TRUE(camera.SeesSphere({kHalfWidth + 0.4f, 0, 10}, 0.5f)) << "straddling the right edge";
  EXPECT_FALSE(camera.SeesSphere({kHalfWidth + 1.0f, 0, 10}, 0.5f));
  EXPECT_FALSE(camera.SeesSphere({0, 0, -5}, 1.0f)) << "behind the camera";
}

TEST(CameraViewTest, ResizingTheScreenMovesScreenPoints) {
  CameraView camera = PortraitCamera({0, 0, 0}, kAhead);
  // Set after the pose, the new size must still take effect. The shape stays 9:16, so the same
  // world point remains in the top right corner at twice the pixels.
  camera.SetViewport(1080, 1920);
  const Vec3 p = camera.WorldToScreenPoint({kHalfWidth, kHalfHeight, 10});
  EXPECT_NEAR(p.x, 1080.0f, 0.02f);
  EXPECT_NEAR(p.y, 1920.0f, 0.02f);
}

// The levels' camera, looking down on the floor at 45 degrees from 16 up, and their sun.
CameraView LevelCamera(Vec3 position) { return PortraitCamera(position, LookRotation(Vec3{0, -1, 1})); }
// The way the light travels, so subtracting it from a point goes towards the sun.
const Vec3 kSunDirection{-0.3f, -0.8f, 0.5f};

// Where the ray through a screen point, in 0..1 across and up, meets the floor.
Vec3 FloorUnder(const CameraView& camera, float across, float up) {
  // Dividing by 10 brings the half extents to depth 1. The ray is left unnormalized, as the next
  // step scales it anyway.
  const Vec3 ray = camera.Forward() + camera.Right() * ((across * 2.0f - 1.0f) * kHalfWidth / 10.0f) +
                   camera.Up() * ((up * 2.0f - 1.0f) * kHalfHeight / 10.0f);
  // Needs a ray that points down. The top edge, 30 degrees above a view tilted down 45, still
  // falls by 15 degrees and meets the floor.
  return camera.Position() + ray * (-camera.Position().y / ray.y);
}

TEST(ShadowViewTest, TheMapHoldsAllTheFloorTheCameraSees) {
  const CameraView camera = LevelCamera({0, 16, -16});
  const ShadowView shadow = ShadowView::Fit(camera, kSunDirection, {});
  for (float across : {0.0f, 0.5f, 1.0f}) {
    for (float up : {0.0f, 0.5f, 1.0f}) {
      const Vec3 floor = FloorUnder(camera, across, up);
      for (float height : {0.0f, 2.0f}) {
        // The map's coordinates run from 0 to 1 in depth as well as across, and are read without
        // dividing by w.
        const Vec4 m = shadow.WorldToMap() * Vec4{floor + kUp * height, 1.0f};
        EXPECT_TRUE(m.x > 0.0f && m.x < 1.0f && m.y > 0.0f && m.y < 1.0f && m.z > 0.0f && m.z < 1.0f)
            << "screen " << across << ", " << up << " at height " << height;
      }
    }
  }
}

TEST(ShadowViewTest, FollowingTheHeroKeepsTheTexelsInPlace) {
  const ShadowView a = ShadowView::Fit(LevelCamera({0, 16, -16}), kSunDirection, {});
  const ShadowView b = ShadowView::Fit(LevelCamera({0.37f, 16, -14.81f}), kSunDirection, {});
  ASSERT_FLOAT_EQ(a.TexelSize(), b.TexelSize()) << "the map keeps its size while the camera only moves";
  // Read from default Settings because both fits were given {}; other settings there would need
  // the same ones here.
  const float texels = static_cast<float>(ShadowView::Settings{}.mapSize);
  for (const Vec3 p : {Vec3{1.3f, 0.0f, 2.7f}, Vec3{-4.0f, 1.5f, 6.1f}}) {
    const Vec4 ma = a.WorldToMap() * Vec4{p, 1.0f}, mb = b.WorldToMap() * Vec4{p, 1.0f};
    // A fixed world point shifts in the map by as much as the map itself moved. A fraction of a
    // texel left over would make shadow edges shimmer as the camera follows.
    for (float shift : {(ma.x - mb.x) * texels, (ma.y - mb.y) * texels})
      EXPECT_NEAR(shift, std::round(shift), 0.02f) << "the map moves by whole texels";
  }
}

TEST(ShadowViewTest, CastersCountWhenTheirShadowMayFallIntoView) {
  const CameraView camera = LevelCamera({0, 16, -16});
  const ShadowView shadow = ShadowView::Fit(camera, kSunDirection, {});
  const Vec3 seen = FloorUnder(camera, 0.5f, 0.5f);
  EXPECT_TRUE(shadow.MayCast(seen, 1.0f));
  // The middle of the screen meets the floor at the origin, so this caster is near (4.5, 12,
  // -7.5), past the right edge of the view, and its shadow falls back on the seen point.
  EXPECT_TRUE(shadow.MayCast(seen - kSunDirection * 15.0f, 1.0f)) << "high up towards the sun, out of view";
  EXPECT_FALSE(shadow.MayCast(seen + Vec3{200.0f, 0.0f, 0.0f}, 1.0f)) << "far to one side";
}

}  // namespace
}  // namespace engine
