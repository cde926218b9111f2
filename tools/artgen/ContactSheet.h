#pragma once

#include <string>

#include "ArtCatalog.h"

namespace artgen {

// Lays out one group of pictures (or the buildings of one age, "age0" … "age7") on a single
// PNG with their names, to look the art over at a glance. "board0" … "board7" instead shows a
// board of that age as the game lays it out (tile and building pivots, row and column steps),
// with buildings of many levels on it, to check that they sit on their tiles.
class ContactSheet {
 public:
  ContactSheet(const ArtCatalog& catalog, const ArtParams& params) : catalog_(catalog), params_(params) {}

  bool Write(const std::string& group, const std::string& file) const;

 private:
  bool WriteBoard(int age, bool winter, const std::string& file) const;

  const ArtCatalog& catalog_;
  const ArtParams& params_;
};

}  // namespace artgen
