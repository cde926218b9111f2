// artgen: draws every picture of the game into an asset folder, or a contact sheet of a group.
//
//   artgen --params assets/art --out BUILD/assets
//   artgen --params assets/art --contact-sheet buildings|ui|tiles|effects|backgrounds OUT.png
//   artgen --params assets/art --only NAME-PREFIX --out DIR     (a subset, for looking at)
//   artgen --params assets/art --scale F [--only PREFIX] --out DIR
//                                          (drawn with F times the pixels, 0 < F <= 1: the browser
//                                           version's pictures at the size a phone shows them)
//   artgen --params assets/art --app-icon SIZE OUT.png           (the browser version's icon)

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ArtCatalog.h"
#include "ArtParams.h"
#include "AssetWriter.h"
#include "ContactSheet.h"
#include "UiPainter.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: artgen --params DIR (--out DIR [--only PREFIX] [--scale F] | --contact-sheet GROUP OUT.png |\n"
               "                            --app-icon SIZE OUT.png)\n"
               "  GROUP: buildings, ui, tiles, effects, backgrounds, age0 … age7 (one age's buildings),\n"
               "         board0 … board7 (a board of that age as laid out in the game; add w for winter)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string params = "assets/art";
  std::string out;
  std::string only;
  std::string sheetGroup;
  std::string sheetFile;
  double scale = 1.0;
  int iconSize = 0;
  std::string iconFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--params" && i + 1 < argc) {
      params = argv[++i];
    } else if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (arg == "--scale" && i + 1 < argc) {
      scale = std::atof(argv[++i]);
      if (!(scale > 0.05 && scale <= 1.0)) return Usage();
    } else if (arg == "--app-icon" && i + 2 < argc) {
      iconSize = std::atoi(argv[++i]);
      iconFile = argv[++i];
      if (iconSize < 16 || iconSize > 2048) return Usage();
    } else if (arg == "--contact-sheet" && i + 2 < argc) {
      sheetGroup = argv[++i];
      sheetFile = argv[++i];
    } else {
      return Usage();
    }
  }
  artgen::ArtParams art;
  std::string error;
  if (!artgen::ArtParams::Load(params, art, error)) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return 1;
  }
  if (!iconFile.empty()) {
    artgen::Canvas icon(iconSize, iconSize);
    artgen::UiPainter(art).AppIcon(icon);
    return icon.SavePng(iconFile) ? 0 : 1;
  }
  const artgen::ArtCatalog catalog(art);
  if (!sheetGroup.empty()) {
    return artgen::ContactSheet(catalog, art).Write(sheetGroup, sheetFile) ? 0 : 1;
  }
  if (out.empty()) return Usage();
  return artgen::AssetWriter(out, scale).WriteAll(catalog, only) ? 0 : 1;
}
