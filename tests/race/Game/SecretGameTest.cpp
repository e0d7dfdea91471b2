// A secret of the story mode in the running game: read from a secrets block
// of ours, taken, saved into the current profile and read back after the
// profile is loaded again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/ConfigScriptParser.h"
#include "games/RoriRUR/Game/Campaign/Secret.h"
#include "games/RoriRUR/Game/Campaign/SecretsManager.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/services/platform_events.h"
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
  // The campaign's secrets file of ours, listing these ids (one of them
  // twice, and one name twice: the list keeps the first).
  void WriteSecrets(std::initializer_list<int> ids) {
    std::string text = "!Secret(s)\n!ItemId(i)\n!Name(s)\n!Texture(s)\n";
    for (const int id : ids) {
      text += "Secret(\"S" + std::to_string(id) + "\") {\n  ItemId(" + std::to_string(id) +
              ")\n  Name(\"Secret " + std::to_string(id) + "\")\n  Texture(\"tex\")\n}\n";
    }
    text += "Secret(\"Again\") {\n  ItemId(101)\n}\nSecret(\"S305\") {\n  ItemId(999)\n}\n";
    WriteDataFile("Data/Secrets.scr", text);
  }
  static SecretsManager* Manager() {
    return g_pBrimelGame ? dynamic_cast<SecretsManager*>(g_pBrimelGame->GetSecretsManager(false)) : nullptr;
  }
  static std::vector<int> Ids(const SecretsManager& manager) {
    std::vector<int> ids;
    for (int i = 0; i < manager.GetCount(); ++i) ids.push_back(manager.GetSecret(i)->m_ItemId);
    return ids;
  }
};

// The game's secrets manager: the finds of a profile in their order, kept
// through a switch to another profile and back.
TEST_F(SecretGameTest, TheGamesSecretsManagerKeepsFindsInOrderPerProfile) {
  CopyBundledData();
  WriteSecrets({305, 101, 204, 150, 420, 110, 230, 240});
  BootAsTheProgram();
  Frames(2);
  ASSERT_NE(g_pTools, nullptr);
  g_pTools->SetProfileFileName("rider.pro");
  ASSERT_TRUE(g_pTools->LoadProfile(0));
  SecretsManager* manager = Manager();
  ASSERT_NE(manager, nullptr) << "the game makes its secrets manager by class name";
  ASSERT_EQ(manager->GetCount(), 8) << "a repeated id or name is left out";
  EXPECT_EQ(Ids(*manager), (std::vector<int>{101, 110, 150, 204, 230, 240, 305, 420})) << "unfound by id";
  EXPECT_EQ(manager->CountInGroup(2), 3);
  // The menus' preview switch and locked picture come from the game's manager.
  manager->SetTextSwitch(true);
  EXPECT_EQ(GetSecretDisplayName(*manager->FindById(101)), "&MenuSecret_Header& temp name");
  manager->SetTextSwitch(false);
  EXPECT_EQ(GetSecretDisplayName(*manager->FindById(101)), "Secret 101");
  manager->SetLockedTextureOverride("locked_secret");
  EXPECT_EQ(GetLockedSecretTexture(), "locked_secret");

  for (const int id : {305, 101, 204}) manager->MarkFoundById(id);
  manager->MarkFoundById(305);
  EXPECT_EQ(Ids(*manager), (std::vector<int>{305, 101, 204, 110, 150, 230, 240, 420}));
  EXPECT_EQ(manager->FindById(204)->m_Order, 2);
  EXPECT_TRUE(manager->IsSecretTaken(101)) << "what the level scripts ask";
  EXPECT_FALSE(manager->IsSecretTaken(110));
  EXPECT_EQ(manager->CountFoundInGroup(3, -1), 1);
  EXPECT_EQ(manager->TakeNewFoundCount(true), 3);
  EXPECT_EQ(manager->TakeNewFoundCount(true), 0);
  EXPECT_FALSE(manager->ThreeQuartersFound());
  manager->MarkFoundById(110);
  manager->MarkFoundById(150);
  EXPECT_FALSE(manager->ThreeQuartersFound()) << "5 of 8";
  manager->MarkFoundById(230);
  EXPECT_TRUE(manager->ThreeQuartersFound()) << "6 of 8";
  EXPECT_FALSE(manager->AllFound());
  int stored = 0;
  ASSERT_TRUE(g_pTools->GetProfileValueInt("Scrt_204", stored)) << "every find saves the profile";
  const int level = manager->FindById(204)->m_Episode;
  EXPECT_EQ(stored, (level < 0 ? 0 : level + 1) * 256 + 2);

  // Another profile has found nothing; back on this one the finds return.
  g_pTools->SetProfileFileName("other.pro");
  ASSERT_TRUE(g_pTools->LoadProfile(0));
  engine::platform::Event changed;
  changed.kind = engine::platform::EventKind::kProfileChangedReload;
  ASSERT_TRUE(engine::Platform().Raise(changed));
  Frames(1);
  EXPECT_EQ(manager->CountFound(-1), 0);
  g_pTools->SetProfileFileName("rider.pro");
  ASSERT_TRUE(g_pTools->LoadProfile(0));
  ASSERT_TRUE(engine::Platform().Raise(changed));
  Frames(1);
  EXPECT_EQ(manager->CountFound(-1), 6);
  EXPECT_EQ(Ids(*manager), (std::vector<int>{305, 101, 204, 110, 150, 230, 240, 420}));
  EXPECT_EQ(manager->FindById(150)->m_Order, 4);

  // A range marks from its last index back: the secrets then at 7, 6 (420
  // and 240 once the finds lead), so found orders 6 and 7.
  manager->MarkFoundRange(6, 2);
  EXPECT_EQ(manager->FindById(420)->m_Order, 6);
  EXPECT_EQ(manager->FindById(240)->m_Order, 7);
  EXPECT_TRUE(manager->AllFound());
  manager->UnmarkById(305);
  EXPECT_FALSE(manager->IsSecretTaken(305));
  EXPECT_EQ(Ids(*manager).back(), 305);
}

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
