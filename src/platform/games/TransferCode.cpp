/*
 * Packs an id and a secret into bytes, appends a checksum and regroups the bits into five-bit
 * symbols; decoding runs the same steps backwards. Encode accepts only what LocalGamesService
 * considers valid, which lets the hex conversion skip its own checks. Decode verifies the length
 * and then the checksum before it builds an identity.
 */
#include "platform/games/TransferCode.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/games/LocalGamesService.h"

namespace platform {
namespace {

constexpr const char* kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t kIdBytes = 16;
constexpr std::size_t kSecretBytes = 32;
constexpr std::size_t kPayloadBytes = kIdBytes + kSecretBytes;
constexpr std::size_t kCodeBytes = kPayloadBytes + 2;
// 50 bytes are 400 bits, which make exactly 80 symbols of five bits, so no padding is needed.
constexpr std::size_t kCodeCharacters = kCodeBytes * 8 / 5;
constexpr std::size_t kGroup = 5;
constexpr std::string_view kIdPrefix = "local-";

// CRC-16/CCITT-FALSE.
std::uint16_t Check(const std::vector<std::uint8_t>& bytes, std::size_t count) {
  std::uint16_t crc = 0xFFFF;
  for (std::size_t i = 0; i < count; ++i) {
    crc ^= static_cast<std::uint16_t>(bytes[i] << 8);
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

// Expects an even number of lower-case hex digits: "a7" gives 10 * 16 + 7 = 167. Upper-case
// letters would come out wrong, so callers validate first.
void AppendHex(std::string_view hex, std::vector<std::uint8_t>& bytes) {
  auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<std::uint8_t>(nibble(hex[i]) * 16 + nibble(hex[i + 1])));
}

std::string Hex(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t count) {
  constexpr const char* kHex = "0123456789abcdef";
  std::string text;
  for (std::size_t i = from; i < from + count; ++i) {
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0xF]);
  }
  return text;
}

// Maps look-alikes before the lookup: 'o' becomes 'O', then '0', giving 0, and 'l' gives 1. 'U' is
// not in the alphabet and gives -1.
int SymbolValue(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == 'I' || c == 'L') c = '1';
  if (c == 'O') c = '0';
  for (int value = 0; value < 32; ++value) {
    if (kAlphabet[value] == c) return value;
  }
  return -1;
}

}  // namespace

std::string TransferCode::Encode(const std::string& userId, const std::string& secret) {
  if (!LocalGamesService::IsValidId(userId) || !LocalGamesService::IsValidSecret(secret)) return {};
  std::vector<std::uint8_t> bytes;
  AppendHex(std::string_view(userId).substr(kIdPrefix.size()), bytes);
  AppendHex(secret, bytes);
  const std::uint16_t check = Check(bytes, kPayloadBytes);
  bytes.push_back(static_cast<std::uint8_t>(check >> 8));
  bytes.push_back(static_cast<std::uint8_t>(check & 0xFF));
  std::string code;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (const std::uint8_t byte : bytes) {
    // Bits already used are not cleared; they move up and drop off the top. At most 4 are waiting
    // when a byte arrives, so 12 matter at once, well within 32.
    buffer = (buffer << 8) | byte;
    bits += 8;
    while (bits >= 5) {
      // The size counts the dashes too, so one is due at sizes 5, 11, 17 and so on; adding it just
      // before a symbol means the code never ends in a dash.
      if (!code.empty() && (code.size() + 1) % (kGroup + 1) == 0) code.push_back('-');
      code.push_back(kAlphabet[(buffer >> (bits - 5)) & 31u]);
      bits -= 5;
    }
  }
  return code;
}

std::optional<TransferCode::Identity> TransferCode::Decode(std::string_view code) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t buffer = 0;
  int bits = 0;
  std::size_t symbols = 0;
  for (const char c : code) {
    if (c == '-' || c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    const int value = SymbolValue(c);
    // Stopping at the 81st symbol keeps overlong input from growing `bytes`.
    if (value < 0 || ++symbols > kCodeCharacters) return std::nullopt;
    buffer = (buffer << 5) | static_cast<std::uint32_t>(value);
    bits += 5;
    if (bits >= 8) {
      bytes.push_back(static_cast<std::uint8_t>((buffer >> (bits - 8)) & 0xFFu));
      bits -= 8;
    }
  }
  if (symbols != kCodeCharacters || bytes.size() != kCodeBytes) return std::nullopt;
  // The check was stored high byte first, so 0x12 followed by 0x34 reads back as 0x1234.
  const std::uint16_t check = static_cast<std::uint16_t>((bytes[kPayloadBytes] << 8) | bytes[kPayloadBytes + 1]);
  if (Check(bytes, kPayloadBytes) != check) return std::nullopt;
  return Identity{std::string(kIdPrefix) + Hex(bytes, 0, kIdBytes), Hex(bytes, kIdBytes, kSecretBytes)};
}

}  // namespace platform
