#pragma once
#include <string>

namespace glyphora {

// Receives the record text of every cloud save (SaveData(true)). The cloud save exchange
// implements it; it decides itself whether the player is signed in and anything is sent.
class CloudSaveSink {
 public:
  virtual ~CloudSaveSink() = default;
  virtual void SaveRecord(const std::string& base64) = 0;
};

}  // namespace glyphora
