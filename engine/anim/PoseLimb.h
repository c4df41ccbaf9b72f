#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator;

enum class LimbKind : std::uint8_t { Arm, Leg, Head };
enum class LimbSide : std::uint8_t { Left, Right };

constexpr auto EnumNames(LimbKind) {
  return std::array{std::pair{"Arm", LimbKind::Arm}, std::pair{"Leg", LimbKind::Leg},
                    std::pair{"Head", LimbKind::Head}};
}
constexpr auto EnumNames(LimbSide) {
  return std::array{std::pair{"Left", LimbSide::Left}, std::pair{"Right", LimbSide::Right}};
}

// Swings one piece of a simple model (an arm, a leg, the head, or what is held in a hand) about
// its joint by the poses the animator on its object or above it shows, as PoseRig moves the
// whole model: legs stride and arms swing against them in a walk, further in a run; a crouch
// creeps with bent knees and arms forward, a crawl reaches ahead, a fall flings the arms out, an
// attack thrusts the striking limb, a guard looking around turns its head. While the animator's
// state carries one of the aim tags, the arms hold a weapon up in front and kick back with each
// shot. Pieces of one limb share its joint; a piece beyond an elbow or a knee names that bend
// too, and folds there. A piece that keeps level (a weapon's grip) moves with the limb but keeps
// its own rotation, so a gun points where the model faces. The model's axes are the parent's:
// +X right, +Y up, +Z forward.
class PoseLimb : public Component {
 public:
  static void Describe(Fields<PoseLimb>& f) {
    f.Field("_layer", &PoseLimb::_layer)
        .Field("_limb", &PoseLimb::_limb)
        .Field("_side", &PoseLimb::_side)
        .Field("_joint", &PoseLimb::_joint)
        .Field("_bend", &PoseLimb::_bend)
        .Field("_strike", &PoseLimb::_strike)
        .Field("_keepLevel", &PoseLimb::_keepLevel)
        .Field("_aimTags", &PoseLimb::_aimTags);
  }

  // How a limb stands in a pose, in degrees: swing forward about the joint (for the head, a nod
  // down), spread out to its side, bend at the elbow (forward) or knee (back), and turn about
  // the vertical.
  struct Angles {
    float swing = 0.0f;
    float spread = 0.0f;
    float bend = 0.0f;
    float turn = 0.0f;
    bool operator==(const Angles&) const = default;
  };
  // A limb in a pose at a phase of its clip; striking limbs lead an attack.
  static Angles PoseAngles(LimbKind limb, LimbSide side, bool strike, std::int32_t poseId, float phase);
  // An arm holding a weapon up, in a pose at a phase of its clip (a shot kicks it up).
  static Angles AimAngles(LimbSide side, std::int32_t poseId, float phase);

  void CheckFields(FieldCheck& check) override;
  void OnCreated() override;
  void OnLateUpdate() override;

 private:
  bool Aiming(std::string_view tag) const;
  void Apply(const Angles& angles);

  int _layer = 0;
  LimbKind _limb = LimbKind::Arm;
  LimbSide _side = LimbSide::Left;
  Vec3 _joint{0.0f};                  // the shoulder, hip or neck, in the parent's space
  std::optional<Vec3> _bend;          // the elbow or knee this piece lies beyond, in the parent's space
  bool _strike = false;               // thrusts in an attack (a knife's arm, a kicking leg)
  bool _keepLevel = false;            // moves with the limb, keeps its own rotation
  std::vector<std::string> _aimTags;  // the animator's state tags in which the arms aim

  Handle<Animator> animator_;
  Vec3 restPosition_{0.0f};
  Quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float aim_ = 0.0f;  // 0 to 1, eased, so a weapon comes up and goes down rather than snapping
  // The placement is written only when it changes, so a limb at rest does not count as moved.
  Angles applied_;
};

}  // namespace engine
