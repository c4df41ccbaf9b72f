/*
 * Stores each object's placement relative to its parent and derives the world matrix only when
 * asked. Every setter ends in MarkDirty, which flags the whole subtree and raises the versions;
 * LocalToWorld later rebuilds flagged matrices, asking the parent first. World setters convert
 * into the parent's space and store a local value, so the local fields stay the only source.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Object.h"

namespace engine {

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::SetLocal(Vec3 position, Quat rotation, Vec3 scale) {
  localPosition_ = position;
  localRotation_ = glm::normalize(rotation);
  localScale_ = scale;
  MarkDirty();
}

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

// Multiplies the local rotations up the parent chain, each parent on the left. It reads no matrix,
// so scale never enters the result.
Quat Transform::Rotation() const {
  Quat q = localRotation_;
  for (const Transform* p = parent_; p != nullptr; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

void Transform::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkDirty();
}

void Transform::SetRotation(Quat q) {
  // World is parent times local, so the parent is divided out on the left: under a parent turned
  // 90 degrees about an axis, a world turn of 120 about it is stored as 30.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
  MarkDirty();
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

const Mat4& Transform::LocalToWorld() const {
  if (dirty_) {
    Mat4 local = glm::translate(Mat4{1.0f}, localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4{1.0f}, localScale_);
    world_ = parent_ ? parent_->LocalToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // A cycle would make the walks up the parent chain endless.
  if (parent != nullptr && (parent == this || parent->IsDescendantOf(*this))) return;
  // Both must be read before detaching, while the old parent still counts.
  const Vec3 worldPos = Position();
  const Quat worldRot = Rotation();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  owner_.ParentChanged();
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  } else {
    MarkDirty();
  }
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

int Transform::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

bool Transform::IsDescendantOf(const Transform& other) const {
  for (const Transform* p = parent_; p != nullptr; p = p->parent_)
    if (p == &other) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    // After the last name the path becomes empty, which ends the loop.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const Transform* c : current->children_)
      if (c->owner_.Name() == name) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

// Visits children even if already dirty, so their versions rise on each change.
void Transform::MarkDirty() {
  dirty_ = true;
  ++version_;
  for (Transform* c : children_) c->MarkDirty();
}

}  // namespace engine
