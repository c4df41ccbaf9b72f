/*
 * Builds objects from blueprints and fills their fields through a Reader that resolves paths,
 * layers and templates. Make creates the tree and records the later work on the way: components_
 * for the checks, pending_ for the field values, scopeRoots_ for where each scope's references
 * start. ApplyFields and CheckFields then walk those lists. Pending entries point into the
 * blueprints given to Build, which must stay in place until it returns. The lists are not emptied
 * when Build starts, so a builder serves one call.
 */
#include "engine/scene/SceneBuilder.h"

#include "engine/content/JsonCursor.h"
#include "engine/content/JsonDocument.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/FieldCheck.h"

namespace engine {

namespace {

// Resolves the references of one field. With a root, paths start below it, and an empty path or
// "." means the root itself; with a null root they start at the scene's roots, where an empty path
// names nothing and is a fault.
class Reader final : public FieldReader {
 public:
  Reader(Engine& engine, Scene& scene, Object* root) : engine_(engine), scene_(scene), root_(root) {}

  Object& ResolveObject(const JsonCursor& at) override {
    const std::string& path = at.String();
    if (root_) {
      if (path.empty() || path == ".") return *root_;
      if (Transform* t = root_->GetTransform().Find(path)) return t->GetObject();
      at.Fail("no object \"" + path + "\" in \"" + root_->Name() + "\"");
    }
    if (path.empty()) at.Fail("an empty object path");
    if (Object* o = scene_.Find(path)) return *o;
    at.Fail("no object \"" + path + "\" in the scene");
  }
  int LayerIndex(std::string_view name) override { return engine_.LayerIndex(name); }
  const Template& ResolveTemplate(const JsonCursor& name) override {
    try {
      return engine_.GetTemplate(name.String());
    } catch (const LoadError& e) {
      // Raised again at the cursor, so the message also names the field that asked for the
      // template.
      name.Fail(e.what());
    }
  }
  Assets& GetAssets() override { return engine_.GetAssets(); }
  const ComponentRegistry& Registry() override { return engine_.Registry(); }

 private:
  Engine& engine_;
  Scene& scene_;
  Object* root_;
};

}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, Scene& scene) : engine_(engine), scene_(scene) {}

std::vector<Object*> SceneBuilder::Build(const std::vector<ObjectBlueprint>& roots, Transform* parent, int scopes,
                                         bool sceneScope, bool templateAlone) {
  sceneScope_ = sceneScope;
  templateAlone_ = templateAlone;
  // At least one slot, so that scope 0 can be stored below even when scopes is 0. A null slot
  // means the scope has no root yet.
  scopeRoots_.assign(static_cast<std::size_t>(std::max(scopes, 1)), nullptr);
  try {
    for (const auto& spec : roots) {
      Object& o = Make(spec, parent);
      roots_.push_back(&o);
    }
    // Has to come before ApplyFields, which looks up scope 0 here when the build is not a scene's
    // own.
    if (!sceneScope_ && !roots_.empty()) scopeRoots_[0] = roots_.front();
    ApplyFields();
    CheckFields();
  } catch (...) {
    Discard();
    throw;
  }
  return roots_;
}

Object& SceneBuilder::Make(const ObjectBlueprint& spec, Transform* parent) {
  Object& o = scene_.CreateObject(spec.name, parent);
  // Flags and components are set directly, not through SetActive and Attach, which would call the
  // engine and could bring a component alive before its fields are read.
  o.activeSelf_ = spec.active;
  o.SetLayer(spec.layer);
  o.tag_ = spec.tag;
  o.GetTransform().SetLocal(spec.position, FromEuler(spec.rotation), spec.scale);
  // The root of a template instance with scope 2 fills slot 2, and field values of scope 2 then
  // resolve from it. The default scope of -1 marks an object that is no instance root.
  if (spec.scope >= 0 && static_cast<std::size_t>(spec.scope) < scopeRoots_.size()) scopeRoots_[static_cast<std::size_t>(spec.scope)] = &o;
  for (const auto& cs : spec.components) {
    auto c = cs.type->make();
    c->object_ = &o;
    c->type_ = cs.type;
    c->enabledSelf_ = cs.enabled;
    c->updates_ = cs.type->updates;
    Component* raw = c.get();
    o.components_.push_back(std::move(c));
    components_.push_back({raw, cs.file});
    for (const auto& f : cs.fields) pending_.push_back({raw, &f});
  }
  // Children follow their parent's components, so fields are applied and checked parent first, in
  // blueprint order.
  for (const auto& child : spec.children) Make(child, &o.GetTransform());
  return o;
}

void SceneBuilder::ApplyFields() {
  for (const auto& p : pending_) {
    const FieldValue& v = *p.value;
    const ComponentType& type = *p.component->Type();
    const JsonCursor in(*v.doc, *v.value, p.component->GetObject().Path(), type.name + "." + v.name);
    Object* root = nullptr;
    // Only scope 0 of a scene build leaves root null and searches the whole scene; every other
    // scope needs a recorded root.
    if (v.scope != 0 || !sceneScope_) {
      if (v.scope < 0 || static_cast<std::size_t>(v.scope) >= scopeRoots_.size() || !scopeRoots_[static_cast<std::size_t>(v.scope)])
        in.Fail("the reference has no root to resolve from");
      root = scopeRoots_[static_cast<std::size_t>(v.scope)];
    }
    Reader reader(engine_, scene_, root);
    // Relies on the blueprint being checked: the name has to be a field of this type, as the
    // result of FindField is used directly.
    type.FindField(v.name)->read(*p.component, in, reader);
  }
}

// Runs after all fields are applied, so a check sees the component's final values. The first fault
// found ends the build.
void SceneBuilder::CheckFields() {
  for (const auto& b : components_) {
    FieldCheck check(sceneScope_, templateAlone_);
    b.component->CheckFields(check);
    if (check.Faults().empty()) continue;
    const FieldCheck::Fault& fault = check.Faults().front();
    throw LoadError(JsonCursor::Message(FileThatSet(b, fault.field), b.component->GetObject().Path(),
                                        b.component->Type()->name + "." + fault.field, fault.message));
  }
}

// A level that overrides a field of a template's copy gave the value at fault: its file is the
// one to mend. A fault in a field no file set names the file that declares the component.
const std::string& SceneBuilder::FileThatSet(const Built& built, const std::string& field) const {
  for (const Pending& p : pending_)
    if (p.component == built.component && p.value->name == field) return p.value->doc->File();
  return built.file;
}

void SceneBuilder::Discard() {
  // Nothing here has come alive, so the objects can simply go.
  for (Object* root : roots_) {
    // The subtree is listed before anything is released, since releasing an object can destroy it
    // together with its list of children.
    std::vector<Object*> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i)
      for (Transform* c : tree[i]->GetTransform().Children()) tree.push_back(&c->GetObject());
    root->GetTransform().DetachFromParent();
    for (Object* o : tree) scene_.Release(*o);
  }
  roots_.clear();
}

}  // namespace engine
