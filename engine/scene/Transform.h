#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Object;

// Placement of a scene object: local position, rotation and scale under an optional parent,
// with the world placement derived on demand and cached.
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& GetObject() const { return owner_; }

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  void SetLocal(Vec3 position, Quat rotation, Vec3 scale);

  Vec3 Position() const;
  Quat Rotation() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetPositionAndRotation(Vec3 p, Quat q);

  // Euler angles in degrees (see FromEuler).
  Vec3 EulerAngles() const { return ToEuler(Rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(FromEuler(degrees)); }

  Vec3 Forward() const { return Rotation() * kForward; }
  Vec3 Right() const { return Rotation() * kRight; }
  Vec3 Up() const { return Rotation() * kUp; }

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  Vec3 TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }
  Vec3 InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocal() * Vec4(world, 1.0f)); }
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(Rotation()) * world; }

  Transform* Parent() const { return parent_; }
  // Re-parents under parent (nullptr: a root of its scene). keepWorld keeps the world
  // placement; otherwise the local values are kept and the world placement follows.
  void SetParent(Transform* parent, bool keepWorld);
  const std::vector<Transform*>& Children() const { return children_; }
  std::size_t ChildCount() const { return children_.size(); }
  Transform* Child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  int SiblingIndex() const;
  bool IsDescendantOf(const Transform& other) const;

  // Finds a descendant by a "/"-separated path of names, e.g. "Model/Head".
  Transform* Find(std::string_view path) const;

  // Changes whenever the world placement changes, by code or through a parent; systems that
  // mirror transforms (physics, rendering) compare it with the value they last saw.
  std::uint32_t Version() const { return version_; }

 private:
  friend class Object;
  friend class Scene;
  friend class SceneBuilder;
  friend class Engine;
  void MarkDirty();
  void DetachFromParent();

  Object& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  mutable Mat4 world_{1.0f};
  mutable bool dirty_ = true;
  std::uint32_t version_ = 0;
};

}  // namespace engine
