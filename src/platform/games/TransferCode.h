#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A desktop player's identity (id and secret) written so a person can copy it by hand: the 16
// bytes of the id, the 32 bytes of the secret and a 2-byte check, in 80 characters of the
// Crockford base-32 alphabet (no I, L, O or U), in sixteen groups of five joined by "-".
// Reading ignores case, spaces and dashes and takes I and L for 1 and O for 0; a code with a
// wrong check is refused, so a typing slip is caught rather than restoring someone else.
class TransferCode {
 public:
  struct Identity {
    std::string userId;
    std::string secret;
  };

  // The code of a valid id ("local-" + 32 hex digits) and secret (64 hex digits); empty otherwise.
  static std::string Encode(const std::string& userId, const std::string& secret);
  static std::optional<Identity> Decode(std::string_view code);
};

}  // namespace platform
