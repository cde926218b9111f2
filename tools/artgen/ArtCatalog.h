#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ArtParams.h"
#include "Canvas.h"

namespace artgen {

// Groups for the contact sheets.
enum class ArtGroup { Tiles, Buildings, Backgrounds, Effects, Ui };

// One picture the game loads: its resource name (path without extension), size, how to draw
// it and the sidecar metadata, if any, as a JSON text.
struct ArtItem {
  std::string name;
  int width = 0;
  int height = 0;
  ArtGroup group = ArtGroup::Ui;
  std::function<void(Canvas&)> draw;
  std::string meta;  // empty: no .meta.json sidecar
};

// The full list of pictures, built from the parameters.
class ArtCatalog {
 public:
  explicit ArtCatalog(const ArtParams& params);

  const std::vector<ArtItem>& Items() const { return items_; }

 private:
  void AddTiles();
  void AddBuildings();
  void AddBackgrounds();
  void AddEffects();
  void AddUi();
  void Add(ArtItem item) { items_.push_back(std::move(item)); }

  const ArtParams& params_;
  std::vector<ArtItem> items_;
};

}  // namespace artgen
