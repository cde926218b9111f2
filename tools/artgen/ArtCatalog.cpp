/*
 * Builds the catalogue of pictures to be drawn, each with a name, a pixel size, a group, a drawing
 * function and a metadata text that may be empty. The constructor runs five steps that register
 * tiles, buildings, backgrounds, effects and interface art. Nothing is painted at that point: an
 * entry's function creates its painter and draws when it is called with a canvas. Many of these
 * functions hold a reference to the parameters, which must therefore outlive the entries.
 */
#include "ArtCatalog.h"

#include <algorithm>
#include <cstdio>

#include "BackgroundPainter.h"
#include "BuildingPainter.h"
#include "CharacterPainter.h"
#include "EffectPainter.h"
#include "IconPainter.h"
#include "TilePainter.h"
#include "UiPainter.h"

namespace artgen {
namespace {

// Both numbers are written with five decimals: 0.5 and 0.25 give { "pivot": [0.50000, 0.25000] }
// and a line break, 32 characters in all, well within the buffer.
std::string PivotMeta(double x, double y) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "{ \"pivot\": [%.5f, %.5f] }\n", x, y);
  return buf;
}

}  // namespace

ArtCatalog::ArtCatalog(const ArtParams& params) : params_(params) {
  AddTiles();
  AddBuildings();
  AddBackgrounds();
  AddEffects();
  AddUi();
}

void ArtCatalog::AddTiles() {
  // This painter only supplies the size and pivot. It is gone by the time an entry is drawn, so
  // the drawing function makes its own.
  const TilePainter tiles(params_);
  const ArtParams& p = params_;
  for (int look = 0; look < TilePainter::kLookCount; ++look) {
    // The look is captured by value because the loop variable changes and ends before the function
    // runs.
    Add({"Sprites/Tiles/Tile_" + std::to_string(look), tiles.Width(), tiles.Height(), ArtGroup::Tiles,
         [&p, look](Canvas& c) { TilePainter(p).Paint(c, look); }, PivotMeta(0.5, tiles.PivotY())});
  }
}

void ArtCatalog::AddBuildings() {
  const int w = params_.buildingWidth;
  const int h = params_.buildingHeight;
  const BuildingPainter painter(params_);
  const std::string meta = PivotMeta(0.5, painter.PivotY());
  for (int age = 0; age < ArtParams::kAgeCount; ++age) {
    for (int winter = 0; winter < 2; ++winter) {
      // Levels count from 1 up to the age's own number, while ages count from 0. Age 2, winter,
      // level 3 is named Sprites/Buildings/Age2/Winter_3.
      for (int level = 1; level <= params_.ageLevelCounts[age]; ++level) {
        const std::string name = "Sprites/Buildings/Age" + std::to_string(age) + (winter ? "/Winter_" : "/Building_") +
                                 std::to_string(level);
        const ArtParams& p = params_;
        Add({name, w, h, ArtGroup::Buildings,
             [&p, age, level, winter](Canvas& c) { BuildingPainter(p).Paint(c, age, level, winter != 0); }, meta});
      }
    }
  }
  const ArtParams& p = params_;
  int maxLevels = 0;
  // Badges are shared between the ages, so they run up to the longest age. If the counts were 10
  // and 12, badges 1 to 12 would be made.
  for (const int levels : params_.ageLevelCounts) maxLevels = std::max(maxLevels, levels);
  for (int level = 1; level <= maxLevels; ++level) {
    Add({"Sprites/Buildings/LevelBadge_" + std::to_string(level), 100, 100, ArtGroup::Buildings,
         [&p, level](Canvas& c) { UiPainter(p).LevelBadge(c, level); }, ""});
  }
  // The locked picture has the size and pivot of the buildings, so it sits on a tile just where a
  // building would.
  Add({"Sprites/Buildings/Locked", w, h, ArtGroup::Buildings, [&p](Canvas& c) { BuildingPainter(p).PaintLocked(c); },
       meta});
}

void ArtCatalog::AddBackgrounds() {
  // Drawn at one pixel per canvas unit instead of two: "scale" tells the loader so.
  const std::string meta = "{ \"scale\": 1 }\n";
  const ArtParams& p = params_;
  const int w = p.backgroundWidth;
  const int h = p.backgroundHeight;
  for (int age = 0; age < ArtParams::kAgeCount; ++age) {
    Add({"Sprites/Backgrounds/Background_" + std::to_string(age), w, h, ArtGroup::Backgrounds,
         [&p, age](Canvas& c) { BackgroundPainter(p).Paint(c, age); }, meta});
  }
  // Winter has a single background, unlike the buildings, which have a winter picture for each age
  // and level.
  Add({"Sprites/Backgrounds/Winter", w, h, ArtGroup::Backgrounds,
       [&p](Canvas& c) { BackgroundPainter(p).PaintWinter(c); }, meta});
}

void ArtCatalog::AddEffects() {
  using Draw = void (EffectPainter::*)(Canvas&) const;
  // Each row ties a file name and size to the painter method that draws it, so a new effect needs
  // only one more row.
  const struct { const char* name; int w, h; Draw draw; } effects[] = {
      {"SoftGlow", 128, 128, &EffectPainter::SoftGlow},
      {"Spark", 64, 64, &EffectPainter::Spark},
      {"Star", 96, 96, &EffectPainter::Star},
      {"Snowflake", 64, 64, &EffectPainter::Snowflake},
      {"Confetti", 24, 36, &EffectPainter::Confetti},
      {"Flash", 32, 32, &EffectPainter::Flash},
      {"BlackHoleSwirl", 256, 256, &EffectPainter::BlackHoleSwirl},
      {"PyramidGlow", 256, 256, &EffectPainter::PyramidGlow},
      {"RewardStar", 128, 128, &EffectPainter::RewardStar},
      {"Ring", 128, 128, &EffectPainter::Ring},
      {"Smoke", 96, 96, &EffectPainter::Smoke},
  };
  for (const auto& e : effects) {
    // The method pointer is copied out because the table is local and would be gone when the
    // drawing function runs. EffectPainter takes no parameters, so these entries hold no
    // reference.
    const Draw draw = e.draw;
    Add({std::string("Sprites/Effects/") + e.name, e.w, e.h, ArtGroup::Effects,
         [draw](Canvas& c) { (EffectPainter().*draw)(c); }, ""});
  }
}

void ArtCatalog::AddUi() {
  const ArtParams& p = params_;
  // Shortens the entries drawn by UiPainter: it adds the folder and group and wraps f so that the
  // painter is made at drawing time. The stored function copies f, which is a parameter and ends
  // with this call, but refers to p, which names the lasting parameters.
  auto ui = [&](const std::string& name, int w, int h, std::function<void(const UiPainter&, Canvas&)> f,
                std::string meta = "") {
    Add({"Sprites/UI/" + name, w, h, ArtGroup::Ui, [&p, f](Canvas& c) { f(UiPainter(p), c); }, std::move(meta)});
  };
  for (const std::string& icon : IconPainter::ItemIcons()) {
    Add({"Sprites/UI/Items/" + icon, 144, 144, ArtGroup::Ui, [&p, icon](Canvas& c) { IconPainter(p).Paint(c, icon); }, ""});
  }
  for (const char* colour : {"Blue", "Green", "Orange", "Red", "Yellow", "Purple", "Grey", "Teal"}) {
    std::string key = colour;
    // The painter is given the colour in lower case while the file name keeps its capital: "Blue"
    // is drawn with the key "blue". The arithmetic holds only for a first letter from A to Z.
    key[0] = static_cast<char>(key[0] - 'A' + 'a');
    ui(std::string("Buttons/Round_") + colour, 140, 140, [key](const UiPainter& u, Canvas& c) { u.RoundButton(c, key); });
    ui(std::string("Buttons/Wide_") + colour, 360, 120, [key](const UiPainter& u, Canvas& c) { u.WideButton(c, key); },
       UiPainter::BorderMeta(56, 60, 56, 56));
  }
  // The two tab states share one size and border, so one can replace the other without moving the
  // layout. The glow is 20 pixels taller.
  ui("Tabs/Tab_On", 220, 120, [](const UiPainter& u, Canvas& c) { u.Tab(c, true); }, UiPainter::BorderMeta(44, 24, 44, 44));
  ui("Tabs/Tab_Off", 220, 120, [](const UiPainter& u, Canvas& c) { u.Tab(c, false); }, UiPainter::BorderMeta(44, 24, 44, 44));
  ui("Tabs/Tab_Glow", 220, 140, [](const UiPainter& u, Canvas& c) { u.TabGlow(c); });
  ui("Panels/Panel", 200, 200, [](const UiPainter& u, Canvas& c) { u.Panel(c); }, UiPainter::BorderMeta(64, 64, 64, 64));
  ui("Panels/Header", 360, 110, [](const UiPainter& u, Canvas& c) { u.PanelHeader(c); }, UiPainter::BorderMeta(50, 44, 50, 40));
  ui("Panels/Overlay", 16, 16, [](const UiPainter& u, Canvas& c) { u.Overlay(c); });
  // The border numbers follow the shape: 3, 0, 3, 0 for the divider that is 240 wide and 0, 3, 0,
  // 3 for the one that is 240 high.
  ui("Panels/Divider_H", 240, 6, [](const UiPainter& u, Canvas& c) { u.Divider(c, false); }, UiPainter::BorderMeta(3, 0, 3, 0));
  ui("Panels/Divider_V", 6, 240, [](const UiPainter& u, Canvas& c) { u.Divider(c, true); }, UiPainter::BorderMeta(0, 3, 0, 3));
  ui("Panels/Plate", 200, 72, [](const UiPainter& u, Canvas& c) { u.Plate(c); }, UiPainter::BorderMeta(36, 36, 36, 36));
  // Back and fill have the same size and border, so the fill can lie exactly over the back.
  ui("Panels/Gauge_Back", 240, 40, [](const UiPainter& u, Canvas& c) { u.Gauge(c, false); }, UiPainter::BorderMeta(20, 20, 20, 20));
  ui("Panels/Gauge_Fill", 240, 40, [](const UiPainter& u, Canvas& c) { u.Gauge(c, true); }, UiPainter::BorderMeta(20, 20, 20, 20));
  ui("Panels/CountBadge", 64, 64, [](const UiPainter& u, Canvas& c) { u.CountBadge(c); });
  ui("Panels/NotiDot", 44, 44, [](const UiPainter& u, Canvas& c) { u.NotiDot(c); });
  ui("Panels/NewBadge", 120, 56, [](const UiPainter& u, Canvas& c) { u.NewBadge(c); });
  ui("Panels/Selected", 84, 84, [](const UiPainter& u, Canvas& c) { u.Selected(c); });
  ui("Panels/Loading", 128, 128, [](const UiPainter& u, Canvas& c) { u.Loading(c); });
  ui("DPad/Background", 400, 400, [](const UiPainter& u, Canvas& c) { u.PadBackground(c); });
  // The position in this list is the direction number passed to PadArrow. Reordering the names
  // would save arrows under the wrong ones.
  const char* dirs[4] = {"Upper", "Left", "Right", "Lower"};
  for (int d = 0; d < 4; ++d) {
    ui(std::string("DPad/Arrow_") + dirs[d], 128, 128, [d](const UiPainter& u, Canvas& c) { u.PadArrow(c, d, false); });
    ui(std::string("DPad/Highlight_") + dirs[d], 128, 128, [d](const UiPainter& u, Canvas& c) { u.PadArrow(c, d, true); });
  }
  // Add is called directly here because ui hands its function a UiPainter, and these figures need
  // a CharacterPainter.
  Add({"Sprites/UI/Balloon/HotAirBalloon", 220, 300, ArtGroup::Ui, [&p](Canvas& c) { CharacterPainter(p).Balloon(c); }, ""});
  // Frames count from 0, and the flag selects front or back. The walking and standing pictures
  // share one canvas size, so changing between them does not resize the figure.
  for (int f = 0; f < CharacterPainter::kWalkFrames; ++f) {
    Add({"Sprites/UI/Santa/Back_" + std::to_string(f), 220, 260, ArtGroup::Ui,
         [&p, f](Canvas& c) { CharacterPainter(p).Santa(c, false, f); }, ""});
    Add({"Sprites/UI/Santa/Front_" + std::to_string(f), 220, 260, ArtGroup::Ui,
         [&p, f](Canvas& c) { CharacterPainter(p).Santa(c, true, f); }, ""});
  }
  Add({"Sprites/UI/Santa/Stand", 220, 260, ArtGroup::Ui, [&p](Canvas& c) { CharacterPainter(p).SantaStand(c); }, ""});
  Add({"Sprites/UI/Santa/GiftBox", 140, 140, ArtGroup::Ui, [&p](Canvas& c) { CharacterPainter(p).GiftBox(c); }, ""});
  ui("Logo/MakerLogo", 640, 240, [](const UiPainter& u, Canvas& c) { u.MakerLogo(c); });
  ui("Logo/Title", 720, 440, [](const UiPainter& u, Canvas& c) { u.Title(c); });
  ui("Card/Frame", 640, 820, [](const UiPainter& u, Canvas& c) { u.CardFrame(c); }, UiPainter::BorderMeta(44, 184, 44, 44));
  for (int age = 0; age < ArtParams::kAgeCount; ++age) {
    // The number is the same age index as in the building folders and backgrounds: Age_3 belongs
    // with Background_3.
    ui("AgeIcons/Age_" + std::to_string(age), 220, 220, [age](const UiPainter& u, Canvas& c) { u.AgeIcon(c, age); });
  }
  for (const std::string& icon : IconPainter::GlyphIcons()) {
    // Glyphs go through the same Paint as the item icons, which chooses the picture by name. Only
    // the folder and the size differ, 112 pixels instead of 144.
    Add({"Sprites/UI/Icons/" + icon, 112, 112, ArtGroup::Ui, [&p, icon](Canvas& c) { IconPainter(p).Paint(c, icon); }, ""});
  }
  ui("Tutorial/Swipe", 640, 480, [](const UiPainter& u, Canvas& c) { u.TutorialSwipe(c); });
  ui("Rate/Stars", 360, 80, [](const UiPainter& u, Canvas& c) { u.RateStars(c); });
}

}  // namespace artgen
