#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace artgen {

// An RGBA colour with components in 0…1; the drawing code shades and mixes these.
struct Color {
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
  double a = 1.0;

  // Multiplies the colour channels (f < 1 darkens, f > 1 lightens), keeping alpha.
  Color Shade(double f) const {
    return {std::clamp(r * f, 0.0, 1.0), std::clamp(g * f, 0.0, 1.0), std::clamp(b * f, 0.0, 1.0), a};
  }
  // Moves the colour towards white by t (0…1).
  Color Lighten(double t) const { return Mix(Color{1, 1, 1, a}, t); }
  // Moves the colour towards black by t (0…1).
  Color Darken(double t) const { return Mix(Color{0, 0, 0, a}, t); }
  Color Mix(const Color& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
  }
  Color WithAlpha(double alpha) const { return {r, g, b, alpha}; }

  // Parses "#rrggbb" or "#rrggbbaa"; returns false on anything else.
  static bool Parse(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    auto hex = [&](size_t i, double& v) {
      const auto nib = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
      };
      const int hi = nib(text[i]);
      const int lo = nib(text[i + 1]);
      if (hi < 0 || lo < 0) return false;
      v = (hi * 16 + lo) / 255.0;
      return true;
    };
    Color c;
    if (!hex(1, c.r) || !hex(3, c.g) || !hex(5, c.b)) return false;
    if (text.size() == 9 && !hex(7, c.a)) return false;
    out = c;
    return true;
  }
};

inline Color Rgb(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

}  // namespace artgen
