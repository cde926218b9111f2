#include "data/Constants_Glyphora.h"

namespace glyphora {

std::string Constants_Glyphora::_gameDataServerUrl = "http://127.0.0.1:8765/live";

std::string Constants_Glyphora::AgeNameTextId(int ageIndex) { return "Age_" + std::to_string(ageIndex); }

}  // namespace glyphora
