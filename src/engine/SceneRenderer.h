#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "engine/CanvasMapping.h"
#include "engine/DrawList.h"
#include "engine/FrameDamage.h"
#include "engine/Math.h"
#include "engine/components/Image.h"
#include "engine/components/Text.h"
#include "platform/RenderBackend.h"

namespace engine {

class Engine;
class SceneObject;
class Image;
class Text;
class SpriteRenderer;
class ParticleEffect;

// Draws the scene: canvases behind the world, the world through the main camera (sorted by
// order, then depth), then the canvases in front.
class SceneRenderer {
 public:
  explicit SceneRenderer(Engine& engine);

  // Draws and presents nothing when the frame would look like the one already shown (unless
  // forced); returns whether it drew. Where the output keeps its frame, only the parts that
  // changed are drawn again (a forced frame is drawn whole).
  bool Render(bool force = false);
  bool RenderWorldToPixels(int width, int height, std::vector<std::uint8_t>& rgba);
  // Interface objects that take pointer events, in drawing order (last = topmost).
  std::vector<SceneObject*> PointerTargets() const;

 private:
  // A sprite or a world particle effect (the other one null), in drawing order.
  struct WorldItem {
    int order;
    float z;
    int sequence;
    const SpriteRenderer* sprite;
    const ParticleEffect* effect;
  };
  struct CanvasLayer {
    int order;
    int sequence;
    std::vector<std::function<void()>> draws;
  };

  // Records the frame's drawing calls (the interface in front of the world only when asked).
  void BuildFrame(Vec2 screen, DrawList& out, bool withFrontCanvases);
  void Collect(SceneObject& object, CanvasLayer* canvas, std::vector<WorldItem>& world,
               std::vector<CanvasLayer>& canvases);
  void DrawSprite(const SpriteRenderer& sprite, Vec2 screen) const;
  void DrawWorldParticles(const ParticleEffect& effect, Vec2 screen) const;
  void DrawCanvasParticles(const ParticleEffect& effect) const;
  void DrawImage(const Image& image) const;
  void DrawSlicedFill(const Picture& picture, platform::TextureId texture, const platform::PixelRect& dest,
                      float pixelsPerCanvasUnit, platform::Rgba tint, FillMethod method, float fill) const;
  // The reference canvas on screen: where the game is drawn.
  platform::PixelRect GameColumn() const;
  // Draws the edge pixels of a picture over the whole column across the space beyond it.
  void ContinueEdges(platform::TextureId texture, const platform::PixelRect& source, const platform::PixelRect& dest,
                     platform::Rgba tint) const;
  platform::PixelRect ScreenRect(const SceneObject& object) const;
  // Clips what follows to `rect` within the clip in force; PopClip returns to that clip.
  void PushClip(platform::PixelRect rect) const;
  void PopClip() const;
  void DrawText(const Text& text) const;
  // The label's box on screen and its own pixel size.
  struct TextBox {
    platform::PixelRect box;
    int basePixels = 0;
  };
  TextBox BoxOf(const Text& text) const;
  // Fits the label into its box from `startPixels` down, reusing `cache` while nothing changed.
  const Text::Layout& Fit(const Text& text, Text::Layout& cache, const TextBox& box, int startPixels, bool wrap) const;
  // Counts a shown label into its fit group: the group is drawn at its smallest member's fit.
  void NoteFitGroupMember(const Text& text);
  void DrawWorld(std::vector<WorldItem>& world, Vec2 screen) const;
  // Draws the changed parts of the frame just built over the one shown; false when the whole
  // frame has to be drawn.
  bool DrawChanges(platform::RenderBackend& renderer);
  // Draws the whole frame; its long-unchanged first calls become the renderer's base.
  void DrawWhole(platform::RenderBackend& renderer);
  // Counts how long each call of the new frame has stood unchanged at its place.
  void AgeCalls();
  // Whether the kept base still holds the new frame's first calls.
  bool BaseHolds() const;
  // How many of the new frame's first calls have stood unchanged long enough to be a base.
  std::size_t SteadyLead() const;
  // Compares the frame drawn by parts with the whole frame drawn again, and logs differences.
  void CheckChanges(platform::RenderBackend& renderer) const;

  Engine& _engine;
  CanvasMapping _mapping;
  DrawList* _out = nullptr;  // the list being recorded
  mutable std::vector<platform::PixelRect> _clips;
  std::optional<platform::PixelRect> _letterbox;  // the whole screen, while the game is letter-boxed
  platform::PixelRect _column;  // the reference canvas on screen
  std::unique_ptr<DrawList> _shown = std::make_unique<DrawList>();
  std::unique_ptr<DrawList> _next = std::make_unique<DrawList>();
  bool _hasFrame = false;
  // By fit group: the smallest fit of its shown members, wrapping as the members do.
  std::map<std::string, int, std::less<>> _fitGroups;
  std::vector<FrameDamage::Area> _shownAreas;  // of _shown's calls, when known
  platform::TextureSize _shownOutput;
  std::vector<int> _unchangedFrames;    // by call index: frames drawn without a change there
  std::vector<DrawCommand> _baseCalls;  // the calls the renderer's base holds
  bool _baseRefused = false;            // the renderer keeps no base
  bool _wholeFrames = false;   // GLYPHORA_WHOLE_FRAMES: always draw whole frames
  bool _checkChanges = false;  // GLYPHORA_CHECK_FRAMES: check each frame drawn by parts
};

}  // namespace engine
