#pragma once

namespace engine {
class Resources;
}

namespace glyphora {

// The pictures that belong to one age: its buildings (normal and winter) and its background.
// When another age is chosen, the pixels of every other age's pictures are let go; they are
// decoded again only if drawn again (the collection panel shows other ages' buildings).
class AgePictures {
 public:
  // Lets go of the decoded pictures of every age but `ageIndex`; returns how many.
  static int ReleaseAllBut(engine::Resources& resources, int ageIndex);
};

}  // namespace glyphora
