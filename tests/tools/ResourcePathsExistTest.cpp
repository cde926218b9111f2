#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "ResourceNameScanner.h"

namespace {

// Every resource that the game's code or a layout file names must be in the built asset
// folder. Names that other work has not made yet show up here first.
TEST(ResourcePaths, EveryNamedResourceExistsInTheAssetFolder) {
  const std::filesystem::path source(GLYPHORA_SOURCE_DIR);
  std::set<std::string> names = ResourceNameScanner::ScanTree(source / "src", {".cpp", ".h"});
  for (const std::string& n : ResourceNameScanner::ScanTree(source / "assets", {".json"})) names.insert(n);
  std::vector<std::string> missing;
  for (const std::string& name : names) {
    if (!ResourceNameScanner::Exists(GLYPHORA_ASSET_DIR, name)) missing.push_back(name);
  }
  for (const std::string& name : missing) std::cout << "missing resource: " << name << "\n";
  EXPECT_TRUE(missing.empty()) << missing.size() << " of " << names.size() << " named resources are missing from "
                               << GLYPHORA_ASSET_DIR;
}

}  // namespace
