/*
 * Loops over the ages, asks the resource store to release the building and background pictures of
 * those not kept, and sums the counts.
 */
#include "session/AgePictures.h"

#include <string>

#include "data/Constants_Glyphora.h"
#include "engine/Resources.h"

namespace glyphora {

int AgePictures::ReleaseAllBut(engine::Resources& resources, int ageIndex) {
  int released = 0;
  for (int age = 0; age < Constants_Glyphora::_ageCount; ++age) {
    // An index that matches no age, such as -1, spares none.
    if (age == ageIndex) continue;
    released += resources.ReleasePictures("Sprites/Buildings/Age" + std::to_string(age) + "/");
    released += resources.ReleasePictures("Sprites/Backgrounds/Background_" + std::to_string(age));
  }
  return released;
}

}  // namespace glyphora
