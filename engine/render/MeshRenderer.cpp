/*
 * Holds the materials a renderer draws with, in two lists: the shared ones in _materials and this
 * renderer's own copies in own_. The second list is either empty or parallel to the first, and
 * drawing prefers it when it is filled. Asking for an editable material fills it for all indices
 * at once. Enabling registers the component with the render system, and disabling takes it out
 * again.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"

namespace engine {

Material* MeshRenderer::GetMaterial(int index) {
  if (index < 0 || index >= MaterialCount()) return nullptr;
  MakeOwnCopies();
  return &own_[static_cast<std::size_t>(index)];
}

std::vector<Material>& MeshRenderer::Materials() {
  MakeOwnCopies();
  return own_;
}

std::shared_ptr<Material> MeshRenderer::SharedMaterial(int index) const {
  if (index < 0 || index >= MaterialCount()) return nullptr;
  return _materials[static_cast<std::size_t>(index)];
}

void MeshRenderer::SetMaterial(int index, const std::shared_ptr<Material>& material) {
  if (index < 0 || index >= MaterialCount() || !material) return;
  _materials[static_cast<std::size_t>(index)] = material;
  // Assigns into the existing copy, so a pointer from GetMaterial stays valid and sees the new
  // values. With no copies yet, the shared pointer is enough, as later copies are made from it.
  if (!own_.empty()) own_[static_cast<std::size_t>(index)] = *material;
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  // Dropping nulls moves later entries down: {A, null, B} leaves B at index 1.
  std::erase(materials, nullptr);
  _materials = std::move(materials);
  // Ends the life of every own copy, so pointers from GetMaterial must be fetched again.
  own_.clear();
}

const Material* MeshRenderer::MaterialForDrawing(int index) const {
  if (index < 0 || index >= MaterialCount()) return nullptr;
  if (!own_.empty()) return &own_[static_cast<std::size_t>(index)];
  return _materials[static_cast<std::size_t>(index)].get();
}

Mesh* MeshRenderer::GetMesh() const {
  // A filter added after the renderer was enabled, or replaced, is found here.
  if (!filter_) filter_ = HandleTo(GetComponent<MeshFilter>());
  const MeshFilter* filter = filter_.Get();
  return filter != nullptr ? filter->GetMesh() : nullptr;
}

void MeshRenderer::CheckFields(FieldCheck& check) {
  if (_materials.empty()) check.Fail("_materials", "a mesh renderer needs at least one material");
  for (std::size_t i = 0; i < _materials.size(); ++i) {
    if (!_materials[i]) check.Fail("_materials", "entry " + std::to_string(i) + " names no material");
  }
  // Done after the loop so that the reported entry numbers match the designer's list.
  // MakeOwnCopies dereferences every entry, so no null may remain.
  std::erase(_materials, nullptr);
}

void MeshRenderer::OnEnabled() {
  filter_ = HandleTo(GetComponent<MeshFilter>());
  system_ = GetEngine().GetSystem<RenderSystem>();
  if (system_ != nullptr) system_->Add(*this);
}

void MeshRenderer::OnDisabled() {
  if (system_ != nullptr) system_->Remove(*this);
  system_ = nullptr;
}

void MeshRenderer::MakeOwnCopies() {
  if (own_.size() == _materials.size()) return;
  own_.clear();
  own_.reserve(_materials.size());
  for (const auto& m : _materials) own_.push_back(*m);
}

}  // namespace engine
