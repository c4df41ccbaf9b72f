#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/Sprite.h"
#include "engine/ui/UITexture.h"

namespace engine {

// Every icon the game shows, drawn from our own vector recipes into one RGBA atlas when the
// library is made: Coin, SoundOn, SoundOff, Settings, Restart, Heart, GuardCounter,
// PrisonerCounter, Knife, Pistol, Rifle, Lock, QuestionMark, ExclamationMark, PointerArrow,
// TutorialHand, JoystickBase, JoystickKnob, Pip, Video, Close, and the plain WhiteSquare,
// WhiteCircle and RoundedPanel (sliced, with its corners kept). Icons are white where the game
// tints them and coloured where their colour is their meaning (the coin).
class SpriteLibrary : public std::enable_shared_from_this<SpriteLibrary> {
 public:
  SpriteLibrary();
  SpriteLibrary(const SpriteLibrary&) = delete;
  SpriteLibrary& operator=(const SpriteLibrary&) = delete;

  // The sprite of that name, keeping the library alive; nullptr for unknown names. The library
  // must be owned by a shared_ptr.
  std::shared_ptr<Sprite> Find(std::string_view name);
  std::vector<std::string_view> Names() const;
  const UITexture& Atlas() const { return atlas_; }

 private:
  UITexture atlas_;
  std::vector<Sprite> sprites_;
};

}  // namespace engine
