#pragma once
// A harness with the UI installed and helpers to touch the screen, for the UI tests. The
// window is 540 x 960, so a screen-space canvas is the 1080 x 1920 reference at half scale.

#include <string_view>

#include "engine/app/Harness.h"
#include "engine/ui/InstallUi.h"

namespace uitest {

inline engine::EngineOptions Options() {
  engine::EngineOptions o;
  o.contentDir = SNEAK_TEST_FIXTURES "/content";
  return o;
}

class UiHarness : public engine::Harness {
 public:
  explicit UiHarness(std::string_view scene) : engine::Harness(Options(), [](engine::Engine& e) { engine::InstallUi(e); }) {
    LoadSceneText(scene);
    Step();
  }

  // Touches in window pixels from the top-left corner, each followed by a frame.
  void Down(engine::Vec2 p, int id = 0) {
    GetInput().TouchDown(id, p);
    Step();
  }
  void Move(engine::Vec2 p, int id = 0) {
    GetInput().TouchMove(id, p);
    Step();
  }
  void Up(engine::Vec2 p, int id = 0) {
    GetInput().TouchUp(id, p);
    Step();
  }
  void Tap(engine::Vec2 p) {
    Down(p);
    Up(p);
  }
};

}  // namespace uitest
