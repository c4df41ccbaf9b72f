#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Opacity and input for a whole branch of the UI: alpha multiplies the alpha of every graphic
// in it; interactable off makes its controls unusable (they still catch touches); blocksRaycasts
// off lets touches through its graphics to whatever lies under them. A group at alpha 0 is
// hidden: it catches no touches either, so a tap on a hidden panel's button does nothing.
// Groups nest: the alphas multiply and the flags must hold in every group, unless a group
// ignores the groups above it.
class CanvasGroup : public Component {
 public:
  static void Describe(Fields<CanvasGroup>& f);

  float Alpha() const { return alpha_; }
  // Pulled into 0..1.
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

  void CheckFields(FieldCheck& check) override;
  // "alpha" and "interactable", the group's own values.
  void DumpState(DumpWriter& out) const override;

  // Below this alpha a group counts as hidden.
  static constexpr float kHiddenAlpha = 0.001f;

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
