#include "game/player/PlayerDisguise.h"

#include "engine/render/BlobShadow.h"
#include "engine/scene/Engine.h"
#include "game/flow/GameManager.h"
#include "game/player/ColorChangeWall.h"

namespace game {

namespace {

// The marker on the collider's object or one of its parents. A wall switched off while the hero
// touches it still ends the hug, so inactive objects count.
ColorChangeWall* ColorChangeWallOf(engine::Collider& collider) {
  return collider.GetComponentInParent<ColorChangeWall>(true);
}

// A zone is a trigger with the marker; the hero's own trigger volume also meets solid walls,
// which are no zones.
ColorChangeWall* ZoneOf(engine::Collider& collider) {
  return collider.IsTrigger() ? ColorChangeWallOf(collider) : nullptr;
}

// Pointing away from the wall, so the hero's back is to it.
engine::Vec3 FirstNormal(const engine::Collision& collision) {
  return collision.contacts.empty() ? engine::Vec3{0.0f} : collision.contacts.front().normal;
}

}  // namespace

engine::Material* PlayerDisguise::MaterialSlot::Get() const {
  engine::MeshRenderer* owner = renderer.Get();
  return owner ? owner->GetMaterial(index) : nullptr;
}

engine::Color PlayerDisguise::GetMainColor() const {
  engine::MeshRenderer* renderer = _mainMeshRenderer.Get();
  const engine::Material* material = renderer ? renderer->GetMaterial(0) : nullptr;
  return material ? material->GetColor() : engine::Color::White();
}

void PlayerDisguise::HideMesh() {
  _isHiding = true;
  Raise(OnHiding, "OnHiding");
  for (const auto& renderer : _renderers)
    if (renderer) renderer->SetEnabled(false);
  // A shadow with no one above it would give the hidden hero away, and looks wrong as the car
  // drives off with the hero in it.
  if (auto* shadow = GetObject().GetComponent<engine::BlobShadow>()) shadow->SetEnabled(false);
}

void PlayerDisguise::ShowMesh() {
  _isHiding = false;
  Raise(OnStopHiding, "OnStopHiding");
  for (const auto& renderer : _renderers)
    if (renderer) renderer->SetEnabled(true);
  if (auto* shadow = GetObject().GetComponent<engine::BlobShadow>()) shadow->SetEnabled(true);
}

void PlayerDisguise::CheckFields(engine::FieldCheck& check) {
  if (!_mainMeshRenderer) check.Fail("_mainMeshRenderer", "names no mesh renderer to give the hero's main colour");
}

void PlayerDisguise::OnEnabled() { WhileEnabled(GameManager::OnLevelCompleted.Subscribe(this, &PlayerDisguise::HideMesh)); }

void PlayerDisguise::OnStart() { Setup(); }

void PlayerDisguise::OnCollisionEnter(const engine::Collision& collision) {
  if (ColorChangeWall* wall = ColorChangeWallOf(collision.collider)) HugWall(*wall, FirstNormal(collision));
}

void PlayerDisguise::OnCollisionStay(const engine::Collision& collision) {
  if (_colorChangeWall) return;
  if (ColorChangeWall* wall = ColorChangeWallOf(collision.collider)) HugWall(*wall, FirstNormal(collision));
}

void PlayerDisguise::OnCollisionExit(const engine::Collision& collision) {
  if (ColorChangeWallOf(collision.collider)) StopHuggingWall();
}

void PlayerDisguise::OnTriggerEnter(engine::Collider& other) {
  if (!_touches.Enter(other)) return;
  if (ColorChangeWall* zone = ZoneOf(other)) StartCrawling(*zone);
}

void PlayerDisguise::OnTriggerStay(engine::Collider& other) {
  if (_colorChangeWall) return;
  if (ColorChangeWall* zone = ZoneOf(other)) StartCrawling(*zone);
}

void PlayerDisguise::OnTriggerExit(engine::Collider& other) {
  if (!_touches.Exit(other)) return;
  if (ZoneOf(other)) StopCrawling();
}

void PlayerDisguise::Setup() {
  for (const auto& renderer : _renderers) {
    if (!renderer) continue;
    for (int i = 0; i < renderer->MaterialCount(); ++i) _allMaterials.push_back({renderer, i});
  }
  for (const MaterialSlot& slot : _allMaterials) _startColors.push_back(slot.Get()->GetColor());
}

void PlayerDisguise::HugWall(ColorChangeWall& wall, engine::Vec3 normal) {
  _isHiding = true;
  Raise(OnHuggingWall, "OnHuggingWall", normal);
  Raise(OnHiding, "OnHiding");
  _colorChangeWall = engine::HandleTo(&wall);
  StopAllRoutines();
  StartRoutine(ChangeColor(wall.GetColor()));
}

void PlayerDisguise::StopHuggingWall() {
  _colorChangeWall = {};
  _isHiding = false;
  Raise(OnStopHuggingWall, "OnStopHuggingWall");
  Raise(OnStopHiding, "OnStopHiding");
  StopAllRoutines();
  StartRoutine(ResetColors());
}

void PlayerDisguise::StartCrawling(ColorChangeWall& zone) {
  _colorChangeWall = engine::HandleTo(&zone);
  _isHiding = true;
  Raise(OnCrawling, "OnCrawling");
  Raise(OnHiding, "OnHiding");
  StopAllRoutines();
  StartRoutine(ChangeColor(zone.GetColor()));
}

void PlayerDisguise::StopCrawling() {
  _colorChangeWall = {};
  _isHiding = false;
  Raise(OnStopCrawling, "OnStopCrawling");
  Raise(OnStopHiding, "OnStopHiding");
  StopAllRoutines();
  StartRoutine(ResetColors());
}

// Each step moves every colour a growing fraction of the way that remains, so the hero ends
// near the target rather than on it; the first step, at 0, changes nothing.
engine::Routine PlayerDisguise::ChangeColor(engine::Color target) {
  float i = 0.0f;
  for (;;) {
    for (const MaterialSlot& slot : _allMaterials)
      if (engine::Material* material = slot.Get()) material->SetColor(engine::Lerp(material->GetColor(), target, i));
    co_await engine::NextFrame{};
    i += GetEngine().GetTime().DeltaTime() * _colorChangeSpeed;
    if (!(i < 1.0f)) co_return;
  }
}

engine::Routine PlayerDisguise::ResetColors() {
  float i = 0.0f;
  for (;;) {
    for (std::size_t k = 0; k < _allMaterials.size(); ++k)
      if (engine::Material* material = _allMaterials[k].Get())
        material->SetColor(engine::Lerp(material->GetColor(), _startColors[k], i));
    co_await engine::NextFrame{};
    i += GetEngine().GetTime().DeltaTime() * _colorResetSpeed;
    if (!(i < 1.0f)) co_return;
  }
}

template <class... A>
void PlayerDisguise::Raise(engine::Event<A...>& event, const char* name, A... args) {
  engine::Trace& trace = GetEngine().GetTrace();
  if (trace.On()) trace.Write("disguise", {{"object", GetObject().Name()}, {"what", name}});
  event.Raise(args...);
}

}  // namespace game
