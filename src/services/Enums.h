#pragma once

namespace glyphora {

// Holder of the build-stage enumeration: the stage a log line is meant for, passed to
// KorveltaUtility::Log. Lives below the game data so the formatting helpers can name it.
struct Enums {
  enum class EndPoint : int { Dev = 0, Test = 1, Test_Sub = 2, QA = 3, PUBLISH = 4 };
};

}  // namespace glyphora
