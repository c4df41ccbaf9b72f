#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactListener.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "game/player/HeroTouches.h"

namespace game {

class ColorChangeWall;

// The hero's camouflage: hugging a colour wall, crawling through a colour zone or standing in a
// hiding spot hides the hero from guards and cameras, and the hero's colours blend toward its
// cover. Owns the hidden flag and raises the hugging, crawling and hiding events.
class PlayerDisguise : public engine::Component, public engine::ContactListener {
 public:
  static void Describe(engine::Fields<PlayerDisguise>& f) {
    f.Field("_renderers", &PlayerDisguise::_renderers)
        .Field("_colorChangeSpeed", &PlayerDisguise::_colorChangeSpeed)
        .Field("_colorResetSpeed", &PlayerDisguise::_colorResetSpeed)
        .Field("_mainMeshRenderer", &PlayerDisguise::_mainMeshRenderer);
  }

  // The contact normal, pointing away from the wall.
  engine::Event<engine::Vec3> OnHuggingWall;
  engine::Event<> OnStopHuggingWall;
  engine::Event<> OnCrawling;
  engine::Event<> OnStopCrawling;
  engine::Event<> OnHiding;
  engine::Event<> OnStopHiding;

  bool IsHiding() const { return _isHiding; }
  // The colour of the first material of the main mesh.
  engine::Color GetMainColor() const;

  void HideMesh();
  void ShowMesh();

  void CheckFields(engine::FieldCheck& check) override;
  void OnEnabled() override;
  void OnStart() override;

  // Solid colliders are walls; triggers are zones. Either counts when its object or one of its
  // parents carries a ColorChangeWall.
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  // One material of one of the hero's renderers; the renderer owns the material, so it is
  // reached through the renderer, which may be gone.
  struct MaterialSlot {
    engine::Handle<engine::MeshRenderer> renderer;
    int index = 0;
    engine::Material* Get() const;
  };

  void Setup();

  void HugWall(ColorChangeWall& wall, engine::Vec3 normal);
  void StopHuggingWall();
  void StartCrawling(ColorChangeWall& zone);
  void StopCrawling();

  engine::Routine ChangeColor(engine::Color target);
  engine::Routine ResetColors();

  template <class... A>
  void Raise(engine::Event<A...>& event, const char* name, A... args);

  std::vector<MaterialSlot> _allMaterials;
  std::vector<engine::Color> _startColors;
  std::vector<engine::Handle<engine::MeshRenderer>> _renderers;
  float _colorChangeSpeed = 1.0f;
  float _colorResetSpeed = 1.0f;
  engine::Handle<ColorChangeWall> _colorChangeWall;
  bool _isHiding = false;
  engine::Handle<engine::MeshRenderer> _mainMeshRenderer;
  HeroTouches _touches;
};

}  // namespace game
