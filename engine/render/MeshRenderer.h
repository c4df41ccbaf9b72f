#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderSystem;

// Draws the mesh of the MeshFilter on its object, submesh i with material i; materials beyond
// the mesh's submeshes draw nothing. Drawn while the component is enabled.
//
// Each renderer owns its materials: GetMaterial hands out this renderer's own copy of a
// designer-set material, made on first use, so recolouring one renderer changes no other.
// Renderers whose materials were never touched keep drawing the shared ones.
class MeshRenderer : public Component {
 public:
  static void Describe(Fields<MeshRenderer>& f) { f.Field("_materials", &MeshRenderer::_materials); }

  int MaterialCount() const { return static_cast<int>(_materials.size()); }
  // This renderer's own copy of material index; nullptr when there is no such material. The
  // copies stay where they are until SetMaterials changes the count.
  Material* GetMaterial(int index = 0);
  // All own copies, in order, made now where missing.
  std::vector<Material>& Materials();
  // The material as the designer set it (or as last given), shared with other renderers.
  std::shared_ptr<Material> SharedMaterial(int index = 0) const;
  // Puts a new material at index (an existing one); this renderer draws its own copy of it.
  void SetMaterial(int index, const std::shared_ptr<Material>& material);
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

  // What to draw: the material for submesh index, own copy or shared; nullptr when none.
  const Material* MaterialForDrawing(int index) const;
  Mesh* GetMesh() const;

  void CheckFields(FieldCheck& check) override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class RenderSystem;

  void MakeOwnCopies();

  std::vector<std::shared_ptr<Material>> _materials;
  std::vector<Material> own_;
  mutable Handle<MeshFilter> filter_;
  RenderSystem* system_ = nullptr;
  int slot_ = -1;
};

}  // namespace engine
