/*
 * Checks the scene graph: lookup by path, poses composed through parents, typed components, and
 * the lists and notices other systems rely on. Each test builds its own scene, creates objects
 * that the scene owns and hands back by reference, then changes them and reads the results back.
 * Addresses are compared to show that a lookup gives the very same object. Behaviours start only
 * when startPending() is called, so the tests decide when that happens.
 */
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Compares each axis by itself, so a failure shows which one is off. Callers widen the tolerance
// where rounding has built up over several pose changes.
void expectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// A plain component, not a Behaviour, so it never shows up in behaviours().
struct Marker : Component {
  int value = 0;
  explicit Marker(int v) : value(v) {}
};

struct Counter : Behaviour {
  int starts = 0;
  void start() override { ++starts; }
};

}  // namespace

TEST(Scene, FindsObjectsByPath) {
  Scene scene;
  GameObject& canvas = scene.createObject("Canvas");
  GameObject& inGame = scene.createObject("InGame", &canvas);
  GameObject& ok = scene.createObject("OkBtn", &inGame);
  inGame.setActive(false);
  EXPECT_EQ(scene.find("Canvas/InGame/OkBtn"), &ok);  // inactive parents are still found
  EXPECT_EQ(scene.find("Canvas"), &canvas);
  EXPECT_EQ(canvas.find("InGame/OkBtn"), &ok);
  EXPECT_EQ(scene.find("Canvas/Missing"), nullptr);
  // A path that goes on past a leaf finds nothing; it doesn't fall back to the deepest match.
  EXPECT_EQ(scene.find("Canvas/InGame/OkBtn/deeper"), nullptr);
  EXPECT_EQ(scene.find(""), nullptr);
  EXPECT_EQ(ok.path(), "Canvas/InGame/OkBtn");
  // The object's own flag stays true; only the inactive parent makes it inactive in the hierarchy.
  EXPECT_FALSE(ok.activeInHierarchy());
  EXPECT_TRUE(ok.activeSelf());
}

TEST(Scene, WorldPoseComposesThroughParents) {
  Scene scene;
  GameObject& parent = scene.createObject("parent");
  GameObject& child = scene.createObject("child", &parent);
  parent.setPosition({10, 0, 0});
  parent.setEulerAngles({0, 90, 0});
  parent.setLocalScale({2, 2, 2});
  child.setLocalPosition({0, 0, 1});
  // The parent's +z is world +x after the yaw, and the scale doubles the offset.
  expectNear(child.position(), {12, 0, 0});
  expectNear(child.forward(), {1, 0, 0});
  child.setPosition({10, 0, -4});
  // The way back: the world offset (0, 0, -4) lies along the parent's +x after the yaw, and
  // halving it for the scale gives (2, 0, 0).
  expectNear(child.localPosition(), {2, 0, 0});
  expectNear(parent.inverseTransformPoint(child.position()), child.localPosition());
}

TEST(Scene, ReparentingKeepsOrDropsTheWorldPose) {
  Scene scene;
  GameObject& a = scene.createObject("a");
  GameObject& b = scene.createObject("b");
  GameObject& item = scene.createObject("item", &a);
  a.setPosition({5, 0, 0});
  b.setPosition({0, 0, 7});
  b.setEulerAngles({0, 180, 0});
  item.setLocalPosition({1, 0, 0});

  // Keeping the world pose rewrites the local one. The offset from b is (6, 0, -7), which b's half
  // turn makes (-6, 0, 7).
  item.setParent(&b, true);
  expectNear(item.position(), {6, 0, 0});
  expectNear(item.forward(), {0, 0, 1});
  EXPECT_EQ(scene.find("b/item"), &item);
  EXPECT_EQ(scene.find("a/item"), nullptr);

  item.setParent(&a, false);
  expectNear(item.localPosition(), {-6, 0, 7}, 1e-3f);  // local values kept from under b

  item.setParent(nullptr, true);
  EXPECT_EQ(scene.find("item"), &item);
  // Under a, the kept local values gave (5, 0, 0) + (-6, 0, 7) = (-1, 0, 7), and detaching with
  // the pose kept must leave that in place.
  expectNear(item.position(), {-1, 0, 7}, 1e-3f);
}

TEST(Scene, LookAtAndAxes) {
  Scene scene;
  GameObject& camera = scene.createObject("camera");
  camera.setPosition({0, 10, -10});
  camera.lookAt({0, 0, 0});
  expectNear(camera.forward(), normalise(Vector3(0, -10, 10)));
  // Right stays level along +x, so looking at a point adds no roll.
  expectNear(camera.right(), {1, 0, 0});
  // Looking down is a positive pitch: 10 down over 10 forward is 45 degrees.
  EXPECT_NEAR(camera.eulerAngles().x, 45.0f, 1e-3f);
}

TEST(Scene, ComponentsAreTypedAndStartOnce) {
  Scene scene;
  GameObject& root = scene.createObject("root");
  GameObject& leaf = scene.createObject("leaf", &root);
  Marker& marker = leaf.addComponent<Marker>(7);
  Counter& counter = root.addComponent<Counter>();
  EXPECT_EQ(leaf.getComponent<Marker>(), &marker);
  EXPECT_EQ(root.getComponent<Marker>(), nullptr);
  // The root has no Marker of its own, so this one comes from the child.
  EXPECT_EQ(root.getComponentInChildren<Marker>()->value, 7);
  EXPECT_EQ(&marker.gameObject(), &leaf);
  ASSERT_EQ(scene.behaviours().size(), 1u);

  root.setActive(false);
  scene.startPending();
  EXPECT_EQ(counter.starts, 0);  // inactive behaviours wait
  root.setActive(true);
  scene.startPending();
  // The second call must find nothing left to start.
  scene.startPending();
  EXPECT_EQ(counter.starts, 1);
}

TEST(Scene, PoseVersionChangesWithAncestors) {
  Scene scene;
  GameObject& parent = scene.createObject("parent");
  GameObject& child = scene.createObject("child", &parent);
  const auto before = child.poseVersion();
  parent.setLocalPosition({1, 2, 3});
  // Only inequality is checked: the version tells that something changed, not by how much. A move
  // of the parent must show in the child, whose own local pose is untouched.
  EXPECT_NE(child.poseVersion(), before);
  const auto afterMove = child.poseVersion();
  parent.setActive(false);
  // Switching an ancestor off changes the version too, though nothing moved, so a cache keyed on
  // it is also renewed then.
  EXPECT_NE(child.poseVersion(), afterMove);
}

TEST(Scene, ObserversHearOfEveryComponent) {
  struct Recorder : SceneObserver {
    int seen = 0;
    void componentAdded(Component&) override { ++seen; }
  };
  Scene scene;
  GameObject& a = scene.createObject("a");
  a.addComponent<Marker>(1);
  Recorder recorder;
  scene.addObserver(recorder);
  EXPECT_EQ(recorder.seen, 1);  // told at once of what already exists
  a.addComponent<Marker>(2);
  EXPECT_EQ(recorder.seen, 2);
  // The recorder is a local the scene refers to, so it is taken off before it goes away; later
  // components no longer reach it.
  scene.removeObserver(recorder);
  a.addComponent<Marker>(3);
  EXPECT_EQ(recorder.seen, 2);
}

namespace {

struct Surface : Component {
  // This override is what puts the owning object on the drawn list.
  [[nodiscard]] bool isDrawn() const override { return true; }
};

// The renderer walks drawnObjects() instead of every object: it must hold each object with
// something to draw once, in the order of objects(), whenever its components came.
TEST(Scene, DrawnObjectsAreThoseWithSomethingToDrawInCreationOrder) {
  Scene scene;
  GameObject& a = scene.createObject("A");
  GameObject& b = scene.createObject("B");
  GameObject& c = scene.createObject("C", &a);
  GameObject& d = scene.createObject("D");
  // The child gets its surface before its parent does, so a list kept in order of arrival would
  // wrongly give C before A.
  c.addComponent<Surface>();
  d.addComponent<Marker>(1);
  a.addComponent<Marker>(1);
  a.addComponent<Surface>();  // later, on an earlier object
  c.addComponent<Surface>();  // a second one: still listed once
  EXPECT_EQ(scene.drawnObjects(), (std::vector<GameObject*>{&a, &c}));
  // B must go in between two objects already listed, not at the end. D has only a Marker and stays
  // out.
  b.addComponent<Surface>();
  EXPECT_EQ(scene.drawnObjects(), (std::vector<GameObject*>{&a, &b, &c}));
}

}  // namespace
