#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/ui/UICamera.h"
#include "engine/ui/UIRect.h"

namespace engine {

enum class CanvasMode : std::uint8_t { ScreenSpace, WorldSpace };

constexpr auto EnumNames(CanvasMode) {
  return std::array{std::pair{"ScreenSpace", CanvasMode::ScreenSpace}, std::pair{"WorldSpace", CanvasMode::WorldSpace}};
}

// The root of a UI tree. A screen-space canvas covers the screen: its units are the pixels of
// a reference screen (1080 x 1920 unless set), scaled by the largest factor at which the whole
// reference screen still fits, so a taller phone gains room at the top and bottom edges and a
// wider window at the sides; its Transform is placed so that world positions under it are
// screen pixels from the bottom-left corner. A world-space canvas is a panel in the level,
// sized by its sizeDelta in world units (scale its object down to shrink it), turned each
// frame to face the camera unless told otherwise; it shows but takes no input. Screen-space
// canvases draw over world-space ones, in rising sort order.
class Canvas : public UIRect {
 public:
  static void Describe(Fields<Canvas>& f);

  CanvasMode Mode() const { return mode_; }
  void SetMode(CanvasMode mode);
  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }
  Vec2 ReferenceResolution() const { return referenceResolution_; }
  bool FacesCamera() const { return faceCamera_; }

  // Screen pixels per canvas unit: the reference-screen scale of a screen-space canvas, 1 for
  // a world-space one.
  float ScaleFactor() const { return scale_; }
  // World to screen pixels for everything under the canvas (identity in screen space); valid
  // only while HasProjection().
  const Mat4& Projection() const { return projection_; }
  bool HasProjection() const { return hasProjection_; }

  // Step of the layout: the canvas's own rectangle for this screen and camera.
  void LayoutRoot(Vec2 screen, const UICamera* camera);
  // Distance in front of the camera, for drawing world-space canvases far to near.
  float Depth() const { return depth_; }

  void OnEnabled() override;
  void OnDisabled() override;
  void CheckFields(FieldCheck& check) override;

 protected:
  void Place() override;

 private:
  CanvasMode mode_ = CanvasMode::ScreenSpace;
  int sortOrder_ = 0;
  Vec2 referenceResolution_{1080.0f, 1920.0f};
  bool faceCamera_ = true;
  Vec2 screen_{0.0f};
  float scale_ = 1.0f;
  Mat4 projection_{1.0f};
  bool hasProjection_ = true;
  float depth_ = 0.0f;
};

}  // namespace engine
