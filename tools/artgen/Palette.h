#pragma once

#include <map>
#include <string>

#include "Color.h"

namespace artgen {

// Named colours of one age (or of the interface). Unknown names draw in a loud magenta so a
// missing entry shows on the contact sheet instead of passing unnoticed.
class Palette {
 public:
  Palette() = default;
  explicit Palette(std::map<std::string, Color> colors) : colors_(std::move(colors)) {}

  Color Get(const std::string& name) const;
  bool Has(const std::string& name) const { return colors_.count(name) != 0; }
  void Set(const std::string& name, const Color& c) { colors_[name] = c; }
  // Entries of `base` that this palette does not define are taken over.
  void MergeMissing(const Palette& base);

 private:
  std::map<std::string, Color> colors_;
};

}  // namespace artgen
