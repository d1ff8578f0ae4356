#pragma once
// The base of everything that can be attached to a GameObject.

namespace engine {

class GameObject;
class Engine;
struct TriggerEvent;
struct CollisionEvent;

// A component is owned by exactly one GameObject and lives as long as it does.
// Plain data components (colliders, renderers, UI elements) ignore the hooks; behaviours
// override them. The hooks run only while the component is enabled and its object is
// active in the hierarchy.
class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  [[nodiscard]] GameObject& gameObject() const { return *owner_; }
  // The engine the owning scene belongs to; valid once the object is in a scene.
  [[nodiscard]] Engine& engine() const;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  // Enabled and on an object that is active in the hierarchy.
  [[nodiscard]] bool isActiveAndEnabled() const;

  // Once, before the first frame in which the component is active (after every object of
  // the scene has been built, so look-ups by path succeed).
  virtual void start() {}
  // Once per rendered frame, after the physics steps of that frame.
  virtual void update() {}
  // Once per fixed physics step, before the physics world advances.
  virtual void fixedUpdate() {}
  // Contact events, delivered after the fixed step that produced them.
  virtual void onTriggerEnter(const TriggerEvent& /*event*/) {}
  virtual void onTriggerExit(const TriggerEvent& /*event*/) {}
  virtual void onCollisionEnter(const CollisionEvent& /*event*/) {}

  // True for components whose hooks the engine must call every frame; data components
  // return false and are skipped by the frame loop.
  [[nodiscard]] virtual bool isBehaviour() const { return false; }
  // True for components a frame of the scene may show (surfaces, lights): the renderer
  // visits only the objects that carry one.
  [[nodiscard]] virtual bool isDrawn() const { return false; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  friend class Scene;
};

// A component with per-frame behaviour.
class Behaviour : public Component {
 public:
  [[nodiscard]] bool isBehaviour() const override { return true; }
};

}  // namespace engine
