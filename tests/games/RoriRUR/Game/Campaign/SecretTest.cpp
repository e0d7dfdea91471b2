// A secret record: read from its block, its key, group and stored form, and
// the secrets menus' two queries without a secrets manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/ConfigScriptParser.h"
#include "games/RoriRUR/Game/Campaign/Secret.h"

namespace secret_test {
namespace {

// The first "Secret" block of the text.
std::unique_ptr<CWVPARSE_KEYWORD> ParseSecret(const std::string& block) {
  // The keyword declarations have to stand before the block that uses them. Each char of the block
  // is widened on its own, so the block must be plain ASCII.
  const std::wstring text = std::wstring(L"!Secret(s)\n!ItemId(i)\n!Type(i)\n!Name(s)\n!Description(s)\n"
                                         L"!Texture(s)\n!Sound(s)\n") +
                            std::wstring(block.begin(), block.end());
  CWVParse parser(text.c_str(), text.size(), "secrets");
  bool error = false;
  // The caller owns the returned tree, which is used after the parser and the text are gone.
  return std::unique_ptr<CWVPARSE_KEYWORD>(parser.Parse(error));
}

TEST(SecretTest, ABlockReadsItsFieldsAndKeepsOnlyTypesZeroAndOneAndNonEmptySounds) {
  // The order matters: Type(7) follows Type(1), so a rejected type must leave the accepted one
  // alone, and the empty Sound sits between two real ones, so it must be skipped without ending
  // the list.
  auto block = ParseSecret(
      "Secret(\"Bell\") {\n  ITEMID(317)\n  Type(1)\n  Name(\"The bell\")\n  Description(\"Rings\")\n"
      "  Texture(\"bell_pic\")\n  Sound(\"ding.wav\")\n  Sound(\"\")\n  Type(7)\n  Sound(\"dong.wav\")\n}\n");
  ASSERT_NE(block, nullptr);
  Secret secret;
  secret.m_Taken = true;
  secret.ReadFromScript(*block);
  EXPECT_EQ(secret.m_Name, "Bell");
  EXPECT_EQ(secret.m_ItemId, 317);
  EXPECT_EQ(secret.m_Type, 1) << "7 left it as it was";
  EXPECT_EQ(secret.m_DisplayName, "The bell");
  EXPECT_EQ(secret.m_Description, "Rings");
  EXPECT_EQ(secret.m_Texture, "bell_pic") << "no translation without the engine";
  EXPECT_EQ(secret.m_ThumbTexture, "bell_pic_thumb");
  EXPECT_EQ(secret.m_Sounds, (std::vector<std::string>{"ding.wav", "dong.wav"}));
  EXPECT_FALSE(secret.m_Taken) << "reading clears";
  EXPECT_EQ(secret.GetProfileKey(), "Scrt_317");
  // The group is the hundreds of the item id: 317 gives 3 and 100 gives 1, while 42, below the
  // first hundred, gives -1 and not 0.
  EXPECT_EQ(GetSecretGroup(secret.m_ItemId), 3);
  EXPECT_EQ(GetSecretGroup(42), -1);
  EXPECT_EQ(GetSecretGroup(100), 1);
}

TEST(SecretTest, TheStoredFormKeepsOrderAndEpisodeAndAnOrderPastItsByteStopsAt255) {
  // The low byte is the order and the next one the episode plus 1, so order 5 in episode 2 stores
  // 5 + 3 * 256 = 773. A secret not taken stores -1, which reads back as order and episode -1. The
  // order is held at 255 because a carry would spoil the episode: 300 + 2 * 256 = 812 would read
  // as order 44 in episode 2.
  const struct {
    bool taken;
    int32_t order, episode;
    int32_t stored;
    int32_t orderBack, episodeBack;
  } cases[] = {
      {false, 5, 2, -1, -1, -1},
      {true, 5, 2, 773, 5, 2},
      {true, 5, -1, 5, 5, 0},     // no episode: the second byte 0, read back as episode 0
      {true, 0, 0, 256, 0, 0},
      {true, 255, 1, 767, 255, 1},
      {true, 300, 1, 767, 255, 1},  // a 301st secret keeps its episode
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.order) + "/" + std::to_string(c.episode));
    Secret secret;
    secret.m_Taken = c.taken;
    secret.m_Order = c.order;
    secret.m_Episode = c.episode;
    EXPECT_EQ(secret.GetStoredValue(), c.stored);
    // A second record, so that nothing it holds can be left over from the one that was stored.
    Secret back;
    back.SetTakenFromValue(c.stored);
    EXPECT_EQ(back.m_Taken, c.taken);
    EXPECT_EQ(back.m_Order, c.orderBack);
    EXPECT_EQ(back.m_Episode, c.episodeBack);
  }
}

TEST(SecretTest, WithoutASecretsManagerTheMenusShowTheNameAndThePlainLockedPicture) {
  Secret secret;
  secret.m_DisplayName = "The bell";
  EXPECT_EQ(GetSecretDisplayName(secret), "The bell");
  // This query takes no secret, so without a manager the same picture serves for whichever one is
  // locked.
  EXPECT_EQ(GetLockedSecretTexture(), "background_a");
}

}  // namespace
}  // namespace secret_test
