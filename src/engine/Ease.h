#pragma once

namespace engine {

enum class Ease { Linear, OutBack, InQuad, OutQuad, InOutQuad };

// Remaps normalized time t (0 ... 1) to progress; a pure function per curve.
float Evaluate(Ease ease, float t);

}  // namespace engine
