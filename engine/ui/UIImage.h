#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType : std::uint8_t { Simple, Sliced, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
// Where the fill starts: Left or Right for horizontal fills, Bottom or Top for vertical ones,
// any side for radial fills (the fill turns about the centre from the middle of that side).
enum class FillOrigin : std::uint8_t { Bottom, Right, Top, Left };

constexpr auto EnumNames(ImageType) {
  return std::array{std::pair{"Simple", ImageType::Simple}, std::pair{"Sliced", ImageType::Sliced},
                    std::pair{"Filled", ImageType::Filled}};
}
constexpr auto EnumNames(FillMethod) {
  return std::array{std::pair{"Horizontal", FillMethod::Horizontal}, std::pair{"Vertical", FillMethod::Vertical},
                    std::pair{"Radial360", FillMethod::Radial360}};
}
constexpr auto EnumNames(FillOrigin) {
  return std::array{std::pair{"Bottom", FillOrigin::Bottom}, std::pair{"Right", FillOrigin::Right},
                    std::pair{"Top", FillOrigin::Top}, std::pair{"Left", FillOrigin::Left}};
}

// A sprite (or plain colour, without one) on the element's rectangle, tinted by its colour:
// stretched whole (Simple), with its borders kept (Sliced), or showing only a fill amount of
// it from an origin (Filled), cut straight or swept round the centre.
class UIImage : public Graphic {
 public:
  static void Describe(Fields<UIImage>& f);

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  ImageType Type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  FillOrigin GetFillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  // 0 shows nothing, 1 all of it; values outside are pulled into 0..1.
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

  void Populate(UIDrawList& list, const UIPlacement& placement) override;
  void CheckFields(FieldCheck& check) override;
  // "sprite" (its name, or null), the graphic's "color", and "fill", the fill amount.
  void DumpState(DumpWriter& out) const override;

 private:
  struct Geometry;

  Rect DrawnRect(const Rect& rect) const;
  void AddQuad(const Geometry& g, const Rect& part) const;
  void AddGrid(const Geometry& g, const Rect& part) const;
  void AddSliced(const Geometry& g) const;
  void AddRadial(const Geometry& g) const;

  std::shared_ptr<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  FillOrigin fillOrigin_ = FillOrigin::Bottom;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
