/*
 * Looks colours up by name, reporting a miss on stderr, and fills a palette's gaps from another
 * one.
 */
#include "Palette.h"

#include <cstdio>

namespace artgen {

Color Palette::Get(const std::string& name) const {
  const auto it = colors_.find(name);
  if (it == colors_.end()) {
    std::fprintf(stderr, "artgen: palette has no colour \"%s\"\n", name.c_str());
    return Rgb(255, 0, 255);
  }
  return it->second;
}

void Palette::MergeMissing(const Palette& base) {
  for (const auto& [name, color] : base.colors_) {
    // emplace does nothing when the name exists, so this palette's own colours win.
    colors_.emplace(name, color);
  }
}

}  // namespace artgen
