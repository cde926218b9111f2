/*
 * Tests the scanner on short snippets and on a small temporary folder. A table gives Scan one text
 * per case with the exact set of names it must return. StripComments is checked through Scan, the
 * same chain ScanTree uses for C++ files, and Exists runs against real files that its test creates
 * and removes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ResourceNameScanner.h"

namespace {

// An empty set means that every literal in the text must be refused.
struct ScanCase {
  const char* text;
  std::set<std::string> expected;
};

class ResourceNameScannerScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ResourceNameScannerScan, FindsWholeResourcePathsOnly) {
  // Comparing whole sets catches extra names as well as missing ones.
  EXPECT_EQ(ResourceNameScanner::Scan(GetParam().text), GetParam().expected);
}

// The last case places two literals side by side: only a '+' marks joined text, so both names
// count.
INSTANTIATE_TEST_SUITE_P(
    Literals, ResourceNameScannerScan,
    ::testing::Values(
        ScanCase{R"(Play("Sounds/SFX/button", 1, false);)", {"Sounds/SFX/button"}},
        ScanCase{R"(a = "Sounds/SFX/button"; b = "Sounds/SFX/Button";)", {"Sounds/SFX/button", "Sounds/SFX/Button"}},
        ScanCase{R"({ "picture": "Sprites/Tiles/Tile_0", "font": "Font/Roboto-Bold" })",
                 {"Sprites/Tiles/Tile_0", "Font/Roboto-Bold"}},
        // Parts of paths that the code completes at run time.
        ScanCase{R"(Load("LocalizationXML/AOT_" + code);)", {}},
        ScanCase{R"(const char* kPrefix = "Sprites/Tiles/Tile_";)", {}},
        ScanCase{R"(Load("Sprites/Buildings/Age%d/Building_%d");)", {}},
        ScanCase{R"(Load(std::format("Sprites/Buildings/Age{}", a));)", {}},
        ScanCase{R"(Glob("Sprites/UI/*");)", {}},
        // Other folders and plain words are not resources.
        ScanCase{R"(Log("Sprites are ready"); Open("Textures/a");)", {}},
        ScanCase{R"(x = "Prefabs/Effects/Fireworks" "Scenes/PlayScene";)",
                 {"Prefabs/Effects/Fireworks", "Scenes/PlayScene"}}));

TEST(ResourceNameScannerComments, NamesInCommentsAreNotUses) {
  // The last line has "//" inside a string. Were it taken for a comment, the Fireworks path after
  // it would be lost.
  const std::string code =
      "// loads \"Sprites/UI/Old\"\n"
      "/* \"Sounds/SFX/gone\" */ Play(\"Sounds/SFX/button\"); // \"Font/Nope\"\n"
      "const char* s = \"a // not a comment\"; Load(\"Prefabs/Effects/Fireworks\");\n";
  EXPECT_EQ(ResourceNameScanner::Scan(ResourceNameScanner::StripComments(code)),
            (std::set<std::string>{"Sounds/SFX/button", "Prefabs/Effects/Fireworks"}));
}

TEST(ResourceNameScannerExists, AcceptsAnyExtensionButNotASidecarAlone) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "scanner_exists";
  // Files left by an interrupted run could otherwise change the answers below.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Sprites" / "UI");
  std::ofstream(dir / "Sprites" / "UI" / "Panel.png") << "x";
  std::ofstream(dir / "Sprites" / "UI" / "Panel.meta.json") << "{}";
  std::ofstream(dir / "Sprites" / "UI" / "Ghost.meta.json") << "{}";
  // Shares its first letters with Panel, as a near miss for the name lookup.
  std::ofstream(dir / "Sprites" / "UI" / "PanelWide.png") << "x";
  EXPECT_TRUE(ResourceNameScanner::Exists(dir, "Sprites/UI/Panel"));
  EXPECT_FALSE(ResourceNameScanner::Exists(dir, "Sprites/UI/Ghost"));
  // "Pan" only begins a file name; the lookup wants a dot right after the name.
  EXPECT_FALSE(ResourceNameScanner::Exists(dir, "Sprites/UI/Pan"));
  // A missing folder must give false instead of throwing.
  EXPECT_FALSE(ResourceNameScanner::Exists(dir, "Sprites/Missing/Panel"));
  std::filesystem::remove_all(dir);
}

}  // namespace
