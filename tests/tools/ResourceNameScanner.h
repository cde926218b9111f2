#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// Finds the resource paths that source files and layout files name as string literals: texts
// in double quotes that start with one of the resource folders ("Sprites/", "Sounds/",
// "Prefabs/", "Font/", "LocalizationXML/", "Scenes/"). Paths built at run time are skipped:
// a literal holding '*', '%' or '{', ending in '/' or '_' (a prefix such as "Tile_"), or
// followed by '+' (joined to more text) is only a part of a path. Comments in C++ files are
// ignored: a name quoted in a comment is an example, not a use.
class ResourceNameScanner {
 public:
  // Resource names in one text.
  static std::set<std::string> Scan(const std::string& text);
  // `code` without its // and /* */ comments (string and character literals are kept whole).
  static std::string StripComments(const std::string& code);
  // Resource names in every file under `root` whose extension is one of `extensions`.
  static std::set<std::string> ScanTree(const std::filesystem::path& root, const std::vector<std::string>& extensions);
  // True when `assetDir`/<name>.<ext> exists for some extension (a ".meta.json" sidecar alone
  // does not count).
  static bool Exists(const std::filesystem::path& assetDir, const std::string& name);
};
