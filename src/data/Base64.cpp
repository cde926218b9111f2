/*
 * Turns bytes into Base64 text and back by packing 24 bits into one integer and slicing it, into
 * 6-bit symbols for Encode and into bytes for Decode. One alphabet string serves both ways, as the
 * decode table is computed from it at compile time. Decode stops at the first character it can't
 * accept and returns an error with the position, so a partial result never gets out.
 */
#include "data/Base64.h"

#include <array>

namespace glyphora {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Real symbols have values 0 to 63, so negative codes can't clash with them.
constexpr std::int8_t kInvalid = -1;
constexpr std::int8_t kPadding = -2;
constexpr std::int8_t kSpace = -3;

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  for (auto& entry : table) entry = kInvalid;
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  table['='] = kPadding;
  for (const char c : {' ', '\t', '\r', '\n'}) table[static_cast<unsigned char>(c)] = kSpace;
  return table;
}

constexpr std::array<std::int8_t, 256> kDecodeTable = MakeDecodeTable();

std::string DescribeCharacter(unsigned char c) {
  if (c >= 0x21 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
  constexpr std::string_view kHex = "0123456789ABCDEF";
  return std::string("byte 0x") + kHex[c >> 4] + kHex[c & 0xF];
}

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Rounds up to whole quartets: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The bytes 77, 97, 110 form 0x4D616E, which splits into 19, 22, 5, 46 and gives "TWFu".
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += kAlphabet[(group >> 6) & 63];
    text += kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The missing bytes count as zero bits. A lone 77 gives the values 19 and 16, then two padding
    // signs: "TQ==".
    std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

Result<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
  using DecodeResult = Result<std::vector<std::uint8_t>>;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  int groupCount = 0;    // symbols of the current quartet, padding included
  int paddingCount = 0;  // "=" seen so far; only more "=" may follow one
  std::size_t symbolCount = 0;
  for (std::size_t position = 0; position < text.size(); ++position) {
    const auto c = static_cast<unsigned char>(text[position]);
    const std::int8_t code = kDecodeTable[c];
    if (code == kSpace) continue;
    if (code == kInvalid) {
      return DecodeResult::Error("invalid character " + DescribeCharacter(c) + " at position " + std::to_string(position));
    }
    ++symbolCount;
    if (code == kPadding) {
      // Padding may only fill the third and fourth symbol of the last quartet.
      if (groupCount < 2) return DecodeResult::Error("misplaced padding at position " + std::to_string(position));
      ++paddingCount;
      // Padding shifts in six zero bits, so the real bytes keep their places in the group. "TQ=="
      // ends as 0x4D0000 and yields the single byte 77.
      group <<= 6;
    } else {
      if (paddingCount > 0) return DecodeResult::Error("data after padding at position " + std::to_string(position));
      group = (group << 6) | static_cast<std::uint32_t>(code);
    }
    if (++groupCount == 4) {
      bytes.push_back(static_cast<std::uint8_t>(group >> 16));
      if (paddingCount < 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
      if (paddingCount < 1) bytes.push_back(static_cast<std::uint8_t>(group));
      group = 0;
      groupCount = 0;
      if (paddingCount > 0) paddingCount = 3;  // a later symbol of any kind is an error
    }
  }
  // Text without its padding ends up here too. The reported length leaves out white space, so it
  // can be smaller than the text's size.
  if (groupCount != 0) {
    return DecodeResult::Error("length " + std::to_string(symbolCount) + " is not a multiple of four");
  }
  return DecodeResult::Ok(std::move(bytes));
}

}  // namespace glyphora
