/*
 * Takes a player identity through its transfer code and back, damages codes to see them refused,
 * and checks the geometry of the QR picture made from a text.
 */
#include "platform/games/TransferCode.h"

#include <gtest/gtest.h>

#include "platform/games/LocalGamesService.h"
#include "platform/games/QrPicture.h"

namespace platform {
namespace {

TEST(TransferCodeTest, AnIdentityComesBackFromItsCodeHoweverItIsTyped) {
  const std::string id = LocalGamesService::NewId();
  const std::string secret = LocalGamesService::NewSecret();
  const std::string code = TransferCode::Encode(id, secret);
  // 80 symbols in 16 groups of five with 15 dashes between them make 95 characters, the first dash
  // at index 5.
  ASSERT_EQ(code.size(), 80u + 15u) << code;
  EXPECT_EQ(code[5], '-');
  // With I, L, O and U out of the alphabet, a typed o can only mean 0 and a typed l only 1; the
  // typed form below relies on it.
  EXPECT_EQ(code.find_first_of("ILOU"), std::string::npos);
  std::string typed;
  for (const char c : code) {
    if (c == '-') continue;
    typed += c == '0' ? 'o' : c == '1' ? 'l' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The added space counts in the size, so breaks fall after symbols 11, 21, 31 and so on, not
    // at the code's own group borders.
    if (typed.size() % 11 == 0) typed += ' ';
  }
  for (const std::string& text : {code, typed, "  " + code + "\n"}) {
    SCOPED_TRACE(text);
    const std::optional<TransferCode::Identity> identity = TransferCode::Decode(text);
    ASSERT_TRUE(identity.has_value());
    EXPECT_EQ(identity->userId, id);
    EXPECT_EQ(identity->secret, secret);
  }
}

TEST(TransferCodeTest, RefusesSlipsAndThingsThatAreNoCode) {
  const std::string code = TransferCode::Encode(LocalGamesService::NewId(), LocalGamesService::NewSecret());
  std::string slipped = code;
  slipped[7] = slipped[7] == 'A' ? 'B' : 'A';
  std::string swapped = code;
  std::swap(swapped[1], swapped[2]);
  // Index 10 is the last symbol of the second group, so the U replaces a symbol and not the dash
  // at index 11.
  for (const std::string& text : {std::string(), std::string("hello"), slipped, swapped, code.substr(0, code.size() - 1),
                                  code + "A", code.substr(0, 10) + "U" + code.substr(11)}) {
    if (text == code) continue;  // a swap of two equal symbols changes nothing
    EXPECT_FALSE(TransferCode::Decode(text).has_value()) << text;
  }
  EXPECT_EQ(TransferCode::Encode("someone", LocalGamesService::NewSecret()), "");
  EXPECT_EQ(TransferCode::Encode(LocalGamesService::NewId(), "short"), "");
}

TEST(QrPictureTest, DrawsTheCodeWithFinderPatternsInsideAQuietZone) {
  const std::optional<QrPicture> picture = QrPicture::Make("HELLO", 3);
  ASSERT_TRUE(picture.has_value());
  // The smallest symbol has 21 modules, and four white ones lie around it.
  EXPECT_EQ(picture->width, (21 + 8) * 3);
  EXPECT_EQ(picture->height, picture->width);
  ASSERT_EQ(picture->rgba.size(), static_cast<std::size_t>(picture->width * picture->height * 4));
  auto dark = [&](int moduleX, int moduleY) {
    // Takes the red byte of the module's middle pixel: module (4, 4) is pixel (13, 13), at byte
    // (13 * 87 + 13) * 4 = 4576.
    const std::size_t pixel = (static_cast<std::size_t>(moduleY * 3 + 1) * picture->width + static_cast<std::size_t>(moduleX * 3 + 1)) * 4;
    return picture->rgba[pixel] == 0;
  };
  EXPECT_FALSE(dark(0, 0));  // quiet zone
  EXPECT_FALSE(dark(3, 3));
  EXPECT_TRUE(dark(4, 4));   // the top-left finder's outer ring
  EXPECT_FALSE(dark(5, 5));  // its white ring
  EXPECT_TRUE(dark(7, 7));   // its centre
  EXPECT_TRUE(dark(4 + 20, 4));  // the top-right finder
  EXPECT_TRUE(dark(4, 4 + 20));  // the bottom-left finder
  EXPECT_FALSE(QrPicture::Make(std::string(8000, 'x'), 1).has_value());
  EXPECT_FALSE(QrPicture::Make("", 2).has_value());
}

}  // namespace
}  // namespace platform
