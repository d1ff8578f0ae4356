#pragma once
// The scene owns every GameObject. Objects are created into it and never destroyed
// before the scene; the game keeps plain pointers to them for the scene's life.

#include "engine/scene/game_object.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// Systems that keep their own records of some component types (physics bodies, UI
// elements, renderers) observe the scene and are told of every component attached.
class SceneObserver {
 public:
  virtual ~SceneObserver() = default;
  virtual void componentAdded(Component& component) = 0;
};

class Scene {
 public:
  explicit Scene(Engine* engine = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new active object under parent (nullptr: at the root). The reference stays valid
  // for the life of the scene.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);

  // Look-up by path of names separated by '/', starting at a root object
  // ("Canvas/InGame/OkBtn"). Inactive objects are found too. nullptr when absent.
  [[nodiscard]] GameObject* find(std::string_view path) const;
  // Like find, but a missing object is a programmer error in the scene's content.
  [[nodiscard]] GameObject& get(std::string_view path) const;

  [[nodiscard]] const std::vector<GameObject*>& roots() const { return roots_; }
  // Every object in creation order (parents before their children).
  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& objects() const {
    return objects_;
  }
  // The objects with a component a frame may show (Component::isDrawn), in the order of
  // objects(): a frame's few dozen surfaces among a thousand UI elements.
  [[nodiscard]] const std::vector<GameObject*>& drawnObjects() const { return drawnObjects_; }
  // Every behaviour in the order it was attached; the frame loop walks this list.
  [[nodiscard]] const std::vector<Component*>& behaviours() const { return behaviours_; }

  // Calls start() on behaviours that are active and have not started yet, in order.
  void startPending();
  // The frame loop runs behaviours in this list's order; the game's controller goes first.
  void moveBehaviourToFront(Component& behaviour);

  // The observer is told of every component attached from now on, and at once of every
  // component already attached. It must outlive the scene or remove itself first.
  void addObserver(SceneObserver& observer);
  void removeObserver(SceneObserver& observer);

  // Valid while the scene belongs to an engine (always, outside of engine-less tests).
  [[nodiscard]] Engine& engine() const;
  [[nodiscard]] bool hasEngine() const { return engine_ != nullptr; }

 private:
  friend class GameObject;
  void registerComponent(Component& component);
  void moveRoot(GameObject& object, GameObject* oldParent, GameObject* newParent);

  Engine* engine_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> behaviours_;
  std::vector<GameObject*> drawnObjects_;
  std::vector<SceneObserver*> observers_;
};

}  // namespace engine
