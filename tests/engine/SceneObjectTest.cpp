/*
 * Checks the object tree: lookup by path, positions through parents, copying, the life cycle and
 * deferred destruction. Probe counts the calls a component receives, and Journal writes starts and
 * updates of several components into one list so that their order can be compared. Tests build
 * small trees by hand and run frames where the outcome depends on them, since starts, updates and
 * deferred destruction happen inside a frame.
 */
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/components/SpriteRenderer.h"

namespace engine::test {
namespace {

// Counts life-cycle calls and keeps its copy count, so clones can be told apart.
class Probe final : public ComponentOf<Probe> {
 public:
  void OnCreated() override { ++created; }
  void OnStarted() override { ++started; }
  void OnUpdate(float) override { ++updates; }
  void OnDestroyed() override {
    ++destroyed;
    if (destroyedCounter != nullptr) ++*destroyedCounter;
  }
  int created = 0;
  int started = 0;
  int updates = 0;
  int destroyed = 0;
  // Points to a number owned by the test, which can be read after the probe is freed. It must
  // outlive the component; null means nobody is counting.
  int* destroyedCounter = nullptr;
};

using SceneObjectTest = EngineTest;

TEST_F(SceneObjectTest, ChildPathsResolveStepByStep) {
  SceneObject& board = engine->CreateObject("Board");
  SceneObject& anchor = engine->CreateObject("TileAnchor", &board);
  SceneObject& tile = engine->CreateObject("Tile", &anchor);
  EXPECT_EQ(board.Find("TileAnchor/Tile"), &tile);
  // From the engine a path begins with the name of a root object, while from an object it begins
  // below that object.
  EXPECT_EQ(engine->Find("Board/TileAnchor/Tile"), &tile);
  EXPECT_EQ(board.Find("TileAnchor"), &anchor);
  EXPECT_EQ(board.Find(""), &board);
  EXPECT_EQ(board.Find("TileAnchor/Missing"), nullptr);
  EXPECT_EQ(board.Find("Tile"), nullptr) << "a path starts at the direct children";
  EXPECT_EQ(tile.Path(), "Board/TileAnchor/Tile");
}

TEST_F(SceneObjectTest, WorldPositionFollowsParentPositionAndScale) {
  SceneObject& anchor = engine->CreateObject("Anchor");
  anchor.SetLocalPosition({1, 2, 0});
  anchor.SetLocalScale(0.795f);
  SceneObject& tile = engine->CreateObject("Tile", &anchor);
  tile.SetLocalPosition({2, 2.13f, -5});
  const Vec3 world = tile.WorldPosition();
  // The parent's scale applies to the child's offset before the parent's position is added: 1 + 2
  // * 0.795 = 2.59.
  EXPECT_NEAR(world.x, 1 + 2 * 0.795f, 1e-5);
  EXPECT_NEAR(world.y, 2 + 2.13f * 0.795f, 1e-5);
  tile.SetWorldPosition({0, 0, 0});
  // Setting a world position runs the same sum backwards: (0 - 1) / 0.795 is about -1.258.
  EXPECT_NEAR(tile.LocalPosition().x, -1 / 0.795f, 1e-5);
}

TEST_F(SceneObjectTest, TemplateCopyIsDeepAndCreatedAgain) {
  SceneObject& anchor = engine->CreateObject("TileAnchor");
  SceneObject& tile = engine->CreateObject("Tile", &anchor);
  tile.SetLocalScale(0.5f);
  Probe& probe = tile.AddComponent<Probe>();
  auto& sprite = engine->CreateObject("Sprite", &tile).AddComponent<SpriteRenderer>();
  sprite.SetOrder(3);
  EXPECT_EQ(probe.created, 1);

  SceneObject& copy = engine->Clone(tile, tile.Parent());
  copy.SetName("Tile_0_1");
  EXPECT_EQ(anchor.Children().size(), 2u);
  EXPECT_EQ(copy.LocalScale().x, 0.5f);
  ASSERT_NE(copy.Find("Sprite"), nullptr);
  // A different object of the same name: children are copied too, not shared with the original.
  EXPECT_NE(copy.Find("Sprite"), tile.Find("Sprite"));
  EXPECT_EQ(copy.Find("Sprite")->GetComponent<SpriteRenderer>()->Order(), 3);
  Probe* copied = copy.GetComponent<Probe>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, &probe);
  // The original's count of 1 is copied with the other fields, then OnCreated on the copy makes it
  // 2.
  EXPECT_EQ(copied->created, 2) << "the copy carries the original's count and is created once more";
  // The owner is the one thing that must not be carried over, or the copied component would act on
  // the original.
  EXPECT_EQ(&copied->Owner(), &copy);
}

TEST_F(SceneObjectTest, LifeCycleRunsInOrderAndOnlyWhileActive) {
  SceneObject& object = engine->CreateObject("Object");
  object.SetActive(false);
  Probe& probe = object.AddComponent<Probe>();
  engine->RunFrames(2, kFrame);
  // OnCreated runs even on an inactive object; starting is what waits for activation.
  EXPECT_EQ(probe.created, 1);
  EXPECT_EQ(probe.started, 0) << "inactive objects do not start";
  object.SetActive(true);
  engine->RunFrames(3, kFrame);
  EXPECT_EQ(probe.started, 1);
  // The frame that starts the component also updates it, so three frames give three updates.
  EXPECT_EQ(probe.updates, 3);
}

TEST_F(SceneObjectTest, DestroyIsDeferredToTheEndOfTheFrameAndEndsHandles) {
  SceneObject& object = engine->CreateObject("Doomed");
  engine->CreateObject("Child", &object);
  int destroyed = 0;
  // The counter lives in the test, because both probes are gone when it is read.
  object.AddComponent<Probe>().destroyedCounter = &destroyed;
  object.Find("Child")->AddComponent<Probe>().destroyedCounter = &destroyed;
  const Handle<SceneObject> handle = MakeHandle(&object);
  engine->Destroy(object);
  EXPECT_TRUE(handle) << "still there until the frame ends";
  EXPECT_EQ(engine->Find("Doomed"), nullptr) << "but no longer found";
  engine->RunFrames(1, kFrame);
  EXPECT_FALSE(handle);
  // Destroying the parent takes the child along, so both probes report.
  EXPECT_EQ(destroyed, 2);
}

TEST_F(SceneObjectTest, InterfaceRectsKeepLocalAndLayoutPositionsInStep) {
  SceneObject& panel = engine->CreateObject("Panel");
  panel.SetHasRect(true);
  panel.Rect().size = {600, 400};
  SceneObject& button = engine->CreateObject("Button", &panel);
  button.SetHasRect(true);
  button.Rect().anchor = {1, 1};  // top right of the panel
  button.Rect().size = {80, 80};
  button.SetLayoutPosition({-50, -50});
  // The anchor {1, 1} is the panel's corner, (300, 200) from its centre for a size of 600 x 400.
  // The layout position of (-50, -50) from there gives (250, 150).
  EXPECT_EQ(button.LocalPosition(), (Vec3{250, 150, 0}));
  button.SetLocalPosition({0, 5000, 0});
  // The other way round: (0, 5000) less the corner at (300, 200) is (-300, 4800).
  EXPECT_EQ(button.LayoutPosition(), (Vec2{-300, 4800}));
  EXPECT_EQ(button.CanvasCenter(), (Vec2{0, 5000}));
}

// Notes every start and update in one shared order.
class Journal final : public ComponentOf<Journal> {
 public:
  // `log` is used unchecked, so it has to be set before the first frame runs.
  void OnStarted() override { log->push_back(name + " start"); }
  void OnUpdate(float) override { log->push_back(name + " update"); }
  std::string name;
  std::vector<std::string>* log = nullptr;
};

TEST_F(SceneObjectTest, WhatBecomesStartableStartsBeforeTheFramesUpdates) {
  // Each way a component becomes startable: its object activated, itself enabled, itself added,
  // its object attached. It starts before the frame's first update, as the whole tree would.
  struct Case {
    const char* name;
    // Keeps the late component from starting during the settling frames; `make_startable` then
    // lifts that hindrance.
    std::function<void(SceneObject& late, Journal& journal)> prepare;
    std::function<void(SceneObject& late, Journal& journal)> make_startable;
  };
  const Case cases[] = {
      {"activated", [](SceneObject& late, Journal&) { late.SetActive(false); },
       [](SceneObject& late, Journal&) { late.SetActive(true); }},
      {"enabled", [](SceneObject&, Journal& journal) { journal.SetEnabled(false); },
       [](SceneObject&, Journal& journal) { journal.SetEnabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    // Created before the late object, so its update comes first. The expected order therefore
    // shows that the late start runs ahead of all updates and not just before its own.
    SceneObject& first = engine->CreateObject(std::string("First_") + c.name);
    Journal& early = first.AddComponent<Journal>();
    early.name = "early";
    early.log = &log;
    SceneObject& late = engine->CreateObject(std::string("Late_") + c.name);
    Journal& journal = late.AddComponent<Journal>();
    journal.name = "late";
    journal.log = &log;
    c.prepare(late, journal);
    // Lets the early journal get its start over with. Clearing the log then leaves only what the
    // next frame does.
    engine->RunFrames(2, kFrame);
    log.clear();
    c.make_startable(late, journal);
    engine->RunFrames(1, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"late start", "early update", "late update"}));
    // Both journals point to this pass's `log`, so they must be gone before it goes out of scope.
    engine->DestroyImmediate(first);
    engine->DestroyImmediate(late);
  }
  // A newly added component has no earlier state to prepare, so this case stands outside the
  // table. It is added after the settling frames and must start before the early update in the
  // very next one.
  std::vector<std::string> log;
  SceneObject& first = engine->CreateObject("First");
  Journal& early = first.AddComponent<Journal>();
  early.name = "early";
  early.log = &log;
  engine->RunFrames(2, kFrame);
  log.clear();
  SceneObject& added = engine->CreateObject("Added");
  Journal& journal = added.AddComponent<Journal>();
  journal.name = "added";
  journal.log = &log;
  engine->RunFrames(1, kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"added start", "early update", "added update"}));
}

}  // namespace
}  // namespace engine::test
