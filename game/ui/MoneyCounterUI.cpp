/*
 * Readies a pop-up for reuse in SetupAmount and switches it off in EndAnim. SetupAmount does not
 * switch the object on, so it must be made active elsewhere.
 */
#include "game/ui/MoneyCounterUI.h"

#include "engine/anim/Animator.h"

namespace game {

void MoneyCounterUI::SetupAmount(int amount) {
  GetTransform().SetLocalScale(engine::Vec3{1.0f});
  if (engine::Text* text = _moneyText.Get()) text->SetFormat("+{0}", amount);
  if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->Restart();
}

void MoneyCounterUI::EndAnim() { GetObject().SetActive(false); }

void MoneyCounterUI::CheckFields(engine::FieldCheck& check) {
  if (!_moneyText) check.Fail("_moneyText", "names no Text for the amount");
}

}  // namespace game
