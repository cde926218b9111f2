/*
 * Implements the nodes of the scene tree, where each parent owns its children and each object its
 * components. Positions are stored relative to the parent, as a plain position or, for an object
 * with a rect, as an offset from an anchor; LocalPosition and SetLocalPosition hide the
 * difference, and world values are worked out up the parent chain on each call. Adding a child or
 * component, or activating an object, tells the engine that starts may be pending. EndTree runs
 * the destruction callbacks, separately from the destructor, which frees the memory.
 */
#include "engine/SceneObject.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {
namespace {

constexpr Vec2 kCanvasSize{750, 1334};

// Size of the rect children are laid out in: the parent's rect, or the canvas.
Vec2 ParentRectSize(const SceneObject* parent) {
  if (parent != nullptr && parent->HasRect()) return parent->Rect().size;
  return kCanvasSize;
}

Vec2 ParentPivot(const SceneObject* parent) {
  if (parent != nullptr && parent->HasRect()) return parent->Rect().pivot;
  return {0.5f, 0.5f};
}

}  // namespace

SceneObject::SceneObject(std::string name) : _name(std::move(name)) {}

SceneObject::~SceneObject() {
  // Children go first so that each component can still reach its owner while it is destroyed.
  _children.clear();
  _components.clear();
}

SceneObject* SceneObject::Child(std::string_view name) const {
  for (const auto& child : _children) {
    // Objects awaiting destruction are passed over, so a new object with the same name can be
    // found at once. Among duplicates the first sibling wins.
    if (child->_name == name && !child->_destroyPending) return child.get();
  }
  return nullptr;
}

// Walks one name per '/': "A/B" looks for A among the children, then B among A's. An empty path
// gives this object, and a missing step gives null.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    current = current->Child(step);
    if (current == nullptr) return nullptr;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
  // The topmost object is left out of the path: B under A under the root gives "A/B". An object
  // without a parent gives its own name.
  if (_parent == nullptr || _parent->_parent == nullptr) return _name;
  return _parent->Path() + "/" + _name;
}

bool SceneObject::IsActiveInHierarchy() const {
  for (const SceneObject* o = this; o != nullptr; o = o->_parent) {
    if (!o->_active) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  // Repeating the current state must do nothing, or it would needlessly signal the engine or stop
  // routines.
  if (_active == active) return;
  _active = active;
  if (active) Engine::NoteStartPending();
  // Stops the routines of the whole subtree, although only this object's own flag changes.
  // Activating it again does not restart them here.
  if (!active) StopRoutinesInTree();
}

void SceneObject::StopRoutinesInTree() {
  for (const auto& component : _components) component->StopAllRoutines();
  for (const auto& child : _children) child->StopRoutinesInTree();
}

Vec3 SceneObject::LocalPosition() const {
  if (!_hasRect) return _position;
  const Vec2 parentSize = ParentRectSize(_parent);
  const Vec2 parentPivot = ParentPivot(_parent);
  // Measured from the parent's pivot: in a parent 200 wide with pivot 0.5, anchor 1 and an
  // anchored x of -10 give (1 - 0.5) * 200 - 10 = 90.
  return {(_rect.anchor.x - parentPivot.x) * parentSize.x + _rect.anchoredPosition.x,
          (_rect.anchor.y - parentPivot.y) * parentSize.y + _rect.anchoredPosition.y, _rectZ};
}

void SceneObject::SetLocalPosition(Vec3 position) {
  if (!_hasRect) {
    _position = position;
    return;
  }
  const Vec2 parentSize = ParentRectSize(_parent);
  const Vec2 parentPivot = ParentPivot(_parent);
  // The inverse of LocalPosition: with that parent and anchor, a local x of 90 stores 90 - 100 =
  // -10. Change both together, since SetParent relies on the round trip.
  _rect.anchoredPosition = {position.x - (_rect.anchor.x - parentPivot.x) * parentSize.x,
                            position.y - (_rect.anchor.y - parentPivot.y) * parentSize.y};
  _rectZ = position.z;
}

Vec3 SceneObject::WorldScale() const {
  Vec3 scale = _scale;
  for (const SceneObject* o = _parent; o != nullptr; o = o->_parent) scale = scale.Scaled(o->_scale);
  return scale;
}

Vec3 SceneObject::WorldPosition() const {
  if (_parent == nullptr) return LocalPosition();
  // The local offset is stretched by the parent's scale, not by this object's own: a parent at x
  // 100 with scale 2 puts a child with local x 30 at 160.
  return _parent->WorldPosition() + LocalPosition().Scaled(_parent->WorldScale());
}

void SceneObject::SetWorldPosition(Vec3 position) {
  if (_parent == nullptr) {
    SetLocalPosition(position);
    return;
  }
  const Vec3 parentScale = _parent->WorldScale();
  const Vec3 offset = position - _parent->WorldPosition();
  // Under a parent scaled to 0 on an axis no local value can reach the target, so 0 is used rather
  // than dividing by zero.
  auto divide = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
  SetLocalPosition({divide(offset.x, parentScale.x), divide(offset.y, parentScale.y), divide(offset.z, parentScale.z)});
}

Vec2 SceneObject::CanvasSize() const {
  const Vec3 scale = WorldScale();
  return {_rect.size.x * scale.x, _rect.size.y * scale.y};
}

Vec2 SceneObject::CanvasCenter() const {
  const Vec3 pivotPoint = WorldPosition();
  const Vec2 size = CanvasSize();
  // Moves from the pivot to the middle: with pivot x 0, a scaled width of 100 and the pivot point
  // at x 20, the center is at 70.
  return {pivotPoint.x + (0.5f - _rect.pivot.x) * size.x, pivotPoint.y + (0.5f - _rect.pivot.y) * size.y};
}

void SceneObject::SetParent(SceneObject* parent) {
  if (parent == nullptr) parent = &Engine::Get().Root();
  if (parent == _parent) return;
  // Read while the old parent is still set, because an anchored position depends on the parent's
  // rect. The local position is what is kept, so the world position may change with the new
  // parent.
  const Vec3 local = LocalPosition();
  std::unique_ptr<SceneObject> self = _parent ? _parent->DetachChild(*this) : nullptr;
  // An object without a parent stops here: there is no owning pointer in a child list to hand
  // over.
  if (!self) return;
  parent->AddChild(std::move(self));
  SetLocalPosition(local);
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
  child->_parent = this;
  _children.push_back(std::move(child));
  Engine::NoteStartPending();
  return *_children.back();
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
  auto it = std::find_if(_children.begin(), _children.end(), [&](const auto& c) { return c.get() == &child; });
  if (it == _children.end()) return nullptr;
  // Ownership is moved out before the slot is erased; erasing first would destroy the child. A
  // caller that drops the result destroys it as well.
  std::unique_ptr<SceneObject> detached = std::move(*it);
  _children.erase(it);
  detached->_parent = nullptr;
  return detached;
}

int SceneObject::SiblingIndex() const {
  if (_parent == nullptr) return 0;
  const auto& siblings = _parent->_children;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void SceneObject::SetAsLastSibling() {
  if (_parent == nullptr) return;
  // Saved first because DetachChild clears _parent.
  SceneObject* parent = _parent;
  parent->AddChild(parent->DetachChild(*this));
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  component->_owner = this;
  _components.push_back(std::move(component));
  Engine::NoteStartPending();
  Component& attached = *_components.back();
  // Components added to a live object are created at once, like those of a loaded tree.
  if (_created) attached.OnCreated();
  return attached;
}

// Builds a deep copy with no parent; the caller owns it and adds it to a tree. _created is not
// copied.
std::unique_ptr<SceneObject> SceneObject::CloneTree() const {
  auto copy = std::make_unique<SceneObject>(_name);
  copy->_position = _position;
  copy->_scale = _scale;
  copy->_rotation = _rotation;
  copy->_rect = _rect;
  copy->_rectZ = _rectZ;
  copy->_hasRect = _hasRect;
  copy->_active = _active;
  for (const auto& component : _components) copy->AttachComponent(component->Clone());
  for (const auto& child : _children) {
    // Children awaiting destruction are left out of the copy.
    if (!child->_destroyPending) copy->AddChild(child->CloneTree());
  }
  return copy;
}

void SceneObject::EndTree() {
  // Children end before their parent, so a child's OnDestroyed still finds the parent's components
  // alive.
  for (const auto& child : _children) child->EndTree();
  for (const auto& component : _components) {
    // Skips components whose lifetime has already ended, so OnDestroyed does not run twice when a
    // tree is ended again.
    if (!component->IsAlive()) continue;
    // The callback runs before the routines stop and the lifetime ends, so the component still
    // counts as alive inside it.
    component->OnDestroyed();
    component->StopAllRoutines();
    component->EndLifetime();
  }
  EndLifetime();
}

}  // namespace engine
