#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Picture.h"
#include "platform/AudioOutput.h"
#include "platform/RenderBackend.h"

namespace engine {

// Loads resources by path ("Sounds/SFX/button", "Prefabs/Effects/Fireworks",
// "LocalizationXML/AOT_eng", "Font/Roboto-Bold") from the built asset folder. The extension is
// found by trying the kinds that fit. A missing resource is logged once with its path and gives
// an empty result.
class Resources {
 public:
  Resources(std::filesystem::path root, platform::RenderBackend* renderer, platform::AudioOutput* audio);

  const std::filesystem::path& Root() const { return _root; }
  // The file of a resource path with one of the extensions, or empty.
  std::filesystem::path Resolve(std::string_view path, std::initializer_list<const char*> extensions) const;
  bool Exists(std::string_view path) const;

  // The picture's size and metadata; its pixels are decoded when it is first drawn.
  const Picture* LoadPicture(std::string_view path);
  // The texture to draw `picture` with, decoding it now if it is not held (0 when it cannot be).
  platform::TextureId TextureOf(const Picture& picture);
  // Asks for the pixels of a picture that is likely drawn soon (the next level of a building),
  // so a backend that can decodes it ahead, away from the frames. Nothing for a held picture.
  void DecodeAhead(const Picture* picture);
  // Lets go of the decoded pixels of every loaded picture whose path starts with `prefix` (they
  // are decoded again when next drawn). Returns how many were let go.
  int ReleasePictures(std::string_view prefix);
  // Loaded pictures whose pixels are held, and those pixels' size in bytes.
  int DecodedPictureCount() const;
  std::size_t DecodedPictureBytes() const;
  platform::ClipId LoadClip(std::string_view path);
  std::optional<std::string> LoadText(std::string_view path);
  // A parsed layout template ("Prefabs/..."), or null.
  const nlohmann::json* LoadTemplate(std::string_view path);
  platform::FontId LoadFont(std::string_view path, int pixelSize);

  platform::RenderBackend* Renderer() const { return _renderer; }
  platform::AudioOutput* Audio() const { return _audio; }

 private:
  void ReportMissing(std::string_view path, std::string_view kind);
  void ReadPictureMeta(const std::filesystem::path& file, Picture& picture) const;

  std::filesystem::path _root;
  platform::RenderBackend* _renderer;
  platform::AudioOutput* _audio;
  std::map<std::string, std::unique_ptr<Picture>, std::less<>> _pictures;
  std::map<std::string, platform::ClipId, std::less<>> _clips;
  std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> _templates;
  std::map<std::string, platform::FontId, std::less<>> _fonts;
  std::map<std::string, bool, std::less<>> _reported;
};

}  // namespace engine
