#pragma once
// A node of the scene graph: a name, an active flag, a tag, a layer, a parent, a local
// pose and the components attached to it.

#include "engine/core/math.h"
#include "engine/scene/component.h"

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  [[nodiscard]] const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool compareTag(std::string_view tag) const { return tag_ == tag; }
  // 0 .. 31; physics masks and casts select objects by it.
  [[nodiscard]] int layer() const { return layer_; }
  void setLayer(int layer);

  // The object's own flag, and whether it and every ancestor are active.
  [[nodiscard]] bool activeSelf() const { return active_; }
  [[nodiscard]] bool activeInHierarchy() const;
  void setActive(bool active);

  [[nodiscard]] Scene& scene() const { return *scene_; }

  // --- Hierarchy -------------------------------------------------------------------
  [[nodiscard]] GameObject* parent() const { return parent_; }
  [[nodiscard]] const std::vector<GameObject*>& children() const { return children_; }
  // A direct child by name, or nullptr.
  [[nodiscard]] GameObject* child(std::string_view name) const;
  // A descendant by a relative path of names separated by '/', or nullptr.
  [[nodiscard]] GameObject* find(std::string_view relativePath) const;
  // Moves this object under newParent (nullptr: to the scene root). With keepWorldPose the
  // world position, rotation and (approximately) scale stay as they were; otherwise the
  // local values are kept and the world pose follows the new parent.
  void setParent(GameObject* newParent, bool keepWorldPose = true);
  [[nodiscard]] bool isDescendantOf(const GameObject& ancestor) const;
  // "ballsParent/3" style path from the scene root.
  [[nodiscard]] std::string path() const;

  // --- Local pose --------------------------------------------------------------------
  [[nodiscard]] const Vector3& localPosition() const { return localPosition_; }
  [[nodiscard]] const Quaternion& localRotation() const { return localRotation_; }
  [[nodiscard]] const Vector3& localScale() const { return localScale_; }
  void setLocalPosition(const Vector3& p);
  void setLocalRotation(const Quaternion& q);
  void setLocalScale(const Vector3& s);
  [[nodiscard]] Vector3 localEulerAngles() const;
  void setLocalEulerAngles(const Vector3& degrees);

  // --- World pose --------------------------------------------------------------------
  [[nodiscard]] Matrix4 localToWorldMatrix() const;
  [[nodiscard]] Matrix4 worldToLocalMatrix() const;
  [[nodiscard]] Vector3 position() const;
  [[nodiscard]] Quaternion rotation() const;
  [[nodiscard]] Vector3 lossyScale() const;
  [[nodiscard]] Vector3 eulerAngles() const;
  void setPosition(const Vector3& worldPosition);
  void setRotation(const Quaternion& worldRotation);
  void setEulerAngles(const Vector3& degrees);
  // Unit axes of the world rotation.
  [[nodiscard]] Vector3 forward() const;
  [[nodiscard]] Vector3 right() const;
  [[nodiscard]] Vector3 up() const;
  // Turns the object so that its forward axis points at target.
  void lookAt(const Vector3& target, const Vector3& worldUp = axis::up);
  // Rotates by degrees about a world-space axis through the object's own position.
  void rotate(const Vector3& worldAxis, float degrees);
  // Rotates by Euler degrees in local space (applied after the current rotation).
  void rotateLocal(const Vector3& eulerDegrees);
  void translate(const Vector3& worldOffset);
  [[nodiscard]] Vector3 transformPoint(const Vector3& localPoint) const;
  [[nodiscard]] Vector3 inverseTransformPoint(const Vector3& worldPoint) const;
  [[nodiscard]] Vector3 transformDirection(const Vector3& localDirection) const;

  // Increases whenever this object's local pose, parent or activity changes. Systems that
  // mirror the pose elsewhere (physics bodies) compare it to decide whether to re-sync.
  [[nodiscard]] std::uint32_t poseVersion() const { return poseVersion_; }

  // --- Components --------------------------------------------------------------------
  // Constructs a T owned by this object and returns it; valid for the object's life.
  template <typename T, typename... Args>
  T& addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
  }
  // The first component of type T (or derived from it), or nullptr.
  template <typename T>
  [[nodiscard]] T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
  }
  // The first T on this object or any descendant, depth first.
  template <typename T>
  [[nodiscard]] T* getComponentInChildren(bool includeInactive = true) const {
    if (auto* here = getComponent<T>()) return here;
    for (GameObject* c : children_) {
      if (!includeInactive && !c->activeSelf()) continue;
      if (auto* found = c->getComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const {
    return components_;
  }

 private:
  friend class Scene;
  GameObject(Scene& scene, std::string name);
  void attach(std::unique_ptr<Component> component);
  void touchPose();

  Scene* scene_;
  std::size_t creationIndex_ = 0;  // in the scene's objects()
  bool carriesDrawn_ = false;      // listed in the scene's drawnObjects()
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};
  std::uint32_t poseVersion_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
