#include "engine/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Picture.h"
#include "engine/TextLayout.h"
#include "engine/components/Button.h"
#include "engine/components/Canvas.h"
#include "engine/components/Image.h"
#include "engine/components/ScrollView.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/SpriteRenderer.h"
#include "engine/components/Text.h"
#include "platform/Log.h"

namespace engine {
namespace {

platform::Rgba ToRgba(Color c) { return {c.r, c.g, c.b, c.a}; }

// Calls that stood unchanged at the start of the frame for this many drawn frames are kept drawn
// as the renderer's base, which regions start from.
constexpr int kFramesBeforeBase = 120;

bool EnvironmentFlag(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' && *value != '0';
}

// Disabled and pressed buttons dim their own picture.
Color ButtonTint(const SceneObject& object) {
  const Button* button = object.GetComponent<Button>();
  if (button == nullptr) return {};
  if (!button->IsInteractable()) return {0.78f, 0.78f, 0.78f, 0.5f};
  if (button->IsPressedVisual()) return {0.85f, 0.85f, 0.85f, 1};
  return {};
}

platform::PixelRect Intersect(const platform::PixelRect& a, const platform::PixelRect& b) {
  const float left = std::max(a.x, b.x);
  const float top = std::max(a.y, b.y);
  const float right = std::min(a.x + a.w, b.x + b.w);
  const float bottom = std::min(a.y + a.h, b.y + b.h);
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

bool Covers(const platform::PixelRect& outer, const platform::PixelRect& inner) {
  constexpr float kSlack = 0.5f;
  return outer.x <= inner.x + kSlack && outer.y <= inner.y + kSlack && outer.x + outer.w >= inner.x + inner.w - kSlack &&
         outer.y + outer.h >= inner.y + inner.h - kSlack;
}

// Whether `outer` runs from `inner`'s top edge to its bottom edge.
bool ReachesTopAndBottom(const platform::PixelRect& outer, const platform::PixelRect& inner) {
  constexpr float kSlack = 0.5f;
  return outer.y <= inner.y + kSlack && outer.y + outer.h >= inner.y + inner.h - kSlack;
}

// The part of the rectangle's edge that a ray from its centre meets, at `turn` (0 ... 1) of a
// full turn clockwise from straight up.
Vec2 EdgePoint(const platform::PixelRect& r, float turn) {
  const float angle = turn * 6.2831853f;
  const float dx = std::sin(angle);
  const float dy = -std::cos(angle);
  const float tx = std::fabs(dx) > 1e-6f ? (r.w * 0.5f) / std::fabs(dx) : 1e30f;
  const float ty = std::fabs(dy) > 1e-6f ? (r.h * 0.5f) / std::fabs(dy) : 1e30f;
  const float t = std::min(tx, ty);
  return {r.x + r.w * 0.5f + dx * t, r.y + r.h * 0.5f + dy * t};
}

// A radial fill: the picture shown over `fill` of a full turn, clockwise from straight up, as a
// fan of triangles from the centre. `uv` is the picture's part in texture coordinates.
std::vector<platform::TexturedVertex> RadialFan(const platform::PixelRect& dest, const platform::PixelRect& uv, float fill) {
  // Texture coordinates stay within 0 ... 1 (SDL refuses the whole call otherwise).
  const auto vertex = [&](Vec2 p) {
    const float u = std::clamp((p.x - dest.x) / dest.w, 0.0f, 1.0f);
    const float v = std::clamp((p.y - dest.y) / dest.h, 0.0f, 1.0f);
    return platform::TexturedVertex{p.x, p.y, uv.x + u * uv.w, uv.y + v * uv.h};
  };
  // Turns of the corners seen from the centre: top right, bottom right, bottom left, top left.
  const float cornerTurn = std::atan2(dest.w, dest.h) / 6.2831853f;
  const float corners[4] = {cornerTurn, 0.5f - cornerTurn, 0.5f + cornerTurn, 1 - cornerTurn};
  std::vector<Vec2> rim{EdgePoint(dest, 0)};
  for (const float corner : corners) {
    if (corner < fill) rim.push_back(EdgePoint(dest, corner));
  }
  rim.push_back(EdgePoint(dest, fill));
  const Vec2 centre{dest.x + dest.w * 0.5f, dest.y + dest.h * 0.5f};
  std::vector<platform::TexturedVertex> triangles;
  for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
    triangles.push_back(vertex(centre));
    triangles.push_back(vertex(rim[i]));
    triangles.push_back(vertex(rim[i + 1]));
  }
  return triangles;
}

// Nine-slice: corners keep their size, edges and centre stretch.
void DrawNineSlice(DrawList& out, const Picture& picture, platform::TextureId texture, const platform::PixelRect& dest,
                   float pixelsPerCanvasUnitOnScreen, platform::Rgba tint) {
  const float l = picture.border[0], b = picture.border[1], r = picture.border[2], t = picture.border[3];
  const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
  const float k = pixelsPerCanvasUnitOnScreen / picture.pixelsPerCanvasUnit;
  float dl = l * k, dr = r * k, dt = t * k, db = b * k;
  const float shrinkX = dl + dr > dest.w ? dest.w / (dl + dr) : 1.0f;
  const float shrinkY = dt + db > dest.h ? dest.h / (dt + db) : 1.0f;
  dl *= shrinkX, dr *= shrinkX, dt *= shrinkY, db *= shrinkY;
  const float sx[4] = {0, l, w - r, w};
  const float sy[4] = {0, t, h - b, h};
  // Slice edges on whole pixels, so neighbouring slices meet without a hairline gap.
  const float dx[4] = {std::round(dest.x), std::round(dest.x + dl), std::round(dest.x + dest.w - dr), std::round(dest.x + dest.w)};
  const float dy[4] = {std::round(dest.y), std::round(dest.y + dt), std::round(dest.y + dest.h - db), std::round(dest.y + dest.h)};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const platform::PixelRect source{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      const platform::PixelRect target{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      if (source.w <= 0 || source.h <= 0 || target.w <= 0 || target.h <= 0) continue;
      out.AddTexture(texture, source, target, tint, 0);
    }
  }
}

}  // namespace

void SceneRenderer::Collect(SceneObject& object, CanvasLayer* canvas, std::vector<WorldItem>& world,
                            std::vector<CanvasLayer>& canvases) {
  if (!object.IsActiveSelf() || object.IsDestroyPending()) return;
  if (auto* c = object.GetComponent<Canvas>(); c != nullptr && canvas == nullptr) {
    canvases.push_back({c->Order(), static_cast<int>(canvases.size()), {}});
    const std::size_t index = canvases.size() - 1;
    // Children may add canvases (and move the vector); address the layer by index.
    for (const auto& child : object.Children()) {
      Collect(*child, &canvases[index], world, canvases);
    }
    return;
  }
  for (const auto& component : object.Components()) {
    if (!component->IsEnabled()) continue;
    Component* raw = component.get();
    if (auto* sprite = ComponentAs<SpriteRenderer>(raw)) {
      world.push_back({sprite->Order(), object.WorldPosition().z, static_cast<int>(world.size()), sprite, nullptr});
    } else if (auto* effect = ComponentAs<ParticleEffect>(raw)) {
      if (canvas != nullptr) {
        canvas->draws.push_back([this, effect] { DrawCanvasParticles(*effect); });
      } else {
        world.push_back({effect->Order(), object.WorldPosition().z, static_cast<int>(world.size()), nullptr, effect});
      }
    } else if (canvas != nullptr) {
      if (auto* image = ComponentAs<Image>(raw)) canvas->draws.push_back([this, image] { DrawImage(*image); });
      if (auto* text = ComponentAs<Text>(raw)) {
        NoteFitGroupMember(*text);
        canvas->draws.push_back([this, text] { DrawText(*text); });
      }
    }
  }
  // A scroll view shows its content only inside its own rectangle.
  const bool clips = canvas != nullptr && object.GetComponent<ScrollView>() != nullptr;
  const SceneObject* view = &object;
  if (clips) canvas->draws.push_back([this, view] { PushClip(ScreenRect(*view)); });
  // Re-derive the layer pointer: collecting a nested canvas may have grown the vector.
  const std::ptrdiff_t index = canvas != nullptr ? canvas - canvases.data() : -1;
  for (std::size_t i = 0; i < object.Children().size(); ++i) {
    CanvasLayer* layer = index >= 0 ? &canvases[static_cast<std::size_t>(index)] : nullptr;
    Collect(*object.Children()[i], layer, world, canvases);
  }
  if (clips) canvases[static_cast<std::size_t>(index)].draws.push_back([this] { PopClip(); });
}

platform::PixelRect SceneRenderer::ScreenRect(const SceneObject& object) const {
  const Vec2 centre = object.CanvasCenter();
  const Vec2 size = object.CanvasSize();
  const Vec2 topLeft = _mapping.ToScreen({centre.x - size.x * 0.5f, centre.y + size.y * 0.5f});
  return {topLeft.x, topLeft.y, size.x * _mapping.scale, size.y * _mapping.scale};
}

void SceneRenderer::PushClip(platform::PixelRect rect) const {
  if (!_clips.empty()) rect = Intersect(rect, _clips.back());
  _clips.push_back(rect);
  _out->AddClip(rect);
}

void SceneRenderer::PopClip() const {
  if (_clips.empty()) return;
  _clips.pop_back();
  if (_clips.empty()) {
    _out->ClearClip();
  } else {
    _out->AddClip(_clips.back());
  }
}

void SceneRenderer::DrawWorld(std::vector<WorldItem>& world, Vec2 screen) const {
  std::stable_sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // further back first
    return a.sequence < b.sequence;
  });
  for (const WorldItem& item : world) {
    if (item.sprite != nullptr) {
      DrawSprite(*item.sprite, screen);
    } else {
      DrawWorldParticles(*item.effect, screen);
    }
  }
}

void SceneRenderer::BuildFrame(Vec2 screen, DrawList& out, bool withFrontCanvases) {
  _mapping = CanvasMapping::ForScreen(screen);
  std::vector<WorldItem> world;
  std::vector<CanvasLayer> canvases;
  _fitGroups.clear();
  Collect(_engine.Root(), nullptr, world, canvases);
  std::stable_sort(canvases.begin(), canvases.end(), [](const CanvasLayer& a, const CanvasLayer& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
  out.Clear(ToRgba(_engine.MainCamera().Background()));
  // Where the window is wider or taller than the game, the game draws in its column only; the
  // parts that stand for the whole screen (dims, backdrops, side panels) continue beyond it.
  const platform::PixelRect column = GameColumn();
  const bool letterboxed = !Covers(column, {0, 0, screen.x, screen.y});
  // Above and below the column of a tall screen the interface may still reach to the screen's
  // edges (bars kept clear of a phone's notch); only the sides are cut.
  const platform::PixelRect drawable{column.x, 0, column.w, screen.y};
  _out = &out;
  _clips.clear();
  _letterbox.reset();
  if (letterboxed) _letterbox = platform::PixelRect{0, 0, screen.x, screen.y};
  _column = column;
  if (letterboxed) PushClip(drawable);
  for (const CanvasLayer& layer : canvases) {
    if (layer.order >= 0) continue;
    for (const auto& draw : layer.draws) draw();
  }
  DrawWorld(world, screen);
  if (withFrontCanvases) {
    for (const CanvasLayer& layer : canvases) {
      if (layer.order < 0) continue;
      for (const auto& draw : layer.draws) draw();
    }
  }
  if (letterboxed) PopClip();
  _clips.clear();
  _letterbox.reset();
  _out = nullptr;
}

platform::PixelRect SceneRenderer::GameColumn() const {
  const Vec2 topLeft = _mapping.ToScreen({-Canvas::kWidth * 0.5f, Canvas::kHeight * 0.5f});
  return {topLeft.x, topLeft.y, Canvas::kWidth * _mapping.scale, Canvas::kHeight * _mapping.scale};
}

// A picture over the whole column (a backdrop) continues into the bars beside it (or above and
// below it): its edge pixels stretched across them, dimmed a little so the game's edge still
// shows. Drawn in the picture's place, so a dialog's backdrop covers what lies beyond the column
// under it as well.
void SceneRenderer::ContinueEdges(platform::TextureId texture, const platform::PixelRect& source,
                                  const platform::PixelRect& dest, platform::Rgba tint) const {
  const platform::PixelRect& column = _column;
  const platform::PixelRect& screen = *_letterbox;
  const platform::Rgba dim{tint.r * 0.85f, tint.g * 0.85f, tint.b * 0.85f, tint.a};
  const platform::PixelRect& d = dest;
  // The bars reach 2 pixels into the column, under the picture: the column's edges fall on whole
  // pixels by rounding and the picture's by cutting off, which can leave a pixel between them.
  constexpr float kOverlap = 2;
  _out->ClearClip();
  if (column.x > 0.5f) {
    _out->AddTexture(texture, {source.x, source.y, 1, source.h}, {0, d.y, column.x + kOverlap, d.h}, dim, 0);
    const float right = column.x + column.w - kOverlap;
    _out->AddTexture(texture, {source.x + source.w - 1, source.y, 1, source.h}, {right, d.y, screen.w - right, d.h}, dim, 0);
  }
  if (column.y > 0.5f) {
    _out->AddTexture(texture, {source.x, source.y, source.w, 1}, {d.x, 0, d.w, column.y + kOverlap}, dim, 0);
    const float bottom = column.y + column.h - kOverlap;
    _out->AddTexture(texture, {source.x, source.y + source.h - 1, source.w, 1}, {d.x, bottom, d.w, screen.h - bottom}, dim, 0);
  }
  _out->AddClip(_clips.front());
}

SceneRenderer::SceneRenderer(Engine& engine)
    : _engine(engine),
      _wholeFrames(EnvironmentFlag("GLYPHORA_WHOLE_FRAMES")),
      _checkChanges(EnvironmentFlag("GLYPHORA_CHECK_FRAMES")) {}

bool SceneRenderer::Render(bool force) {
  platform::RenderBackend* renderer = _engine.Renderer();
  if (renderer == nullptr) return false;
  BuildFrame(_engine.ScreenSize(), *_next, true);
  if (!force && _hasFrame && *_next == *_shown) return false;
  std::swap(_next, _shown);
  const platform::TextureSize output = renderer->OutputSize();
  const bool byParts = !force && _hasFrame && !_wholeFrames && renderer->KeepsFrame() &&
                       output.width == _shownOutput.width && output.height == _shownOutput.height;
  if (_hasFrame) AgeCalls();
  _hasFrame = true;
  _shownOutput = output;
  if (byParts && DrawChanges(*renderer)) return true;
  _shownAreas.clear();
  DrawWhole(*renderer);
  return true;
}

void SceneRenderer::AgeCalls() {
  const std::vector<DrawCommand>& before = _next->Commands();
  const std::vector<DrawCommand>& now = _shown->Commands();
  _unchangedFrames.resize(now.size(), 0);
  for (std::size_t i = 0; i < now.size(); ++i) {
    _unchangedFrames[i] = i < before.size() && now[i] == before[i] ? _unchangedFrames[i] + 1 : 0;
  }
}

bool SceneRenderer::BaseHolds() const {
  const std::vector<DrawCommand>& now = _shown->Commands();
  return !_baseCalls.empty() && _baseCalls.size() <= now.size() &&
         std::equal(_baseCalls.begin(), _baseCalls.end(), now.begin());
}

std::size_t SceneRenderer::SteadyLead() const {
  const std::vector<DrawCommand>& calls = _shown->Commands();
  std::size_t lead = 0;
  while (lead < calls.size() && lead < _unchangedFrames.size() && _unchangedFrames[lead] >= kFramesBeforeBase &&
         calls[lead].kind != DrawCommand::Kind::Clip && calls[lead].kind != DrawCommand::Kind::NoClip) {
    ++lead;
  }
  return lead;
}

void SceneRenderer::DrawWhole(platform::RenderBackend& renderer) {
  const std::vector<DrawCommand>& calls = _shown->Commands();
  const std::size_t base = _wholeFrames || _baseRefused ? 0 : SteadyLead();
  renderer.BeginFrame(_shown->Background());
  for (std::size_t i = 0; i < base; ++i) DrawList::Run(calls[i], renderer);
  _baseCalls.clear();
  if (base > 0) {
    _baseRefused = !renderer.KeepBase();
    if (!_baseRefused) _baseCalls.assign(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(base));
  }
  _shown->Execute(renderer, base);
}

bool SceneRenderer::DrawChanges(platform::RenderBackend& renderer) {
  if (!BaseHolds()) {
    if (!_baseCalls.empty()) renderer.DropBase();
    _baseCalls.clear();
    // The long-unchanged first calls (the backdrop and the board's tiles) become a new base
    // with a whole frame.
    if (!_baseRefused && SteadyLead() > 0) return false;
  }
  const FrameDamage damage(*_next, _shownAreas, *_shown, renderer);
  if (damage.WholeFrame()) return false;
  _shownAreas = damage.AfterAreas();
  damage.Redraw(*_shown, renderer, _baseCalls.size());
  if (_checkChanges) CheckChanges(renderer);
  return true;
}

void SceneRenderer::CheckChanges(platform::RenderBackend& renderer) const {
  std::vector<std::uint8_t> byParts;
  std::vector<std::uint8_t> whole;
  int w = 0;
  int h = 0;
  if (!renderer.ReadPixels(byParts, w, h)) return;
  _shown->DrawFrame(renderer);
  if (!renderer.ReadPixels(whole, w, h) || whole.size() != byParts.size()) return;
  std::size_t differing = 0;
  int largest = 0;
  int at = -1;
  for (std::size_t i = 0; i < whole.size(); i += 4) {
    int most = 0;
    for (std::size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(int{whole[i + k]} - int{byParts[i + k]}));
    if (most > 0) ++differing;
    if (most > largest) at = static_cast<int>(i / 4);
    largest = std::max(largest, most);
  }
  if (differing > 0) {
    platform::LogWarning("frame check: " + std::to_string(differing) + " pixels drawn by parts differ from the whole " +
                         "frame, by up to " + std::to_string(largest) + " at " + std::to_string(at % w) + "," +
                         std::to_string(at / w));
  }
}

// The camera's view: the canvases behind the world and the world, without the interface in
// front. Drawn straight into the target: BeginFrame would return drawing to the output and clear
// the frame already drawn there.
bool SceneRenderer::RenderWorldToPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
  platform::RenderBackend* renderer = _engine.Renderer();
  const platform::TextureId target = renderer->CreateTarget(width, height);
  if (target == 0) return false;
  const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  const CanvasMapping outputMapping = _mapping;
  DrawList view;
  BuildFrame(screen, view, false);
  renderer->SetTarget(target);
  renderer->SetClip(nullptr);
  renderer->FillRect({0, 0, screen.x, screen.y}, view.Background());
  view.Execute(*renderer);
  int w = 0;
  int h = 0;
  const bool read = renderer->ReadPixels(rgba, w, h);
  renderer->SetTarget(0);
  renderer->DestroyTexture(target);
  _mapping = outputMapping;
  return read;
}

void SceneRenderer::DrawSprite(const SpriteRenderer& sprite, Vec2 screen) const {
  const Picture* picture = sprite.GetPicture();
  if (picture == nullptr || !sprite.IsVisible()) return;
  const SceneObject& object = sprite.Owner();
  const Vec3 position = object.WorldPosition();
  const Vec3 scale = object.WorldScale();
  const Vec2 size = picture->WorldSize();
  const float w = size.x * std::fabs(scale.x);
  const float h = size.y * std::fabs(scale.y);
  if (w <= 0 || h <= 0) return;
  const Camera& camera = _engine.MainCamera();
  const float ppu = camera.PixelsPerUnit(screen.y);
  const Vec2 topLeft = camera.WorldToScreen({position.x - picture->pivot.x * w, position.y + (1 - picture->pivot.y) * h, 0}, screen);
  _out->AddTexture(_engine.GetResources().TextureOf(*picture), {}, {topLeft.x, topLeft.y, w * ppu, h * ppu}, ToRgba(sprite.GetColor()),
                   object.Rotation());
}

void SceneRenderer::DrawWorldParticles(const ParticleEffect& effect, Vec2 screen) const {
  const Picture* picture = effect.GetPicture();
  if (picture == nullptr) return;
  const SceneObject& object = effect.Owner();
  const Vec3 origin = object.WorldPosition();
  const Vec3 scale = object.WorldScale();
  const Camera& camera = _engine.MainCamera();
  const float ppu = camera.PixelsPerUnit(screen.y);
  const platform::TextureId texture = _engine.GetResources().TextureOf(*picture);
  for (const auto& p : effect.Particles()) {
    const float f = p.age / p.lifetime;
    const float size = effect.SizeAt(f) * std::fabs(scale.x);
    const Vec2 centre = camera.WorldToScreen({origin.x + p.position.x * scale.x, origin.y + p.position.y * scale.y, 0}, screen);
    const float px = size * ppu;
    _out->AddTexture(texture, {}, {centre.x - px * 0.5f, centre.y - px * 0.5f, px, px},
                     ToRgba(effect.ColorAt(f)), p.rotation);
  }
}

void SceneRenderer::DrawCanvasParticles(const ParticleEffect& effect) const {
  const Picture* picture = effect.GetPicture();
  if (picture == nullptr) return;
  const SceneObject& object = effect.Owner();
  const Vec3 origin = object.WorldPosition();
  const Vec3 scale = object.WorldScale();
  const platform::TextureId texture = _engine.GetResources().TextureOf(*picture);
  for (const auto& p : effect.Particles()) {
    const float f = p.age / p.lifetime;
    // Sizes of canvas particles are in canvas units.
    const float size = effect.SizeAt(f) * std::fabs(scale.x) * _mapping.scale;
    const Vec2 centre = _mapping.ToScreen({origin.x + p.position.x * scale.x, origin.y + p.position.y * scale.y});
    _out->AddTexture(texture, {}, {centre.x - size * 0.5f, centre.y - size * 0.5f, size, size},
                     ToRgba(effect.ColorAt(f)), p.rotation);
  }
}

void SceneRenderer::DrawImage(const Image& image) const {
  const SceneObject& object = image.Owner();
  const Vec2 centre = object.CanvasCenter();
  const Vec2 size = object.CanvasSize();
  const Vec2 topLeft = _mapping.ToScreen({centre.x - size.x * 0.5f, centre.y + size.y * 0.5f});
  platform::PixelRect dest{topLeft.x, topLeft.y, size.x * _mapping.scale, size.y * _mapping.scale};
  const platform::Rgba tint = ToRgba(image.GetColor() * ButtonTint(object));
  if (tint.a <= 0.0f || dest.w <= 0 || dest.h <= 0) return;
  const Picture* picture = image.GetPicture();
  const FillMethod method = image.GetFillMethod();
  // Over a letter-boxed game, a part outside any scroll view that spans the game's column stands
  // for the whole screen and continues beyond the column.
  const bool atTop = _letterbox && _clips.size() == 1;
  if (picture == nullptr) {
    if (atTop && Covers(dest, _column)) {
      // A plain colour over the whole game (a dim under a dialog) covers the bars beside it too.
      _out->ClearClip();
      _out->AddFill(*_letterbox, tint);
      _out->AddClip(_clips.front());
      return;
    }
    _out->AddFill(dest, tint);
    return;
  }
  const platform::TextureId texture = _engine.GetResources().TextureOf(*picture);
  const float fill = image.FillAmount();
  if (method != FillMethod::None && fill <= 0) return;
  const bool mayContinue = atTop && object.Rotation() == 0 && method == FillMethod::None;
  if (picture->HasBorder()) {
    if (mayContinue && ReachesTopAndBottom(dest, _column)) {
      // A framed panel the game's full height (a side panel) runs the screen's full height; the
      // clip leaves the space above and below the column open.
      const float bottom = std::max(dest.y + dest.h, _letterbox->y + _letterbox->h);
      dest.y = std::min(dest.y, _letterbox->y);
      dest.h = bottom - dest.y;
    }
    DrawSlicedFill(*picture, texture, dest, _mapping.scale * object.WorldScale().x, tint, method, fill);
    return;
  }
  platform::PixelRect source{0, 0, static_cast<float>(picture->width), static_cast<float>(picture->height)};
  if (mayContinue && tint.a >= 1 && Covers(dest, _column) && _engine.Renderer() != nullptr &&
      _engine.Renderer()->IsOpaque(texture)) {
    ContinueEdges(texture, source, dest, tint);
  }
  switch (method) {
    case FillMethod::Horizontal:
      source.w *= fill;
      dest.w *= fill;
      break;
    case FillMethod::Vertical:
      source.y += source.h * (1 - fill);
      source.h *= fill;
      dest.y += dest.h * (1 - fill);
      dest.h *= fill;
      break;
    case FillMethod::Radial:
      if (fill < 1) {
        _out->AddTriangles(texture, RadialFan(dest, {0, 0, 1, 1}, fill), tint);
        return;
      }
      break;
    case FillMethod::None: break;
  }
  if (source.w <= 0 || source.h <= 0) return;
  _out->AddTexture(texture, source, dest, tint, object.Rotation());
}

// A nine-slice picture filled horizontally (from the left) or vertically (from the bottom) is
// drawn as a shorter nine-slice, so the filled part keeps its rounded ends; one shorter than its
// two ends shows that much of a picture just long enough for them.
void SceneRenderer::DrawSlicedFill(const Picture& picture, platform::TextureId texture, const platform::PixelRect& dest,
                                   float pixelsPerCanvasUnit, platform::Rgba tint, FillMethod method, float fill) const {
  const bool horizontal = method == FillMethod::Horizontal;
  if ((!horizontal && method != FillMethod::Vertical) || fill >= 1) {
    DrawNineSlice(*_out, picture, texture, dest, pixelsPerCanvasUnit, tint);
    return;
  }
  const float k = pixelsPerCanvasUnit / picture.pixelsPerCanvasUnit;
  const float ends = horizontal ? (picture.border[0] + picture.border[2]) * k : (picture.border[1] + picture.border[3]) * k;
  const float full = horizontal ? dest.w : dest.h;
  const float shown = full * fill;
  const float drawn = std::min(full, std::max(shown, ends));
  platform::PixelRect part = dest;
  platform::PixelRect visible = dest;
  if (horizontal) {
    part.w = drawn;
    visible.w = shown;
  } else {
    part.y += dest.h - drawn;
    part.h = drawn;
    visible.y += dest.h - shown;
    visible.h = shown;
  }
  if (drawn > shown) PushClip(visible);
  DrawNineSlice(*_out, picture, texture, part, pixelsPerCanvasUnit, tint);
  if (drawn > shown) PopClip();
}

SceneRenderer::TextBox SceneRenderer::BoxOf(const Text& text) const {
  const SceneObject& object = text.Owner();
  const Vec2 centre = object.CanvasCenter();
  const Vec2 size = object.CanvasSize();
  const Vec2 topLeft = _mapping.ToScreen({centre.x - size.x * 0.5f, centre.y + size.y * 0.5f});
  return {{topLeft.x, topLeft.y, size.x * _mapping.scale, size.y * _mapping.scale},
          std::max(4, static_cast<int>(std::lround(text.Size() * _mapping.scale * object.WorldScale().y)))};
}

const Text::Layout& SceneRenderer::Fit(const Text& text, Text::Layout& cache, const TextBox& box, int startPixels,
                                       bool wrap) const {
  const int boxW = static_cast<int>(box.box.w);
  const int boxH = static_cast<int>(box.box.h);
  if (cache.text == text.GetText() && cache.basePixels == startPixels && cache.boxWidth == boxW &&
      cache.boxHeight == boxH && cache.wrap == wrap && cache.font == text.Font()) {
    return cache;
  }
  // Wrap first, then shrink until the text fits its box, so no translation is clipped.
  Resources& resources = _engine.GetResources();
  const FittedText fitted =
      FitText(*_engine.Renderer(), [&](int pixels) { return resources.LoadFont(text.Font(), pixels); }, text.GetText(),
              box.box.w, box.box.h, startPixels, wrap);
  cache = {text.GetText(), startPixels, boxW, boxH, wrap, text.Font(), fitted.pixels, JoinLines(fitted.lines)};
  return cache;
}

void SceneRenderer::NoteFitGroupMember(const Text& text) {
  if (text.FitGroup().empty() || text.GetText().empty() || text.GetColor().a <= 0) return;
  const TextBox box = BoxOf(text);
  const int pixels = Fit(text, text.CachedOwnFit(), box, box.basePixels, text.Wraps()).pixels;
  const auto [it, added] = _fitGroups.emplace(text.FitGroup(), pixels);
  if (!added) it->second = std::min(it->second, pixels);
}

void SceneRenderer::DrawText(const Text& text) const {
  if (text.GetText().empty() || text.GetColor().a <= 0) return;
  const TextBox box = BoxOf(text);
  int startPixels = box.basePixels;
  if (const auto group = _fitGroups.find(text.FitGroup()); !text.FitGroup().empty() && group != _fitGroups.end()) {
    startPixels = std::min(startPixels, group->second);
  }
  const Text::Layout& layout = Fit(text, text.CachedLayout(), box, startPixels, text.Wraps());
  const platform::FontId font = _engine.GetResources().LoadFont(text.Font(), layout.pixels);
  if (font == 0) return;
  _out->AddText(font, layout.lines, box.box, text.Align(), ToRgba(text.GetColor()));
}

std::vector<SceneObject*> SceneRenderer::PointerTargets() const {
  struct Layer {
    int order;
    int sequence;
    std::vector<SceneObject*> targets;
  };
  std::vector<Layer> layers;
  std::function<void(SceneObject&, int)> walk = [&](SceneObject& object, int layer) {
    if (!object.IsActiveSelf() || object.IsDestroyPending()) return;
    if (auto* c = object.GetComponent<Canvas>(); c != nullptr && layer < 0) {
      layers.push_back({c->Order(), static_cast<int>(layers.size()), {}});
      layer = static_cast<int>(layers.size()) - 1;
    }
    if (layer >= 0) {
      const auto* image = object.GetComponent<Image>();
      const auto* text = object.GetComponent<Text>();
      if ((image != nullptr && image->IsRaycastTarget() && image->IsEnabled()) ||
          (text != nullptr && text->IsRaycastTarget())) {
        layers[static_cast<std::size_t>(layer)].targets.push_back(&object);
      }
    }
    for (std::size_t i = 0; i < object.Children().size(); ++i) walk(*object.Children()[i], layer);
  };
  walk(_engine.Root(), -1);
  std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
  std::vector<SceneObject*> targets;
  for (const Layer& layer : layers) targets.insert(targets.end(), layer.targets.begin(), layer.targets.end());
  return targets;
}

}  // namespace engine
