/*
 * Turns resource paths into files under the root folder and hands out pictures, clips, templates
 * and fonts from per-kind caches, while text is read anew on each call. A loader looks in its
 * cache, calls Resolve to find the file, loads it and stores the outcome, failures included, so a
 * missing resource is not searched for again. Pictures load in two stages: LoadPicture reads only
 * size and metadata, and TextureOf decodes the pixels when they are needed. ReleasePictures undoes
 * the second stage alone.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "platform/PngSize.h"

namespace engine {

Resources::Resources(std::filesystem::path root, platform::RenderBackend* renderer, platform::AudioOutput* audio)
    : _root(std::move(root)), _renderer(renderer), _audio(audio) {}

// The extensions are tried in the order given and the first regular file wins: with {".wav",
// ".ogg"}, "a/b" gives "a/b.wav" even if "a/b.ogg" exists too. The extension is appended, not
// substituted, so a dot inside the path is kept.
std::filesystem::path Resources::Resolve(std::string_view path, std::initializer_list<const char*> extensions) const {
  // Resource paths never leave the asset folder.
  if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) return {};
  for (const char* extension : extensions) {
    std::filesystem::path file = _root / (std::string(path) + extension);
    // With an error_code the check returns false on a file system error instead of throwing, and
    // the next extension is tried.
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) return file;
  }
  return {};
}

bool Resources::Exists(std::string_view path) const {
  return !Resolve(path, {".png", ".wav", ".ogg", ".json", ".xml", ".txt", ".ttf", ".otf", ".ttc"}).empty();
}

void Resources::ReportMissing(std::string_view path, std::string_view kind) {
  // The kind is part of the key, so one path missing both as a picture and as an audio clip is
  // logged once for each.
  const std::string key = std::string(kind) + ":" + std::string(path);
  if (_reported.contains(key)) return;
  _reported.emplace(key, true);
  platform::LogWarning("Resources: missing " + std::string(kind) + " \"" + std::string(path) + "\"");
}

void Resources::ReadPictureMeta(const std::filesystem::path& file, Picture& picture) const {
  std::filesystem::path meta = file;
  // Replaces ".png", so "a/b.png" is described by "a/b.meta.json".
  meta.replace_extension(".meta.json");
  std::ifstream in(meta);
  // The metadata is optional: without the file the picture keeps its default pivot, border and
  // scale, and nothing is logged.
  if (!in) return;
  // The false argument turns parse exceptions off; bad JSON comes back as a discarded value, which
  // is tested below.
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    platform::LogWarning("Resources: unreadable picture metadata \"" + meta.string() + "\"");
    return;
  }
  if (auto it = json.find("pivot"); it != json.end() && it->is_array() && it->size() == 2) {
    picture.pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  }
  if (auto it = json.find("border"); it != json.end() && it->is_array() && it->size() == 4) {
    for (int i = 0; i < 4; ++i) picture.border[i] = (*it)[i].get<float>();
  }
  if (auto it = json.find("scale"); it != json.end() && it->is_number() && it->get<float>() > 0) {
    // Pictures drawn at another density than 2x: "scale" 1 means drawn at on-screen size.
    const float scale = it->get<float>();
    // Both densities follow from the one number: "scale" 1 gives 100 pixels per unit and 1 per
    // canvas unit, "scale" 2 gives 200 and 2. Zero and negative values are ignored.
    picture.pixelsPerUnit = 100 * scale;
    picture.pixelsPerCanvasUnit = scale;
  }
}

// The returned pointer belongs to the cache. Entries are not erased in this class, so the pointer
// stays usable after ReleasePictures and for as long as this object lives.
const Picture* Resources::LoadPicture(std::string_view path) {
  if (auto it = _pictures.find(path); it != _pictures.end()) return it->second.get();
  const std::filesystem::path file = Resolve(path, {".png"});
  std::unique_ptr<Picture> picture;
  if (!file.empty() && _renderer != nullptr) {
    if (const std::optional<platform::TextureSize> size = platform::ReadPngSize(file)) {
      picture = std::make_unique<Picture>();
      picture->path = std::string(path);
      picture->file = file;
      picture->width = size->width;
      picture->height = size->height;
      ReadPictureMeta(file, *picture);
    } else {
      platform::LogWarning("Resources: \"" + file.string() + "\" is not a PNG picture");
    }
  }
  // Also reached when there is no renderer or the file is not a PNG, so the latter logs two
  // warnings.
  if (!picture) ReportMissing(path, "picture");
  // Taken before the move below, which empties `picture`. A null is cached as well, so a later
  // call returns it without looking at the disk.
  const Picture* result = picture.get();
  _pictures.emplace(std::string(path), std::move(picture));
  return result;
}

// The texture is written back into the picture although it is passed as const, so later draws
// reuse it. A picture without a file, such as one made from pixels, just returns the texture it
// has.
platform::TextureId Resources::TextureOf(const Picture& picture) {
  if (picture.texture != 0 || picture.file.empty() || picture.undecodable || _renderer == nullptr) return picture.texture;
  picture.texture = _renderer->LoadTexture(picture.file);  // the backend logs a failure
  // Remembers a failed decode; otherwise the file would be tried again each time the picture is
  // drawn.
  picture.undecodable = picture.texture == 0;
  return picture.texture;
}

void Resources::DecodeAhead(const Picture* picture) {
  if (picture == nullptr || picture->texture != 0 || picture->file.empty() || picture->undecodable || _renderer == nullptr) {
    return;
  }
  _renderer->PrefetchPicture(picture->file);
}

int Resources::ReleasePictures(std::string_view prefix) {
  int released = 0;
  // The map is sorted by path, so the matches form one run that begins at lower_bound, and the
  // loop ends at the first path without the prefix. The match is on plain text: "Levels/1" also
  // covers "Levels/10/a".
  for (auto it = _pictures.lower_bound(prefix); it != _pictures.end() && it->first.starts_with(prefix); ++it) {
    Picture* picture = it->second.get();
    if (picture == nullptr || picture->texture == 0 || picture->file.empty()) continue;
    _renderer->DestroyTexture(picture->texture);
    // Zero marks the pixels as not held, which makes TextureOf decode them again. The Picture
    // itself stays, so pointers to it remain valid.
    picture->texture = 0;
    ++released;
  }
  return released;
}

int Resources::DecodedPictureCount() const {
  return static_cast<int>(std::count_if(_pictures.begin(), _pictures.end(), [](const auto& entry) {
    return entry.second && entry.second->texture != 0 && !entry.second->file.empty();
  }));
}

std::size_t Resources::DecodedPictureBytes() const {
  std::size_t bytes = 0;
  for (const auto& [path, picture] : _pictures) {
    if (picture && picture->texture != 0 && !picture->file.empty()) {
      // Counts 4 bytes per pixel: a 100 by 50 picture adds 20000. Widening to size_t before
      // multiplying keeps large pictures from overflowing int.
      bytes += static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height) * 4;
    }
  }
  return bytes;
}

platform::ClipId Resources::LoadClip(std::string_view path) {
  if (auto it = _clips.find(path); it != _clips.end()) return it->second;
  const std::filesystem::path file = Resolve(path, {".wav", ".ogg"});
  platform::ClipId clip = 0;
  if (!file.empty() && _audio != nullptr) clip = _audio->LoadClip(file);
  // A clip id of 0 means failure, whether the file is absent, there is no audio output or the
  // backend refused it. It is cached like a good id.
  if (clip == 0) ReportMissing(path, "audio clip");
  _clips.emplace(std::string(path), clip);
  return clip;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  const std::filesystem::path file = Resolve(path, {".xml", ".txt", ".json"});
  // Binary mode keeps the bytes as they are in the file, line ends included.
  std::ifstream in(file, std::ios::binary);
  if (file.empty() || !in) {
    ReportMissing(path, "text asset");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const nlohmann::json* Resources::LoadTemplate(std::string_view path) {
  if (auto it = _templates.find(path); it != _templates.end()) return it->second.get();
  std::unique_ptr<nlohmann::json> parsed;
  const std::filesystem::path file = Resolve(path, {".json"});
  // An empty path from Resolve and a file that cannot be opened both go to the else branch and are
  // reported as missing; a file that opens but holds no JSON object gets its own warning instead.
  if (std::ifstream in(file); !file.empty() && in) {
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
      platform::LogWarning("Resources: template \"" + std::string(path) + "\" is not a valid layout");
    } else {
      parsed = std::make_unique<nlohmann::json>(std::move(json));
    }
  } else {
    ReportMissing(path, "template");
  }
  const nlohmann::json* result = parsed.get();
  // A null is stored for a missing or invalid template too, so a file corrected while the program
  // runs is not picked up.
  _templates.emplace(std::string(path), std::move(parsed));
  return result;
}

platform::FontId Resources::LoadFont(std::string_view path, int pixelSize) {
  // Each pixel size is a font of its own: "Font/A" at 24 is cached as "Font/A@24", apart from
  // "Font/A@32".
  const std::string key = std::string(path) + "@" + std::to_string(pixelSize);
  if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
  // A font path may also name its file with the extension ("Arial.ttf", the built-in font).
  const std::filesystem::path file = Resolve(path, {".ttf", ".otf", ".ttc", ""});
  platform::FontId font = 0;
  if (!file.empty() && _renderer != nullptr) {
    // A collection's face comes from "<font>.meta.json": {"face": n}.
    int face = 0;
    std::filesystem::path meta = file;
    meta.replace_extension(".meta.json");
    if (std::ifstream in(meta); in) {
      const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
      // Face 0 is kept when the metadata is absent, unreadable or has no integer "face".
      if (json.is_object() && json.contains("face") && json["face"].is_number_integer()) face = json["face"].get<int>();
    }
    font = _renderer->LoadFont(file, face, pixelSize);
  }
  if (font == 0) ReportMissing(path, "font");
  _fonts.emplace(key, font);
  return font;
}

}  // namespace engine
