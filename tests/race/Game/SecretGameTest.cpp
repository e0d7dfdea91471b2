// A secret of the story mode in the running game: read from a secrets block
// of ours, taken, saved into the current profile and read back after the
// profile is loaded again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/ConfigScriptParser.h"
#include "games/RoriRUR/Game/Campaign/Secret.h"
#include "platform/engine/services/tools.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace secret_game_test {
namespace {

class SecretGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    names.names.clear();
  }
};

TEST_F(SecretGameTest, ASecretTakenIsKeptInTheProfileWithItsOrderAndEpisode) {
  CopyBundledData();
  BootAsTheProgram();
  Frames(2);
  ASSERT_NE(g_pTools, nullptr);
  g_pTools->SetProfileFileName("rider.pro");
  ASSERT_TRUE(g_pTools->LoadProfile(0));

  const std::wstring text =
      L"!Secret(s)\n!ItemId(i)\n!Type(i)\n!Name(s)\n!Texture(s)\n"
      L"Secret(\"Horseshoe\") {\n  ItemId(212)\n  Type(0)\n  Name(\"A lucky horseshoe\")\n  Texture(\"shoe\")\n}\n";
  CWVParse parser(text.c_str(), text.size(), "secrets");
  bool error = false;
  std::unique_ptr<CWVPARSE_KEYWORD> block(parser.Parse(error));
  ASSERT_NE(block, nullptr);
  Secret taken;
  taken.ReadFromScript(*block);
  ASSERT_EQ(taken.GetProfileKey(), "Scrt_212");
  taken.LoadFromProfile(true);
  EXPECT_FALSE(taken.m_Taken) << "a new profile has not seen it";
  taken.m_Taken = true;
  taken.m_Order = 7;
  taken.m_Episode = 1;
  taken.SaveToProfile();
  ASSERT_TRUE(g_pTools->SaveProfile(""));

  // Another profile in between, then this one loaded again from its file.
  g_pTools->SetProfileFileName("other.pro");
  ASSERT_TRUE(g_pTools->LoadProfile(0));
  Secret elsewhere;
  elsewhere.ReadFromScript(*block);
  elsewhere.LoadFromProfile(true);
  EXPECT_FALSE(elsewhere.m_Taken);
  g_pTools->SetProfileFileName("rider.pro");
  ASSERT_TRUE(g_pTools->LoadProfile(0));
  Secret back;
  back.ReadFromScript(*block);
  back.LoadFromProfile(true);
  EXPECT_TRUE(back.m_Taken);
  EXPECT_EQ(back.m_Order, 7);
  EXPECT_EQ(back.m_Episode, 1);
  int stored = 0;
  ASSERT_TRUE(g_pTools->GetProfileValueInt("Scrt_212", stored));
  EXPECT_EQ(stored, 2 * 256 + 7);
  back.LoadFromProfile(false);
  EXPECT_FALSE(back.m_Taken) << "told not to read, it forgets";
}

}  // namespace
}  // namespace secret_game_test
