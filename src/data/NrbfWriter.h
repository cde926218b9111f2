#pragma once
#include <cstdint>
#include <vector>

#include "data/PlayerStatistics.h"

namespace glyphora {

// Writes a player record as the standard binary object stream: header, the script library,
// the record, its three lists, their storage arrays, the inner lists (sharing the layout of the
// first int list) and their arrays, breadth first with ids in order of first reference. Storage
// arrays are exactly as long as their lists and each list's change counter is its size.
class NrbfWriter {
 public:
  static std::vector<std::uint8_t> WritePlayerStatistics(const PlayerStatistics& record);
};

}  // namespace glyphora
