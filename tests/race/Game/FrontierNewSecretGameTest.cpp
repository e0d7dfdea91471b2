// The new-secret notice over the running Frontier, booted as the program
// boots it: taking a placed secret stops the race under its picture, its
// description and the counts so far; a key goes on from where the clock
// stood. Taking the last one congratulates first, and the notice waits for
// that answer before any key may take it down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Campaign/ControlLoadSave.h"
#include "games/RoriRUR/Game/Campaign/NewSecretInfo.h"
#include "games/RoriRUR/Game/Campaign/SecretsManager.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuNewSecret.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/World/LevelLocations.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_element.h"
#include "tests/race/Game/FrontierGameFixture.h"
#include "tests/support/ui/UIDriver.h"

namespace frontier_new_secret_test {
namespace {

constexpr int kNoticeEscape = 1, kNoticeEnter = 28;

class FrontierNewSecretGameTest : public frontier_test::FrontierGameFixture {
 protected:
  static BrimelModuleSingle* Single() { return dynamic_cast<BrimelModuleSingle*>(engine::world::RunningLevel()); }
  static MenuNewSecret* Notice() {
    auto* menu = dynamic_cast<ILevel*>(g_GameMenuModules.mainMenuModule);
    const int id = g_MainMenuScreenIds.newSecret;
    return menu && id >= 0 ? dynamic_cast<MenuNewSecret*>(menu->GetUIScreen(id)) : nullptr;
  }
  static bool NoticeUp() { return Notice() && Notice()->IsActuallyVisible(); }
  static double LevelTime() { return Single() ? Single()->GetLevelTime() : -1.0; }
  static std::wstring Shown(const IUIText* text) { return text ? std::wstring(text->GetShownText()) : L"<none>"; }
  static SecretsManager* Secrets() {
    return g_pBrimelGame ? dynamic_cast<SecretsManager*>(g_pBrimelGame->GetSecretsManager(false)) : nullptr;
  }
  void PressKey(int key) {
    ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
  // The player's use of a placed secret, as the use protocol hands it over.
  void Take(const char* name) {
    auto* item = Find<SecretItem>(name);
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(item->HandleUse(nullptr, SecretItem::kUseTypeTake, false));
    for (int i = 0; i < 30 && !NoticeUp(); ++i) Frames(1);
    ASSERT_TRUE(NoticeUp()) << "the notice comes up for " << name;
  }
  void UntilNoticeGone() {
    for (int i = 0; i < 120 && NoticeUp(); ++i) Frames(1);
  }
};

TEST_F(FrontierNewSecretGameTest, TakingASecretStopsTheRaceUnderItsNoticeAndAKeyGoesOn) {
  BootFrontier(60 * 10);
  ASSERT_NE(Single(), nullptr);
  ASSERT_NO_FATAL_FAILURE(Take("ChurchSecret"));
  MenuNewSecret* notice = Notice();
  ASSERT_NE(notice->GetInfo(), nullptr);
  ASSERT_NE(notice->GetInfo()->secret, nullptr);
  EXPECT_EQ(notice->GetInfo()->secret->m_ItemId, 101);
  EXPECT_FALSE(notice->GetInfo()->allSecretsFound);
  ASSERT_NE(notice->GetSecretImage(), nullptr);
  EXPECT_EQ(std::string(notice->GetSecretImage()->GetTexture()), "secret_chapel_box");
  // Pinned up askew: one to three degrees either way.
  const float tilt = std::fabs(notice->GetSecretImage()->GetRotation());
  EXPECT_TRUE(tilt == 1.0f || tilt == 2.0f || tilt == 3.0f) << notice->GetSecretImage()->GetRotation();
  EXPECT_EQ(Shown(notice->GetSecretInfoText()),
            L"A tin box hidden behind the chapel: a faded photograph of the town's first horse race.");
  EXPECT_EQ(Shown(notice->GetProgressInfoText()),
            L"Secrets found\nIn the whole game: 1 of 3\nIn this episode: 1 of 3");
  EXPECT_NE(Shown(notice->GetHintText()).find(L"to continue"), std::wstring::npos) << Shown(notice->GetHintText());
  EXPECT_TRUE(Secrets()->IsFoundById(101));
  const double stopped = LevelTime();
  Frames(60);
  EXPECT_EQ(LevelTime(), stopped) << "the race stands under the notice";

  PressKey(kNoticeEscape);
  UntilNoticeGone();
  EXPECT_FALSE(NoticeUp());
  const double resumed = LevelTime();
  EXPECT_LT(resumed - stopped, 0.5) << "the clock goes on from where it stood";
  Frames(60);
  EXPECT_GT(LevelTime(), resumed + 0.9);
}

// The player's use key, as the controls file gives it, takes what lies
// before his quad within reach, across its width: nothing while he faces
// away from the scroll, stands too far off or has it beside his quad, the
// scroll once it lies before his quad's corner, and nothing more from the
// same spot once it is taken.
TEST_F(FrontierNewSecretGameTest, TheUseKeyTakesTheSecretBeforeThePlayersQuadOnly) {
  BootFrontier(60 * 10);
  ASSERT_NE(Single(), nullptr);
  auto* quad = dynamic_cast<IControlObject*>(Single()->GetPlayer());
  ASSERT_NE(quad, nullptr);
  auto* scroll = Find<SecretItem>("StoreSecret");
  ASSERT_NE(scroll, nullptr);
  const int useKey = ControlLoadSave::GetKey(ControlLoadSave::kUse);
  ASSERT_NE(useKey, 0) << "the controls file names the use key";
  const vec3 item = scroll->GetWorldPosition();
  struct Case {
    const char* what;
    vec3 at;
    vec3 facing;
    bool takes;
  };
  const vec3 north(0.0f, 0.0f, 1.0f), south(0.0f, 0.0f, -1.0f);
  const Case cases[] = {
      {"facing away", item - vec3(0.0f, 0.0f, 250.0f), south, false},
      {"too far off", item - vec3(0.0f, 0.0f, 800.0f), north, false},
      {"beside the quad", item - vec3(150.0f, 0.0f, 250.0f), north, false},
      {"before the quad's corner", item - vec3(50.0f, 0.0f, 250.0f), north, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vec3 at = c.at;
    at.y = quad->GetWorldPosition().y;
    quad->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), c.facing, at);
    // Set down there, it settles on its wheels.
    Frames(60);
    engine::Devices().InjectKey(useKey, true);
    Frames(1);
    engine::Devices().InjectKey(useKey, false);
    for (int i = 0; i < 30 && !NoticeUp(); ++i) Frames(1);
    EXPECT_EQ(NoticeUp(), c.takes);
    EXPECT_EQ(scroll->IsTaken(), c.takes);
    EXPECT_EQ(Secrets()->IsFoundById(102), c.takes);
  }
  ASSERT_TRUE(NoticeUp());
  EXPECT_EQ(Notice()->GetInfo()->secret->m_ItemId, 102);
  PressKey(kNoticeEscape);
  UntilNoticeGone();
  ASSERT_FALSE(NoticeUp());
  engine::Devices().InjectKey(useKey, true);
  Frames(1);
  engine::Devices().InjectKey(useKey, false);
  Frames(30);
  EXPECT_FALSE(NoticeUp()) << "a taken secret is not used again";
  EXPECT_EQ(Secrets()->CountFound(-1), 1);
}

TEST_F(FrontierNewSecretGameTest, TheLastSecretCongratulatesAndTheNoticeWaitsForTheAnswer) {
  BootFrontier(60 * 10);
  ASSERT_NO_FATAL_FAILURE(Take("ChurchSecret"));
  PressKey(kNoticeEscape);
  UntilNoticeGone();
  ASSERT_FALSE(NoticeUp());
  // A secret already found shows nothing again.
  Secrets()->MarkFoundById(101);
  Frames(10);
  EXPECT_FALSE(NoticeUp());

  ASSERT_NO_FATAL_FAILURE(Take("StoreSecret"));
  EXPECT_FALSE(Notice()->GetInfo()->allSecretsFound);
  PressKey(kNoticeEscape);
  UntilNoticeGone();
  ASSERT_FALSE(NoticeUp());

  ASSERT_NO_FATAL_FAILURE(Take("TroughSecret"));
  MenuNewSecret* notice = Notice();
  EXPECT_TRUE(notice->GetInfo()->allSecretsFound);
  EXPECT_EQ(Shown(notice->GetProgressInfoText()),
            L"Secrets found\nIn the whole game: 3 of 3\nIn this episode: 3 of 3");
  EXPECT_TRUE(notice->HasModalDialog()) << "the congratulation";
  // The way out waits for the answer.
  PressKey(kNoticeEscape);
  Frames(30);
  EXPECT_TRUE(NoticeUp());
  PressKey(kNoticeEnter);
  for (int i = 0; i < 60 && notice->HasModalDialog(); ++i) Frames(1);
  EXPECT_FALSE(notice->HasModalDialog());
  EXPECT_TRUE(NoticeUp()) << "answering leaves the notice up";
  PressKey(kNoticeEscape);
  UntilNoticeGone();
  EXPECT_FALSE(NoticeUp()) << "and then a key takes it down";
}

// Episodes are the hundreds of an item's id; ids below 100 belong to none.
TEST_F(FrontierNewSecretGameTest, TheEpisodeCountIsTheHundredsOfTheSecretsId) {
  ownDataFiles.emplace_back("Data/Secrets.scr",
                            "!Secret(s)\n!ItemId(i)\n"
                "Secret(\"A\") {\n  ItemId(307)\n}\nSecret(\"B\") {\n  ItemId(301)\n}\n"
                "Secret(\"C\") {\n  ItemId(42)\n}\nSecret(\"D\") {\n  ItemId(41)\n}\n"
                "Secret(\"E\") {\n  ItemId(12)\n}\nSecret(\"F\") {\n  ItemId(101)\n}\n");
  CopyBundledData();
  WriteOwnDataFiles();
  BootFrontier(60 * 10);
  struct Case {
    const char* item;
    int id;
    const wchar_t* progress;
  };
  const Case cases[] = {
      {"ChurchSecret", 307, L"Secrets found\nIn the whole game: 1 of 6\nIn this episode: 1 of 2"},
      {"StoreSecret", 42, L"Secrets found\nIn the whole game: 2 of 6\nIn this episode: 1 of 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto* item = Find<SecretItem>(c.item);
    ASSERT_NE(item, nullptr);
    item->m_Id = c.id;
    ASSERT_NO_FATAL_FAILURE(Take(c.item));
    EXPECT_EQ(Shown(Notice()->GetProgressInfoText()), c.progress);
    // No texture of its own: the notice's default picture.
    EXPECT_EQ(std::string(Notice()->GetSecretImage()->GetTexture()), MenuNewSecret::kDefaultTexture);
    PressKey(kNoticeEscape);
    UntilNoticeGone();
    ASSERT_FALSE(NoticeUp());
  }
}

TEST_F(FrontierNewSecretGameTest, TheRecordsTellThePlacedSecretsWhetherTheyWereFoundAndNameTheirPictures) {
  BootFrontier(60 * 10);
  ASSERT_NE(Single(), nullptr);
  SecretsManager* secrets = Secrets();
  ASSERT_NE(secrets, nullptr);
  auto* scroll = Find<SecretItem>("StoreSecret");
  auto* box = Find<SecretItem>("ChurchSecret");
  ASSERT_NE(scroll, nullptr);
  ASSERT_NE(box, nullptr);
  ASSERT_FALSE(scroll->IsTaken());

  // Found by the records alone (a cheat, another copy of the level): the placed one goes.
  secrets->MarkFoundById(102);
  EXPECT_TRUE(scroll->IsTaken());
  EXPECT_FALSE(scroll->IsActiveOnModule());
  EXPECT_FALSE(box->IsTaken()) << "the other secret stays to be found";
  UntilNoticeGone();
  if (NoticeUp()) PressKey(kNoticeEnter);
  UntilNoticeGone();

  secrets->UnmarkById(102);
  EXPECT_FALSE(scroll->IsTaken());
  EXPECT_TRUE(scroll->IsActiveOnModule()) << "lost again, it is back in its place";

  // The notice's screen names every secret's picture and thumbnail for the menus to load,
  std::vector<std::string> sounds;
  auto* menu = dynamic_cast<ILevel*>(g_GameMenuModules.mainMenuModule);
  ASSERT_NE(menu, nullptr);
  secrets->AddUIResources(sounds, menu);
  const std::vector<std::string>& textures = menu->GetUIResourceTextures();
  for (const char* texture : {"secret_chapel_box.tga", "secret_chapel_box.tga_thumb", "secret_store_scroll.tga",
                              "secret_store_scroll.tga_thumb"}) {
    EXPECT_NE(std::find(textures.begin(), textures.end(), texture), textures.end()) << texture;
  }
  // and the memories card's recording for the viewer to play.
  EXPECT_EQ(sounds, std::vector<std::string>{"Data/Sounds/Speech/Secrets/Dace_01.wav"});
}

}  // namespace
}  // namespace frontier_new_secret_test
