/*
 * Checks how layout files become scene objects: loading scenes at once or asynchronously, building
 * from templates, and what happens with broken or absent files. A test writes JSON into a
 * temporary asset folder, asks the engine for a scene, and runs frames, because a load takes
 * effect only when a frame runs. Marker, registered under its own name, lets the layouts create a
 * component that reports what it saw when created, configured and destroyed.
 */
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "engine/components/Button.h"
#include "engine/components/Canvas.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/components/Text.h"

namespace engine::test {
namespace {

class Marker final : public ComponentOf<Marker> {
 public:
  void OnCreated() override {
    // Parts are found by path when created: the whole scene exists by then.
    sibling = Engine::Get().Find("Other");
  }
  void OnDestroyed() override { ++destroyedCount; }
  // A layout without a label is valid and gives an empty one, as for "Old" below.
  void Configure(const nlohmann::json& fields) override { label = fields.value("label", ""); }
  SceneObject* sibling = nullptr;
  std::string label;
  // Static because the marker is gone by the time a test asks. It is shared by all tests, so the
  // fixture sets it back to 0.
  static inline int destroyedCount = 0;
};

// An asset folder of its own with the layout files a test writes.
class LayoutTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps parallel test programs apart.
  LayoutTest() : root(std::filesystem::temp_directory_path() / ("glyphora_layout_" + std::to_string(::getpid()))) {
    platform::SetLogEcho(false);
    platform::ClearLog();
    std::filesystem::create_directories(root / "Scenes");
    std::filesystem::create_directories(root / "Prefabs");
    EngineConfig config;
    config.assetRoot = root;
    engine = std::make_unique<Engine>(std::move(config));
    // Ties the "type" in a layout to the class, so it has to come before any scene that uses a
    // Marker is loaded.
    engine->Registry().Register<Marker>("Marker");
    Marker::destroyedCount = 0;
  }
  ~LayoutTest() override {
    // The engine ends before its asset folder is removed.
    engine.reset();
    std::filesystem::remove_all(root);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // engine reads it.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }

  std::filesystem::path root;
  std::unique_ptr<Engine> engine;
};

TEST_F(LayoutTest, SceneLoadKeepsSurvivorsAndDestroysTheRest) {
  Write("Scenes/First.json", R"({"objects": [{"name": "Old", "components": [{"type": "Marker"}]}]})");
  // "New" stands before "Other" in the file. Its marker can find "Other" only if all objects are
  // built before the first OnCreated runs.
  Write("Scenes/Second.json", R"({"camera": {"size": 5}, "objects": [
      {"name": "New", "components": [{"type": "Marker", "label": "fresh"}]}, {"name": "Other"}]})");
  engine->LoadScene("First");
  engine->RunFrames(1, kFrame);
  ASSERT_NE(engine->Find("Old"), nullptr);
  SceneObject& manager = engine->CreateObject("AudioManager");
  // Marks the manager to be kept by the next load; "Old" has no such mark and goes.
  engine->DontDestroyOnLoad(manager);
  // A handle and not a pointer: it can still be asked after the object is freed.
  const Handle<SceneObject> old = MakeHandle(engine->Find("Old"));

  engine->LoadScene("Second");
  EXPECT_NE(engine->Find("Old"), nullptr) << "a load happens at the start of the next frame";
  engine->RunFrames(1, kFrame);
  EXPECT_FALSE(old);
  // Exactly the marker of "Old" has ended; the one on "New" is alive and does not count.
  EXPECT_EQ(Marker::destroyedCount, 1);
  EXPECT_EQ(engine->Find("AudioManager"), &manager);
  ASSERT_NE(engine->Find("New"), nullptr);
  const Marker* marker = engine->Find("New")->GetComponent<Marker>();
  EXPECT_EQ(marker->label, "fresh");
  EXPECT_EQ(marker->sibling, engine->Find("Other"));
  EXPECT_EQ(engine->MainCamera().OrthographicSize(), 5.0f);
  EXPECT_EQ(engine->ActiveScene(), "Second");
}

TEST_F(LayoutTest, AsyncLoadCompletesOnALaterFrame) {
  Write("Scenes/Play.json", R"({"objects": [{"name": "Board"}]})");
  const auto load = engine->LoadSceneAsync("Play");
  // The first frame leaves the load pending and the second completes it, so callers have to watch
  // `isDone` over several frames.
  engine->RunFrames(1, kFrame);
  EXPECT_FALSE(load->isDone);
  engine->RunFrames(1, kFrame);
  EXPECT_TRUE(load->isDone);
  EXPECT_NE(engine->Find("Board"), nullptr);
}

TEST_F(LayoutTest, TemplatesBuildComponentsAndOverrideTheirRoot) {
  Write("Prefabs/Tile.json", R"({"name": "Tile", "scale": 2, "components": [{"type": "SpriteRenderer", "order": 4}],
      "children": [{"name": "Label", "rect": {"size": [200, 50]}, "components": [{"type": "Text", "text": "hi"}]}]})");
  // The entry replaces the template's name and sets a position but gives no scale, so the copy
  // keeps scale 2 from the template.
  Write("Scenes/S.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "order": 2}],
      "children": [{"name": "Copy", "prefab": "Prefabs/Tile", "position": [1, 2, 3]}]}]})");
  engine->LoadScene("S");
  engine->RunFrames(1, kFrame);
  SceneObject* copy = engine->Find("Canvas/Copy");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->LocalScale().x, 2.0f);
  EXPECT_EQ(copy->LocalPosition(), (Vec3{1, 2, 3}));
  EXPECT_EQ(copy->GetComponent<SpriteRenderer>()->Order(), 4);
  EXPECT_EQ(copy->Find("Label")->GetComponent<Text>()->GetText(), "hi");
  // Instantiate builds at once, with no frame in between, and with nothing to override it the root
  // keeps the template's name.
  SceneObject* instance = engine->Instantiate("Prefabs/Tile");
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->Name(), "Tile");
}

TEST_F(LayoutTest, BrokenLayoutsAreLoggedAndSkipped) {
  // Three failures at different depths: text that is not JSON, a scene with no file, and a valid
  // layout naming an unregistered component. Each is logged and the engine runs on.
  Write("Scenes/Broken.json", "{ not json");
  Write("Scenes/Unknown.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
  engine->LoadScene("Broken");
  engine->RunFrames(1, kFrame);
  EXPECT_TRUE(platform::LogContains("\"Scenes/Broken\" is not a valid layout"));
  engine->LoadScene("Missing");
  engine->RunFrames(1, kFrame);
  EXPECT_TRUE(platform::LogContains("scene \"Missing\" could not be loaded"));
  engine->LoadScene("Unknown");
  engine->RunFrames(1, kFrame);
  EXPECT_TRUE(platform::LogContains("unknown component type \"NoSuchThing\""));
  // Only the unknown component is dropped; the object that listed it is still made.
  EXPECT_NE(engine->Find("A"), nullptr);
  EXPECT_EQ(engine->Instantiate("Prefabs/Nothing"), nullptr);
}

TEST_F(LayoutTest, MissingResourcesGiveEmptyResultsAndOneLogLine) {
  Resources& resources = engine->GetResources();
  EXPECT_EQ(resources.LoadPicture("Sprites/Nope"), nullptr);
  // Asked twice on purpose: the failure is remembered, so the count at the end finds a single
  // line.
  EXPECT_EQ(resources.LoadPicture("Sprites/Nope"), nullptr);
  // Each kind of resource has its own empty result: a null pointer for pictures, 0 for clips, an
  // empty optional for text.
  EXPECT_EQ(resources.LoadClip("Sounds/SFX/nope"), 0);
  EXPECT_FALSE(resources.LoadText("LocalizationXML/AOT_none").has_value());
  EXPECT_FALSE(resources.Exists("../../etc/passwd")) << "paths stay inside the asset folder";
  int lines = 0;
  for (const std::string& line : platform::LogLines()) lines += line.find("\"Sprites/Nope\"") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace engine::test
