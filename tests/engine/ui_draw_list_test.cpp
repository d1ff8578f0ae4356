// What the canvas hands the renderer: order, alpha, clipping, image and text fields.

#include "engine/scene/scene.h"
#include "engine/ui/ui_builders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using ui::Anchors;

// An absolute tolerance for values that go through float arithmetic, such as scaled sizes and
// multiplied alphas. The clamped fill amounts and the full-window clip are compared exactly
// instead.
constexpr float kTolerance = 1e-4f;

// Each test element gets its own red channel so commands can be told apart.
Color tagged(float id, float alpha = 1.0f) { return {id / 100.0f, 0.5f, 0.5f, alpha}; }
// Adding 0.5 before the cast rounds to the nearest id, since id / 100 is rarely exact in a float:
// a product of 28.999998 still gives 29. It relies on red reaching the command unchanged, so it
// does not suit an element whose red is tinted.
int idOf(const UiDrawCommand& cmd) { return int(cmd.color.r * 100.0f + 0.5f); }

// Text commands share the list's runs array, and each marks its slice with firstRun and runCount.
// The runs are views into the Text component's string, so joining them into a separate string
// gives a result that stays valid on its own.
std::string runText(const UiDrawList& list, const UiDrawCommand& cmd) {
  std::string s;
  for (int i = 0; i < cmd.runCount; ++i) s += list.runs[std::size_t(cmd.firstRun + i)].text;
  return s;
}

// Members are initialised in declaration order: the scene has to exist before makeCanvas() builds
// in it, and root is taken from the finished canvas. Without a setScreenSize() call the window is
// 1280 by 720, which the clip and position checks below rely on.
struct Fixture {
  Scene scene;
  Canvas& canvas = ui::makeCanvas(scene);
  GameObject& root = canvas.gameObject();
  UiDrawList list;

  // Refills the one list and returns a reference to it, so a list reference taken from an earlier
  // call shows the new frame. Fetch single commands again after a build, because the contents of
  // the vector are replaced.
  const UiDrawList& build() {
    canvas.buildDrawList(list);
    return list;
  }
};

TEST(UiDrawList, DepthFirstOrderLaterSiblingsOnTop) {
  Fixture f;
  GameObject& a = ui::makePanel(f.root, "A", Anchors::fill(), tagged(1)).gameObject();
  ui::makePanel(a, "A1", Anchors::fill(), tagged(2));
  ui::makeText(a, "A2", Anchors::fill(), "two", 24.0f, tagged(3));
  Image& b = ui::makePanel(f.root, "B", Anchors::fill(), tagged(4));
  // A second graphic on the same object: B gives a quad and then its own text, both ahead of the
  // next sibling.
  Text& bText = b.gameObject().addComponent<Text>("bee");
  bText.color = tagged(5);
  ui::makePanel(f.root, "C", Anchors::fill(), tagged(6));

  const UiDrawList& list = f.build();
  struct Expected {
    UiDrawCommand::Kind kind;
    int id;
  };
  // A parent comes before its children, and a child's whole subtree before the next sibling: A
  // gives 1, its children 2 and 3, then B gives 4 and its text 5, and C gives 6.
  const Expected expected[] = {{UiDrawCommand::Kind::Quad, 1}, {UiDrawCommand::Kind::Quad, 2},
                               {UiDrawCommand::Kind::Text, 3}, {UiDrawCommand::Kind::Quad, 4},
                               {UiDrawCommand::Kind::Text, 5}, {UiDrawCommand::Kind::Quad, 6}};
  // A wrong count stops the test here, because the loop and the checks after it index into the
  // commands.
  ASSERT_EQ(list.commands.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(list.commands[i].kind, expected[i].kind) << i;
    EXPECT_EQ(idOf(list.commands[i]), expected[i].id) << i;
  }
  EXPECT_EQ(runText(list, list.commands[4]), "bee");

  // Moving B under A puts it (and its text) before C but after A's own children.
  b.gameObject().setParent(&a, false);
  f.build();
  ASSERT_EQ(list.commands.size(), std::size(expected));
  // B's quad follows A2 at index 3, its text takes index 4 and C stays last at index 5.
  EXPECT_EQ(idOf(list.commands[3]), 4);
  EXPECT_EQ(idOf(list.commands[5]), 6);
}

TEST(UiDrawList, CanvasGroupAlphaMultipliesDownTheTree) {
  Fixture f;
  GameObject& outer = ui::makePanel(f.root, "Outer", Anchors::fill(), tagged(1)).gameObject();
  // The group also fades the object it sits on, so Outer's own quad drops from 1.0 to 0.5.
  outer.addComponent<CanvasGroup>().alpha = 0.5f;
  GameObject& inner = ui::makePanel(outer, "Inner", Anchors::fill(), tagged(2, 0.8f)).gameObject();
  inner.addComponent<CanvasGroup>().alpha = 0.5f;
  ui::makeText(inner, "Label", Anchors::fill(), "hello", 24.0f, tagged(3));
  ui::makePanel(f.root, "Outside", Anchors::fill(), tagged(4, 0.9f));

  const UiDrawList& list = f.build();
  ASSERT_EQ(list.commands.size(), 4u);
  EXPECT_NEAR(list.commands[0].color.a, 0.5f, kTolerance);
  // The panel's own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_NEAR(list.commands[1].color.a, 0.8f * 0.25f, kTolerance);
  EXPECT_EQ(list.commands[2].kind, UiDrawCommand::Kind::Text);
  // A text command carries the group product in its alpha field, 0.5 * 0.5 = 0.25, whereas a quad
  // has it multiplied into color.a.
  EXPECT_NEAR(list.commands[2].alpha, 0.25f, kTolerance);
  // Outside is a sibling of Outer, so the groups' alpha must not carry over to it.
  EXPECT_NEAR(list.commands[3].color.a, 0.9f, kTolerance);
}

TEST(UiDrawList, HiddenElementsAreLeftOut) {
  struct Case {
    const char* name;
    void (*hide)(GameObject& middle);
    std::vector<int> drawn;
  };
  // Each row changes the middle of a Top, Middle, Leaf chain and lists the ids still drawn. Hiding
  // the object or its group takes Leaf along, whereas disabling the Image component removes that
  // one quad.
  const Case cases[] = {
      {"all shown", [](GameObject&) {}, {1, 2, 3}},
      {"middle inactive hides its subtree", [](GameObject& m) { m.setActive(false); }, {1}},
      {"group alpha 0 hides its subtree",
       [](GameObject& m) { m.addComponent<CanvasGroup>().alpha = 0.0f; },
       {1}},
      {"a disabled image leaves its children",
       [](GameObject& m) { m.getComponent<Image>()->setEnabled(false); },
       {1, 3}},
      {"a disabled group has no effect",
       [](GameObject& m) {
         CanvasGroup& g = m.addComponent<CanvasGroup>();
         // This alpha would hide the subtree if the group counted, so seeing 2 and 3 drawn proves
         // that disabling it worked.
         g.alpha = 0.0f;
         g.setEnabled(false);
       },
       {1, 2, 3}},
  };
  for (const Case& c : cases) {
    // A new scene for each row keeps one row's change from leaking into the next.
    Fixture f;
    GameObject& top = ui::makePanel(f.root, "Top", Anchors::fill(), tagged(1)).gameObject();
    GameObject& middle = ui::makePanel(top, "Middle", Anchors::fill(), tagged(2)).gameObject();
    ui::makePanel(middle, "Leaf", Anchors::fill(), tagged(3));
    c.hide(middle);
    const UiDrawList& list = f.build();
    std::vector<int> ids;
    for (const UiDrawCommand& cmd : list.commands) ids.push_back(idOf(cmd));
    // Comparing whole vectors checks the order and catches extra commands as well as absent ones.
    EXPECT_EQ(ids, c.drawn) << c.name;
  }
}

TEST(UiDrawList, ImageFieldsReachTheCommand) {
  Fixture f;
  f.canvas.setScreenSize(2560, 1440);  // two pixels per canvas unit
  Texture texture(4, 4);
  Sprite sprite{&texture};
  Image& image = ui::makePanel(f.root, "Meter", Anchors::pinned(ui::point::bottomLeft, {100, 40}),
                               Color(0.5f, 0.5f, 1.0f, 1.0f), 10.0f);
  image.sprite = &sprite;
  image.fillMethod = FillMethod::Horizontal;
  // Beyond the range 0 .. 1, so it has to be clamped to 1 on its way to the command.
  image.fillAmount = 1.7f;
  image.fillOrigin = FillOrigin::End;
  image.gameObject().setLocalEulerAngles({0, 0, 30});

  const UiDrawList& list = f.build();
  ASSERT_EQ(list.commands.size(), 1u);
  const UiDrawCommand& cmd = list.commands[0];
  EXPECT_EQ(cmd.kind, UiDrawCommand::Kind::Quad);
  // The command refers to the sprite by address, so the sprite must live as long as the list is
  // used.
  EXPECT_EQ(cmd.sprite, &sprite);
  EXPECT_NEAR(cmd.cornerRadius, 20.0f, kTolerance);
  EXPECT_EQ(cmd.fill, FillMethod::Horizontal);
  EXPECT_EQ(cmd.fillAmount, 1.0f);
  EXPECT_TRUE(cmd.fillFromEnd);
  // The sign flips because the draw list measures y downwards from the top, while the scene has y
  // pointing up.
  EXPECT_NEAR(cmd.rotation, -30.0f, kTolerance);
  // The rect keeps the unturned size, 100 by 40 units at two pixels each; the turn is held in
  // rotation alone.
  EXPECT_NEAR(cmd.rect.width, 200.0f, kTolerance);
  EXPECT_NEAR(cmd.rect.height, 80.0f, kTolerance);
  // No mask: the clip is the whole window.
  EXPECT_EQ(cmd.clip.width, 2560.0f);
  EXPECT_EQ(cmd.clip.height, 1440.0f);

  image.fillAmount = -2.0f;
  f.build();
  EXPECT_EQ(list.commands[0].fillAmount, 0.0f);
}

TEST(UiDrawList, ButtonStatesTintTheirImage) {
  Fixture f;
  Button& button = ui::makeButton(f.root, "Btn", Anchors{}, "Go", Color(1.0f, 0.6f, 0.2f, 1.0f));
  // The state colour multiplies the image's own colour channel by channel, so (1.0, 0.6, 0.2, 1.0)
  // becomes (0.5, 0.3, 0.1, 0.5) when disabled.
  button.colors.disabled = Color(0.5f, 0.5f, 0.5f, 0.5f);
  f.build();
  // Command 0 is the button's image, drawn ahead of its label.
  EXPECT_NEAR(f.list.commands[0].color.g, 0.6f, kTolerance);

  button.interactable = false;
  f.build();
  EXPECT_NEAR(f.list.commands[0].color.r, 0.5f, kTolerance);
  EXPECT_NEAR(f.list.commands[0].color.g, 0.3f, kTolerance);
  EXPECT_NEAR(f.list.commands[0].color.a, 0.5f, kTolerance);

  // A group that stops interaction shows the same disabled look.
  button.interactable = true;
  // The group sits on the canvas root, so the button is stopped by an ancestor although its own
  // flag is true again.
  f.root.addComponent<CanvasGroup>().interactable = false;
  f.build();
  EXPECT_NEAR(f.list.commands[0].color.g, 0.3f, kTolerance);
}

TEST(UiDrawList, TextCommandCarriesRunsAndScaledSize) {
  Fixture f;
  f.canvas.setScreenSize(640, 360);  // half a pixel per canvas unit
  Text& text = ui::makeText(f.root, "Score", Anchors::pinned(ui::point::top, {400, 60}),
                            "Score: <color=#FFFF00>42</color>!", 40.0f, Color(1, 1, 1, 0.5f));
  text.bold = true;
  text.align = TextAlign::Right;
  text.valign = TextVAlign::Top;
  text.wrap = false;
  ui::makeText(f.root, "Second", Anchors{}, "two", 24.0f);

  const UiDrawList& list = f.build();
  ASSERT_EQ(list.commands.size(), 2u);
  const UiDrawCommand& cmd = list.commands[0];
  EXPECT_EQ(cmd.kind, UiDrawCommand::Kind::Text);
  EXPECT_NEAR(cmd.fontSize, 20.0f, kTolerance);
  EXPECT_TRUE(cmd.bold);
  EXPECT_EQ(cmd.align, TextAlign::Right);
  EXPECT_EQ(cmd.valign, TextVAlign::Top);
  EXPECT_FALSE(cmd.wrap);
  ASSERT_EQ(cmd.firstRun, 0);
  // The colour tags split the string into three runs and do not appear in the text of any of them.
  ASSERT_EQ(cmd.runCount, 3);
  EXPECT_EQ(list.runs[0].text, "Score: ");
  EXPECT_EQ(list.runs[1].text, "42");
  EXPECT_EQ(list.runs[2].text, "!");
  EXPECT_EQ(list.runs[0].color, Color(1, 1, 1, 0.5f));
  // The tag's six digits set red, green and blue; the alpha of 0.5 still comes from the Text's own
  // colour.
  EXPECT_EQ(list.runs[1].color, Color(1, 1, 0, 0.5f));
  // The views point into the text itself, not into a copy.
  EXPECT_EQ(list.runs[1].text.data(), text.text().data() + text.text().find("42"));
  // The first text took runs 0 to 2, so the second one starts at 3.
  EXPECT_EQ(list.commands[1].firstRun, 3);
  EXPECT_EQ(list.commands[1].runCount, 1);
  EXPECT_NEAR(cmd.rect.width, 200.0f, kTolerance);
  EXPECT_NEAR(cmd.rect.y, 0.0f, kTolerance);
}

TEST(UiDrawList, MasksClipDescendantsAndCullWhatIsOutside) {
  Fixture f;
  GameObject& view =
      ui::makePanel(f.root, "View", Anchors::pinned(ui::point::bottomLeft, {200, 100}, {100, 100}),
                    tagged(1))
          .gameObject();
  view.addComponent<RectMask>();
  // Partly inside the view, wholly outside it, and an inner mask over the right half.
  ui::makePanel(view, "Straddles", Anchors::pinned(ui::point::bottomLeft, {50, 50}, {-25, 0}),
                tagged(2));
  // Starts 300 units into a view that is 200 wide, so no part overlaps and no command is made.
  ui::makePanel(view, "Beyond", Anchors::pinned(ui::point::bottomLeft, {50, 50}, {300, 0}),
                tagged(3));
  // Spans from half to one and a half of the view's width, x 200 .. 400, so only 200 .. 300 lies
  // inside the view.
  GameObject& half =
      ui::makePanel(view, "Half", Anchors::span({0.5f, 0.0f}, {1.5f, 1.0f}), tagged(4))
          .gameObject();
  half.addComponent<RectMask>();
  ui::makePanel(half, "Deep", Anchors::fill(-50, -50, -50, -50), tagged(5));
  // Text outside the view: wrapped, it is confined to its rect and culled; unwrapped, it
  // may run into view, so it is kept for the renderer to clip.
  ui::makeText(view, "Wrapped", Anchors::pinned(ui::point::bottomLeft, {50, 50}, {-80, 0}), "w", 24,
               tagged(7));
  Text& unwrapped =
      ui::makeText(view, "Unwrapped", Anchors::pinned(ui::point::bottomLeft, {50, 50}, {-80, 0}),
                   "u", 24, tagged(8));
  unwrapped.wrap = false;
  ui::makePanel(f.root, "Sibling", Anchors::fill(), tagged(6));

  const UiDrawList& list = f.build();
  std::vector<int> ids;
  for (const UiDrawCommand& cmd : list.commands) ids.push_back(idOf(cmd));
  // Ids 3 and 7 are culled. Id 8 comes after 5 because Half's subtree is finished before the
  // view's next child.
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 5, 8, 6}));

  // View: x 100 .. 300, y (top-left) 720 - 200 = 520 .. 620.
  const ScreenRect viewClip{100, 520, 200, 100};
  const auto expectClip = [](const ScreenRect& a, const ScreenRect& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, kTolerance) << what;
    EXPECT_NEAR(a.y, b.y, kTolerance) << what;
    EXPECT_NEAR(a.width, b.width, kTolerance) << what;
    EXPECT_NEAR(a.height, b.height, kTolerance) << what;
  };
  expectClip(list.commands[0].clip, {0, 0, 1280, 720}, "the masking element is not clipped itself");
  expectClip(list.commands[1].clip, viewClip, "child of the mask");
  expectClip(list.commands[2].clip, viewClip, "inner mask element");
  expectClip(list.commands[3].clip, {200, 520, 100, 100}, "both masks intersect");
  expectClip(list.commands[4].clip, viewClip, "unwrapped text outside its mask");
  // The mask's clip has to end with the view's subtree, so a later sibling gets the whole window
  // back.
  expectClip(list.commands[5].clip, {0, 0, 1280, 720}, "sibling after the mask");
}

TEST(UiDrawList, PreserveAspectFitsTheSprite) {
  Fixture f;
  Texture texture(200, 100);
  Sprite whole{&texture};
  // A 20 by 80 region of the texture. The fit follows the region's shape, not the 2:1 shape of the
  // whole texture.
  Sprite tall{&texture, 0, 0, 20, 80};
  Image& image = ui::makePanel(f.root, "Icon", Anchors::pinned(ui::point::bottomLeft, {100, 100}),
                               Color::white());
  image.sprite = &whole;
  image.preserveAspect = true;
  f.build();
  // Copied by value, because the next build replaces the commands.
  const ScreenRect wide = f.list.commands[0].rect;
  EXPECT_NEAR(wide.width, 100.0f, kTolerance);
  EXPECT_NEAR(wide.height, 50.0f, kTolerance);
  // The box's top edge is at 720 - 100 = 620, and the 50 spare pixels are split evenly above and
  // below.
  EXPECT_NEAR(wide.y, 620.0f + 25.0f, kTolerance);

  image.sprite = &tall;
  f.build();
  const ScreenRect narrow = f.list.commands[0].rect;
  EXPECT_NEAR(narrow.width, 25.0f, kTolerance);
  EXPECT_NEAR(narrow.height, 100.0f, kTolerance);
  // Fitting 80 into 100 scales by 1.25, so the width is 20 * 1.25 = 25 and the remaining 75 leaves
  // 37.5 on each side.
  EXPECT_NEAR(narrow.x, 37.5f, kTolerance);
}

}  // namespace
}  // namespace engine
