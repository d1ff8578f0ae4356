/*
 * Implements the scene graph node: every pose is stored relative to the parent, and world values
 * are worked out on demand by walking up parent_, with nothing cached. World setters convert back
 * to local values and go through the local setters, so changes end in touchPose, which raises the
 * version number that pose mirrors compare. Objects refer to parent and children by plain
 * pointers, while components are owned here and announced to the scene on attach.
 */
#include "engine/scene/game_object.h"

#include "engine/scene/scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
GameObject::~GameObject() = default;

// Needs an owner: owner_ is null until attach sets it.
Engine& Component::engine() const { return owner_->scene().engine(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ != nullptr && owner_->activeInHierarchy();
}

void GameObject::setLayer(int layer) {
  assert(layer >= 0 && layer < 32 && "layers are 0 .. 31");
  layer_ = layer;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o != nullptr; o = o->parent_) {
    if (!o->active_) return false;
  }
  return true;
}

void GameObject::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  touchPose();
}

// Among children with the same name the first in child order wins; setParent appends, so that is
// the one attached earliest.
GameObject* GameObject::child(std::string_view name) const {
  for (GameObject* c : children_) {
    if (c->name_ == name) return c;
  }
  return nullptr;
}

// Takes one name per pass: "a/b" looks up "a" here, then "b" under it. An empty path gives this
// object itself.
GameObject* GameObject::find(std::string_view relativePath) const {
  const GameObject* current = this;
  while (!relativePath.empty()) {
    const size_t slash = relativePath.find('/');
    const std::string_view head = relativePath.substr(0, slash);
    current = current->child(head);
    if (current == nullptr) return nullptr;
    // Must stop here on the last name: npos + 1 wraps to 0, so nothing would be removed and the
    // loop would go on.
    if (slash == std::string_view::npos) break;
    relativePath.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

bool GameObject::isDescendantOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o != nullptr; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

std::string GameObject::path() const {
  if (parent_ == nullptr) return name_;
  return parent_->path() + "/" + name_;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
  // Walks up parent_ end only at null, so a cycle would never let them finish.
  assert(newParent != this && (newParent == nullptr || !newParent->isDescendantOf(*this)) &&
         "re-parenting would make a cycle");
  if (newParent == parent_) return;
  // Read before parent_ changes, since all three are computed through the current parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();

  GameObject* oldParent = parent_;
  if (oldParent != nullptr) {
    auto& siblings = oldParent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (newParent != nullptr) newParent->children_.push_back(this);
  scene_->moveRoot(*this, oldParent, newParent);

  if (keepWorldPose) {
    setPosition(worldPos);
    setRotation(worldRot);
    const Vector3 parentScale = newParent != nullptr ? newParent->lossyScale() : Vector3(1.0f);
    // Divides by the parent's scale per axis, kept away from zero, then restores its sign: world 6
    // under parent -2 gives 6 / 2 * -1 = -3. A zero parent scale counts as positive.
    localScale_ = worldScale / glm::max(glm::abs(parentScale), Vector3(1e-6f)) *
                  glm::sign(parentScale + Vector3(1e-12f));
  }
  // Covers the direct write to localScale_ and the case where only the parent changed.
  touchPose();
}

// Descendants are bumped too, because their world pose and activity depend on this object.
void GameObject::touchPose() {
  ++poseVersion_;
  for (GameObject* c : children_) c->touchPose();
}

void GameObject::setLocalPosition(const Vector3& p) {
  localPosition_ = p;
  touchPose();
}

void GameObject::setLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  touchPose();
}

void GameObject::setLocalScale(const Vector3& s) {
  localScale_ = s;
  touchPose();
}

Vector3 GameObject::localEulerAngles() const { return quatToEuler(localRotation_); }
void GameObject::setLocalEulerAngles(const Vector3& degrees) {
  setLocalRotation(eulerToQuat(degrees));
}

// Scale applies first, then rotation, then translation, and then each ancestor's matrix in turn.
Matrix4 GameObject::localToWorldMatrix() const {
  Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                  glm::scale(Matrix4(1.0f), localScale_);
  return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}

Matrix4 GameObject::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 GameObject::position() const {
  if (parent_ == nullptr) return localPosition_;
  return parent_->transformPoint(localPosition_);
}

Quaternion GameObject::rotation() const {
  if (parent_ == nullptr) return localRotation_;
  return glm::normalize(parent_->rotation() * localRotation_);
}

// A per-axis product that ignores rotation, so it is only approximate when a rotated child sits
// under an unevenly scaled parent.
Vector3 GameObject::lossyScale() const {
  if (parent_ == nullptr) return localScale_;
  return parent_->lossyScale() * localScale_;
}

Vector3 GameObject::eulerAngles() const { return quatToEuler(rotation()); }

void GameObject::setPosition(const Vector3& worldPosition) {
  setLocalPosition(parent_ != nullptr ? parent_->inverseTransformPoint(worldPosition)
                                      : worldPosition);
}

void GameObject::setRotation(const Quaternion& worldRotation) {
  // World rotation is parent * local, so the parent's inverse goes on the left.
  setLocalRotation(parent_ != nullptr ? glm::inverse(parent_->rotation()) * worldRotation
                                      : worldRotation);
}

void GameObject::setEulerAngles(const Vector3& degrees) { setRotation(eulerToQuat(degrees)); }

Vector3 GameObject::forward() const { return rotation() * axis::forward; }
Vector3 GameObject::right() const { return rotation() * axis::right; }
Vector3 GameObject::up() const { return rotation() * axis::up; }

void GameObject::lookAt(const Vector3& target, const Vector3& worldUp) {
  const Vector3 direction = target - position();
  // Too close to the target to give a direction; the rotation stays as it is.
  if (length(direction) < 1e-6f) return;
  setRotation(lookRotation(direction, worldUp));
}

void GameObject::rotate(const Vector3& worldAxis, float degrees) {
  // Multiplying on the left turns about world axes; rotateLocal multiplies on the right to turn
  // about the object's own.
  setRotation(angleAxis(degrees, worldAxis) * rotation());
}

void GameObject::rotateLocal(const Vector3& eulerDegrees) {
  setLocalRotation(localRotation_ * eulerToQuat(eulerDegrees));
}

void GameObject::translate(const Vector3& worldOffset) { setPosition(position() + worldOffset); }

Vector3 GameObject::transformPoint(const Vector3& localPoint) const {
  return Vector3(localToWorldMatrix() * Vector4(localPoint, 1.0f));
}

Vector3 GameObject::inverseTransformPoint(const Vector3& worldPoint) const {
  return Vector3(worldToLocalMatrix() * Vector4(worldPoint, 1.0f));
}

// Uses rotation only, so scale and position leave the vector's length unchanged.
Vector3 GameObject::transformDirection(const Vector3& localDirection) const {
  return rotation() * localDirection;
}

void GameObject::attach(std::unique_ptr<Component> component) {
  // The owner is set before the scene sees the component, and the reference is taken before the
  // move empties the pointer.
  component->owner_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  scene_->registerComponent(ref);
}

}  // namespace engine
