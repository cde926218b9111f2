#pragma once

#include <string>

#include "ArtCatalog.h"

namespace artgen {

// Lays out one group of pictures (or the buildings of one age, "age0" … "age7") on a single
// PNG with their names, to look the art over at a glance.
class ContactSheet {
 public:
  explicit ContactSheet(const ArtCatalog& catalog) : catalog_(catalog) {}

  bool Write(const std::string& group, const std::string& file) const;

 private:
  const ArtCatalog& catalog_;
};

}  // namespace artgen
