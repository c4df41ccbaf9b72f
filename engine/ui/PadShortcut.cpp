/*
 * Ties a pad button to a UI button by handing itself to the UI system while enabled, and keeps a
 * prompt object in step with whether a pad is plugged in.
 */
#include "engine/ui/PadShortcut.h"

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"

namespace engine {

void PadShortcut::Describe(Fields<PadShortcut>& f) {
  f.Field("_padButton", &PadShortcut::padButton_);
  f.Field("_button", &PadShortcut::button_);
  f.Field("_prompt", &PadShortcut::prompt_);
}

void PadShortcut::Configure(PadButton padButton, Object& prompt) {
  padButton_ = padButton;
  prompt_ = HandleTo(&prompt);
}

void PadShortcut::OnCreated() {
  // A button already set in the fields wins over the one beside it.
  if (!button_) button_ = HandleTo(GetComponent<Button>());
}

void PadShortcut::OnEnabled() {
  if (UISystem* ui = GetEngine().GetSystem<UISystem>()) ui->AddPadShortcut(*this);
  // Pads come and go while the game is paused too.
  WhileEnabled(GetEngine().EveryFrame().Subscribe([this] { ShowPrompt(); }));
  ShowPrompt();
}

void PadShortcut::OnDisabled() {
  if (UISystem* ui = GetEngine().GetSystem<UISystem>()) ui->RemovePadShortcut(*this);
}

void PadShortcut::ShowPrompt() {
  Object* prompt = prompt_.Get();
  const bool show = GetEngine().GetInput().PadConnected();
  // This runs each frame, so SetActive is called just when the state differs.
  if (prompt && prompt->ActiveSelf() != show) prompt->SetActive(show);
}

}  // namespace engine
