/*
 * Builds a scene's object tree and keeps the lists derived from it. Each new object goes into the
 * owning list, then under its parent or among the roots, where path look-ups begin. Attached
 * components pass through registerComponent, which updates the behaviour and drawn lists before
 * telling the observers.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {

Scene::Scene(Engine* engine) : engine_(engine) {}
Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, GameObject* parent) {
  assert((parent == nullptr || &parent->scene() == this) && "parent belongs to another scene");
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  GameObject& object = *objects_.back();
  // Equals the object's position in objects_, which registerComponent relies on to sort
  // drawnObjects_.
  object.creationIndex_ = objects_.size() - 1;
  if (parent != nullptr) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
  } else {
    roots_.push_back(&object);
  }
  return object;
}

GameObject* Scene::find(std::string_view path) const {
  const size_t slash = path.find('/');
  // Without a slash, npos makes this the whole path; "Canvas/InGame" gives "Canvas" and leaves
  // "InGame" for the root's own find.
  const std::string_view head = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (root->name() != head) continue;
    if (slash == std::string_view::npos) return root;
    // Roots may share a name, so a miss below one goes on to the next.
    if (GameObject* found = root->find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject& Scene::get(std::string_view path) const {
  GameObject* found = find(path);
  if (found == nullptr) {
    std::fprintf(stderr, "scene: no object at path \"%.*s\"\n", int(path.size()), path.data());
    std::abort();
  }
  return *found;
}

void Scene::startPending() {
  // Index loop: a start() may attach new behaviours.
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Component* b = behaviours_[i];
    if (!b->started_ && b->isActiveAndEnabled()) {
      // Set before the call, so a nested startPending() cannot start it twice.
      b->started_ = true;
      b->start();
    }
  }
}

void Scene::moveBehaviourToFront(Component& behaviour) {
  auto it = std::find(behaviours_.begin(), behaviours_.end(), &behaviour);
  assert(it != behaviours_.end() && "not a behaviour of this scene");
  // The others keep their relative order: moving C in A, B, C gives C, A, B.
  std::rotate(behaviours_.begin(), it, it + 1);
}

Engine& Scene::engine() const {
  assert(engine_ != nullptr && "scene has no engine");
  return *engine_;
}

void Scene::registerComponent(Component& component) {
  if (component.isBehaviour()) behaviours_.push_back(&component);
  GameObject& object = component.gameObject();
  // The flag lists an object once, however many drawn components it has.
  if (component.isDrawn() && !object.carriesDrawn_) {
    object.carriesDrawn_ = true;
    // An older object may gain its first drawn component late: index 3 goes between 2 and 5.
    const auto at = std::upper_bound(drawnObjects_.begin(), drawnObjects_.end(), &object,
                                     [](const GameObject* a, const GameObject* b) {
                                       return a->creationIndex_ < b->creationIndex_;
                                     });
    drawnObjects_.insert(at, &object);
  }
  for (SceneObserver* o : observers_) o->componentAdded(component);
}

void Scene::addObserver(SceneObserver& observer) {
  // The replay follows object creation order, which can differ from attachment order.
  observers_.push_back(&observer);
  for (const auto& object : objects_) {
    for (const auto& c : object->components()) observer.componentAdded(*c);
  }
}

void Scene::removeObserver(SceneObserver& observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

void Scene::moveRoot(GameObject& object, GameObject* oldParent, GameObject* newParent) {
  if (oldParent == nullptr && newParent != nullptr) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
  } else if (oldParent != nullptr && newParent == nullptr) {
    // A new root goes last, so find tries it after existing roots of the same name.
    roots_.push_back(&object);
  }
}

}  // namespace engine
