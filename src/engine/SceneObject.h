#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

// Rectangle of an interface element on the reference canvas (canvas units, y up).
struct RectLayout {
  Vec2 anchoredPosition;  // pivot position relative to the anchor point of the parent rect
  Vec2 size{100, 100};
  Vec2 anchor{0.5f, 0.5f};  // point of the parent rect (0 ... 1)
  Vec2 pivot{0.5f, 0.5f};   // point of this rect placed at the anchored position
};

// A node of the scene tree: name, parent, children (owned), active flag, position, scale and
// components (owned).
class SceneObject final : public Lifetime {
 public:
  explicit SceneObject(std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  SceneObject* Parent() const { return _parent; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }
  SceneObject* Child(std::string_view name) const;
  // Resolves "A/B/C" below this object; null when any step is missing.
  SceneObject* Find(std::string_view path) const;
  // The path from the root, "Root/A/B".
  std::string Path() const;

  bool IsActiveSelf() const { return _active; }
  bool IsActiveInHierarchy() const;
  void SetActive(bool active);

  // Positions. For interface elements (HasRect) the local position is the pivot relative to the
  // parent's pivot and is kept in step with the anchored position.
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 position);
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 position);
  Vec3 LocalScale() const { return _scale; }
  void SetLocalScale(Vec3 scale) { _scale = scale; }
  void SetLocalScale(float scale) { _scale = {scale, scale, scale}; }
  Vec3 WorldScale() const;
  float Rotation() const { return _rotation; }  // degrees about z, drawing only
  void SetRotation(float degrees) { _rotation = degrees; }

  bool HasRect() const { return _hasRect; }
  void SetHasRect(bool hasRect) { _hasRect = hasRect; }
  RectLayout& Rect() { return _rect; }
  const RectLayout& Rect() const { return _rect; }
  Vec2 LayoutPosition() const { return _rect.anchoredPosition; }
  void SetLayoutPosition(Vec2 position) { _rect.anchoredPosition = position; }
  // Centre and size of the rect on the canvas (canvas units from the canvas centre, y up).
  Vec2 CanvasCenter() const;
  Vec2 CanvasSize() const;

  // Moves this object under a new parent (null = the scene root), keeping its local position.
  void SetParent(SceneObject* parent);
  SceneObject& AddChild(std::unique_ptr<SceneObject> child);
  std::unique_ptr<SceneObject> DetachChild(SceneObject& child);
  int SiblingIndex() const;
  void SetAsLastSibling();

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    return static_cast<T&>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component& AttachComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components) {
      if (auto* t = ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : _children) {
      if (T* found = child->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    for (const auto& c : _components) {
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    }
    for (const auto& child : _children) child->GetComponentsInChildren(out);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // A deep copy of this object, its children and their components (not yet created).
  std::unique_ptr<SceneObject> CloneTree() const;

  bool IsDestroyPending() const { return _destroyPending; }
  bool SurvivesSceneLoad() const { return _survives; }
  void SetSurvivesSceneLoad(bool survives) { _survives = survives; }

 private:
  friend class Engine;
  void StopRoutinesInTree();
  void EndTree();  // calls OnDestroyed depth first and ends every handle

  std::string _name;
  SceneObject* _parent = nullptr;
  std::vector<std::unique_ptr<SceneObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  Vec3 _position;
  Vec3 _scale = Vec3::One();
  float _rotation = 0;
  RectLayout _rect;
  float _rectZ = 0;
  bool _hasRect = false;
  bool _active = true;
  bool _destroyPending = false;
  bool _survives = false;
  bool _created = false;
};

}  // namespace engine
