#pragma once

#include <string>

#include "ArtCatalog.h"

namespace artgen {

// Writes the catalogue's pictures as <folder>/<name>.png (plus <name>.meta.json where the
// item has metadata), drawing on several threads. With a scale below 1 the pictures are drawn with
// fewer pixels and their metadata tells the game so ("scale"), so they show at the same size.
class AssetWriter {
 public:
  explicit AssetWriter(std::string folder, double scale = 1.0) : folder_(std::move(folder)), scale_(scale) {}

  // Draws every item whose name starts with `onlyPrefix` (all when empty). False if any file
  // could not be written; the others are still written.
  bool WriteAll(const ArtCatalog& catalog, const std::string& onlyPrefix) const;

 private:
  bool WriteOne(const ArtItem& item) const;

  std::string folder_;
  double scale_;
};

}  // namespace artgen
