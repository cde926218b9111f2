#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/PlayerStatistics.h"
#include "data/Result.h"

namespace glyphora {

// Reads a player record from a binary object stream. Any valid stream of the record's graph is
// accepted: records in any order, any library name, any version text in type names, storage
// arrays longer than the list size, shared and forward-referenced objects. A member the stream
// lacks keeps its default (its name is reported in `missingMembers`); a member the class lacks
// is skipped. The reader only ever builds a PlayerStatistics and its lists: a root of another
// class, a list of the wrong type, a reference to a missing object or a reference cycle is an
// error naming what is wrong.
class NrbfReader {
 public:
  struct Outcome {
    PlayerStatistics record;
    std::vector<std::string> missingMembers;
  };

  // Upper bound for the number of inner lists. Runs of null slots cost a stream only a few
  // bytes, so this keeps a hostile size from turning into an allocation of billions of lists.
  static constexpr std::int32_t kMaxInnerLists = 65536;

  static Result<Outcome> ReadPlayerStatistics(std::span<const std::uint8_t> bytes);
};

}  // namespace glyphora
