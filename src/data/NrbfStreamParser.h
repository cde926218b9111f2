#pragma once
#include <cstdint>
#include <span>

#include "data/NrbfGraph.h"
#include "data/Result.h"

namespace glyphora::nrbf {

// Reads any well-formed binary object stream into its object graph without knowing its classes:
// records may come in any order the format allows, libraries may appear anywhere, objects may
// be inline or referenced (references are kept as ids and resolved by the caller, so forward
// references work). Every length is checked against the bytes still unread before anything is
// allocated for it, and inline nesting is limited, so a hostile stream costs at most a small
// multiple of its own size and never overflows the stack. Remote-call records are refused.
class NrbfStreamParser {
 public:
  static constexpr int kMaxNesting = 64;

  static Result<NrbfGraph> Parse(std::span<const std::uint8_t> bytes);
};

}  // namespace glyphora::nrbf
