/*
 * Sets up what a test needs to run the engine on made-up assets. ToneWav and Table return file
 * contents as strings, TempAssets::Write puts such content under a private folder, and MakeEngine
 * builds an engine on that folder's Path(). CountLogLines then tells what was logged. The folder
 * goes when its TempAssets does, so that object has to outlive an engine that still reads from it.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/Engine.h"
#include "platform/Log.h"

namespace glyphora::test {

constexpr float kFrame = 1.0f / 60.0f;

// A fresh asset folder under the system temp folder, removed at the end.
class TempAssets {
 public:
  TempAssets() {
    // mkdtemp needs a writable string ending in six X characters and replaces them in place, so
    // `pattern` holds the real folder name after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "glyphora-services-XXXXXX").string();
    _path = mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
  }
  ~TempAssets() {
    // The error_code overload reports a failed removal here instead of throwing, which would end
    // the process from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  void Write(const std::filesystem::path& relative, std::string_view content) const {
    const std::filesystem::path file = _path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }

 private:
  std::filesystem::path _path;
};

// An engine over `assetRoot` with the given device language and audio output.
inline std::unique_ptr<engine::Engine> MakeEngine(const std::filesystem::path& assetRoot, std::string language = "en",
                                                  std::unique_ptr<platform::AudioOutput> audio = nullptr) {
  engine::EngineConfig config;
  config.assetRoot = assetRoot;
  config.device.language = std::move(language);
  config.audio = std::move(audio);
  return std::make_unique<engine::Engine>(std::move(config));
}

inline int CountLogLines(std::string_view fragment) {
  const auto lines = platform::LogLines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
}

// A mono 16-bit WAV of a quiet 440 Hz tone.
inline std::string ToneWav(float seconds, int sampleRate = 22050) {
  const auto frames = static_cast<std::uint32_t>(seconds * static_cast<float>(sampleRate));
  std::string wav;
  const auto put = [&wav](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  wav += "RIFF";
  // The RIFF size counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk and 8 for
  // the data header, then two per frame.
  put(36 + frames * 2, 4);
  wav += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(static_cast<std::uint32_t>(sampleRate), 4);
  put(static_cast<std::uint32_t>(sampleRate) * 2, 4);
  put(2, 2);
  put(16, 2);
  wav += "data";
  put(frames * 2, 4);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const double value = 8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / sampleRate);
    // Negative samples go out in two's complement: -8000 is 0xE0C0, written low byte first as C0
    // E0.
    put(static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xFFFF, 2);
  }
  return wav;
}

// A string table with the given entries, written as the game's tables are.
inline std::string Table(std::string_view entries) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<text>\n  <AOT>\n" + std::string(entries) + "  </AOT>\n</text>\n";
}

}  // namespace glyphora::test
