/*
 * Replaces the screen pixels around a card's outline with the frame picture's own, partly
 * transparent ones. Read draws the frame picture into a target of its own and reads it back; the
 * constructor then floods inward from the picture's edges to mark what lies outside the outline.
 * Cut maps each screen pixel to picture pixels through one nine-slice axis per direction, and the
 * marks decide whether the screen or the frame picture supplies it. An empty cutout is still
 * usable: Cut then returns the whole screen block, opaque.
 */
#include "ui/screenshot/CardCutout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Picture.h"

namespace glyphora {
namespace {

constexpr std::uint8_t kOpaque = 255;

}  // namespace

CardCutout::CardCutout(std::vector<std::uint8_t> art, int width, int height, std::array<float, 4> border)
    : _art(std::move(art)), _width(width), _height(height), _border(border) {
  // A bad size or a byte count that does not match gives an empty cutout with no outside marks.
  // IsOutside must not be called on it, which is why Cut tests IsEmpty first.
  if (_width <= 0 || _height <= 0 || _art.size() != static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4) {
    _width = 0;
    _height = 0;
    _art.clear();
    return;
  }
  MarkOutside();
}

CardCutout CardCutout::Read(platform::RenderBackend& renderer, const engine::Picture& picture,
                            platform::TextureId texture, platform::Rgba tint) {
  const std::array<float, 4> border{picture.border[0], picture.border[1], picture.border[2], picture.border[3]};
  const platform::TextureId target = texture != 0 ? renderer.CreateTarget(picture.width, picture.height) : 0;
  if (target == 0) return CardCutout({}, 0, 0, border);
  renderer.SetTarget(target);
  renderer.SetClip(nullptr);
  // A new target is transparent: the picture blended over it keeps its own alpha.
  renderer.DrawTexture(texture, {}, {0, 0, static_cast<float>(picture.width), static_cast<float>(picture.height)}, tint,
                       0);
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;
  const bool read = renderer.ReadPixels(rgba, width, height);
  // The target is unbound and then released before the result is tested, so a failed read does not
  // leak it or leave it bound.
  renderer.SetTarget(0);
  renderer.DestroyTexture(target);
  if (!read) return CardCutout({}, 0, 0, border);
  return CardCutout(std::move(rgba), width, height, border);
}

// A flood fill with its own stack instead of recursion, so a large picture cannot exhaust the call
// stack. A partly transparent spot enclosed by opaque pixels is not reached and counts as inside.
void CardCutout::MarkOutside() {
  _outside.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), 0);
  std::vector<std::pair<int, int>> open;
  const auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const std::size_t at = static_cast<std::size_t>(y) * _width + x;
    if (_outside[at] != 0 || _art[at * 4 + 3] == kOpaque) return;
    // Marked when pushed, not when popped, so a pixel enters the stack at most once.
    _outside[at] = 1;
    open.emplace_back(x, y);
  };
  for (int x = 0; x < _width; ++x) {
    visit(x, 0);
    visit(x, _height - 1);
  }
  for (int y = 0; y < _height; ++y) {
    visit(0, y);
    visit(_width - 1, y);
  }
  while (!open.empty()) {
    const auto [x, y] = open.back();
    open.pop_back();
    visit(x - 1, y);
    visit(x + 1, y);
    visit(x, y - 1);
    visit(x, y + 1);
  }
}

// Gives the four cut positions on the screen and in the picture. With 100 screen pixels, a 40
// pixel picture, borders of 10 and scale 2, the screen cuts are 0, 20, 80, 100 and the picture
// cuts 0, 10, 30, 40.
CardCutout::Axis CardCutout::MakeAxis(int screenLength, float artLength, float startBorder, float endBorder, float scale) {
  const float length = static_cast<float>(screenLength);
  float start = startBorder * scale;
  float end = endBorder * scale;
  // Borders wider than the block share it, as the nine-slice drawing shrinks them.
  if (start + end > length && start + end > 0) {
    const float shrink = length / (start + end);
    start *= shrink;
    end *= shrink;
  }
  return {{0, std::round(start), std::round(length - end), length}, {0, startBorder, artLength - endBorder, artLength}};
}

// Linear within each of the three segments: with the cuts above, position 50 gives 10 + 30 * 20 /
// 60 = 20. A segment of no length, such as a zero border, is skipped, which also avoids dividing
// by zero.
float CardCutout::Axis::ToArt(float position) const {
  for (int i = 0; i < 3; ++i) {
    const float span = screen[i + 1] - screen[i];
    if (position <= screen[i + 1] && span > 0) return art[i] + (position - screen[i]) * (art[i + 1] - art[i]) / span;
  }
  return art[3];
}

void CardCutout::Axis::Cover(int pixel, int& first, int& last) const {
  // Keeps float error from pulling in a neighbour: an end computed as 10.00001 would otherwise
  // round up to 11. The clamps then guarantee at least one picture pixel, even when the picture is
  // enlarged.
  constexpr float kSlack = 1e-3f;
  const int end = static_cast<int>(art[3]);
  first = std::clamp(static_cast<int>(std::floor(ToArt(static_cast<float>(pixel)) + kSlack)), 0, end - 1);
  last = std::clamp(static_cast<int>(std::ceil(ToArt(static_cast<float>(pixel + 1)) - kSlack)), first + 1, end);
}

std::vector<std::uint8_t> CardCutout::Cut(const CapturedPicture& screen, float scale) const {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height) * 4, 0);
  if (screen.IsEmpty() || screen.rgb.size() * 4 != out.size() * 3) return {};
  if (IsEmpty() || scale <= 0) {
    // Without the frame picture the screen is all there is.
    for (std::size_t i = 0, o = 0; i < screen.rgb.size(); i += 3, o += 4) {
      std::copy_n(&screen.rgb[i], 3, &out[o]);
      out[o + 3] = kOpaque;
    }
    return out;
  }
  // The border order is left, bottom, right, top. Rows run from the top, so the downward axis
  // starts with the top border.
  const Axis across = MakeAxis(screen.width, static_cast<float>(_width), _border[0], _border[2], scale);
  const Axis down = MakeAxis(screen.height, static_cast<float>(_height), _border[3], _border[1], scale);
  // Column ranges are the same for every row, so they are worked out once, as first and end pairs.
  std::vector<int> columns(static_cast<std::size_t>(screen.width) * 2);
  for (int x = 0; x < screen.width; ++x) across.Cover(x, columns[x * 2], columns[x * 2 + 1]);
  // The clamp lets the outline test ask for the neighbours x - 1 and x + 1 at the sides of the
  // block.
  const auto column = [&](int x, int end) { return columns[std::clamp(x, 0, screen.width - 1) * 2 + end]; };
  for (int y = 0; y < screen.height; ++y) {
    int top = 0;
    int bottom = 0;
    down.Cover(y, top, bottom);
    // The outline itself is taken from the frame picture along its whole length: a pixel next
    // to one that reaches the outside counts as on the outline, so the corners' pixels and the
    // straight edges' pixels come from the same picture and meet without a seam.
    int nearTop = 0;
    int nearBottom = 0;
    int unused = 0;
    down.Cover(std::max(0, y - 1), nearTop, unused);
    down.Cover(std::min(screen.height - 1, y + 1), unused, nearBottom);
    for (int x = 0; x < screen.width; ++x) {
      const int left = column(x, 0);
      const int right = column(x, 1);
      const std::size_t at = (static_cast<std::size_t>(y) * screen.width + x);
      std::uint8_t* pixel = &out[at * 4];
      bool outside = false;
      for (int ay = nearTop; ay < nearBottom && !outside; ++ay) {
        for (int ax = column(x - 1, 0); ax < column(x + 1, 1) && !outside; ++ax) outside = IsOutside(ax, ay);
      }
      if (!outside) {
        std::copy_n(&screen.rgb[at * 3], 3, pixel);
        pixel[3] = kOpaque;
        continue;
      }
      // On or beyond the outline: the frame's own pixels averaged over the screen pixel, the
      // colour taken back from its product with alpha.
      unsigned sum[4] = {0, 0, 0, 0};
      for (int ay = top; ay < bottom; ++ay) {
        for (int ax = left; ax < right; ++ax) {
          const std::uint8_t* art = &_art[(static_cast<std::size_t>(ay) * _width + ax) * 4];
          for (int c = 0; c < 4; ++c) sum[c] += art[c];
        }
      }
      const unsigned count = static_cast<unsigned>((bottom - top) * (right - left));
      const unsigned alpha = (sum[3] + count / 2) / count;
      // The output began as zeros, so skipping leaves the pixel fully transparent. Past this point
      // sum[3] is above zero and can be divided by.
      if (alpha == 0) continue;
      // A single picture pixel with colour 64 and alpha 128 gives (64 * 255 + 64) / 128 = 128. The
      // cap catches colour sums that exceed the alpha sum.
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<std::uint8_t>(std::min(255u, (sum[c] * 255 + sum[3] / 2) / sum[3]));
      pixel[3] = static_cast<std::uint8_t>(alpha);
    }
  }
  return out;
}

}  // namespace glyphora
