/*
 * Draws the catalogue's items into PNG files with a small pool of threads, each taking the next
 * undrawn item from a shared counter. For each item it makes the folder, draws on a fresh canvas,
 * saves the picture and then writes or removes the metadata file beside it. A failure is printed
 * and remembered in one shared flag while the other items carry on.
 */
#include "AssetWriter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace artgen {
namespace {

// The game draws a picture at "scale" pixels per canvas unit, 2 when not given.
constexpr double kDefaultDensity = 2.0;

// Scans the top row and both side columns, not the bottom row, for alpha above 8 of 255, so a
// faint trace of antialiasing does not count.
bool TouchesEdge(const Canvas& canvas) {
  cairo_surface_flush(canvas.Surface());
  const unsigned char* data = cairo_image_surface_get_data(canvas.Surface());
  const int stride = cairo_image_surface_get_stride(canvas.Surface());
  // Takes four bytes per pixel with alpha last, which is how cairo lays out ARGB32 on
  // little-endian machines.
  auto alpha = [&](int x, int y) { return data[y * stride + x * 4 + 3]; };
  for (int x = 0; x < canvas.PixelWidth(); ++x) {
    if (alpha(x, 0) > 8) return true;
  }
  for (int y = 0; y < canvas.PixelHeight(); ++y) {
    if (alpha(0, y) > 8 || alpha(canvas.PixelWidth() - 1, y) > 8) return true;
  }
  return false;
}

// The item's metadata for a picture drawn at `pixelsPerUnit` times its catalogue size.
std::string ScaledMeta(const std::string& meta, double pixelsPerUnit) {
  if (pixelsPerUnit == 1.0) return meta;
  nlohmann::json json = meta.empty() ? nlohmann::json::object() : nlohmann::json::parse(meta);
  // An item without a scale drawn at half size gets 2 * 0.5 = 1, and so gains a sidecar it would
  // not have at full size.
  json["scale"] = json.value("scale", kDefaultDensity) * pixelsPerUnit;
  return json.dump() + "\n";
}

}  // namespace

bool AssetWriter::WriteOne(const ArtItem& item) const {
  const std::filesystem::path png = std::filesystem::path(folder_) / (item.name + ".png");
  std::error_code ec;
  std::filesystem::create_directories(png.parent_path(), ec);
  if (ec) {
    std::fprintf(stderr, "artgen: cannot create %s: %s\n", png.parent_path().c_str(), ec.message().c_str());
    return false;
  }
  Canvas canvas(item.width, item.height, scale_);
  item.draw(canvas);
  if (item.group == ArtGroup::Buildings && TouchesEdge(canvas)) {
    // A building reaching the top or the sides of its canvas is cut off in the game.
    std::fprintf(stderr, "artgen: warning: %s reaches the edge of its picture\n", item.name.c_str());
  }
  if (!canvas.SavePng(png.string())) return false;
  const std::filesystem::path meta = std::filesystem::path(folder_) / (item.name + ".meta.json");
  // Measured from the finished canvas instead of scale_, so the metadata follows the real pixel
  // count.
  const std::string text = ScaledMeta(item.meta, static_cast<double>(canvas.PixelHeight()) / canvas.Height());
  if (text.empty()) {
    // Clears a sidecar left by an earlier run; its absence is no error.
    std::filesystem::remove(meta, ec);
    return true;
  }
  std::ofstream out(meta);
  out << text;
  if (!out) {
    std::fprintf(stderr, "artgen: cannot write %s\n", meta.c_str());
    return false;
  }
  return true;
}

bool AssetWriter::WriteAll(const ArtCatalog& catalog, const std::string& onlyPrefix) const {
  std::vector<const ArtItem*> todo;
  for (const ArtItem& item : catalog.Items()) {
    if (onlyPrefix.empty() || item.name.rfind(onlyPrefix, 0) == 0) todo.push_back(&item);
  }
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&]() {
      // The atomic increment hands an index to one worker only. Draw functions run at the same
      // time, so they must not change shared state.
      for (size_t i = next++; i < todo.size(); i = next++) {
        if (!WriteOne(*todo[i])) ok = false;
      }
    });
  }
  for (std::thread& t : pool) t.join();
  std::printf("artgen: %zu pictures written to %s\n", todo.size(), folder_.c_str());
  return ok;
}

}  // namespace artgen
