// Objects that go on with the player from one level into the next, played
// as the game plays a level chain: the test map CarryOverA is won, the
// level-finished screen hands over to the menu, and the menu loads
// CarryOverB, the next level of the game's list. Whoever came along stands
// in the new level under the name it had, or as "FromPrevLevel" and its old
// id when no level placed it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Modules/ModuleSingleLinks.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "tests/race/Modules/SingleModuleFixture.h"

namespace kelvo_test {
namespace {

// A pawn of the carry-over levels: the level says whether it goes on into
// the next level and whether it is the player.
class CarryOverPawn : public PawnArmed, public IModulePlayerPawn {
 public:
  static CRTTIGameScript<CarryOverPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static void RegisterFields() {
    RTTIFields<CarryOverPawn> fields(s_RTTI);
    fields.Value<CRTTIFieldBool>(&CarryOverPawn::bCarryOver, "bCarryOver", "f:EDIT;");
    fields.Value<CRTTIFieldBool>(&CarryOverPawn::bPlayer, "bPlayer", "f:EDIT;");
  }
  void OnPostCreate() override {
    PawnArmed::OnPostCreate();
    if (auto* module = dynamic_cast<BrimelModuleSingle*>(GetLevel())) module->TellGameModeObject(this);
  }
  bool CanCarryOverToNextLevel() const override { return bCarryOver; }
  bool IsThePlayer() const override { return bPlayer; }
  void SetDamageImmunity(float value) override { immunity = value; }
  float GetDamageImmunity() const override { return immunity; }
  void PlaceAt(const vec3&, const vec3&) override {}

  bool bCarryOver = false;
  bool bPlayer = false;
  float immunity = 0.0f;
};
CRTTIGameScript<CarryOverPawn> CarryOverPawn::s_RTTI("CarryOverPawn", 0x2FEA1, &CarryOverPawn::RegisterFields,
                                                     &PawnArmed::s_RTTI);

constexpr const char* kSecondLevel = "Data/MapsTest/CarryOverB/CarryOverB_StartProp.scr";

class CarryOverGameTest : public SingleModuleFixture {
 protected:
  void SetUp() override {
    SingleModuleFixture::SetUp();
    // The game's own menu and loading screens; only the race mode is a
    // double, so that the level can be won without a race.
    names.names.clear();
    names.names["GameModeKelvoSimpleRace"] = &TestKelvoMode::s_RTTI;
    names.names["CarryOverPawn"] = &CarryOverPawn::s_RTTI;
    BrimelModuleSingle::s_CarryOverMemory.Free();
  }
  void TearDown() override {
    BrimelModuleSingle::s_CarryOverMemory.Free();
    SingleModuleFixture::TearDown();
  }

  // Boots the first level with the second one next in the game's list; the
  // first hands its player's state on when `hands`, the second takes it
  // when `accepts`.
  BrimelModuleSingle* BootFirstLevel(bool accepts, bool hands = true) {
    // The two levels place the test's own pawns, so they are the test's
    // maps, put where the game looks for test maps.
    const std::filesystem::path maps = dir_ / "data" / "Data" / "MapsTest";
    std::filesystem::create_directories(maps);
    std::filesystem::copy(ZX_TEST_DATA_DIR "/levels/MapsTest", maps, std::filesystem::copy_options::recursive);
    CopyBundledData();
    BootWithLevel("CarryOverA");
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    auto* info = dynamic_cast<GameInitInfoSingle*>(g_BrimelGameState.currentInitInfo);
    LevelsManager* levels = info ? info->GetLevelsManager() : nullptr;
    if (!levels) return nullptr;
    info->AddLevel(kSecondLevel);
    LevelContent* first = levels->GetCurrent();
    LevelContent* second = levels->GetNext();
    if (!first || !second) return nullptr;
    if (hands) first->m_SaveStateFile = "CarryOver";
    first->m_LevelFlags2 |= LevelContent::kContinuationLevel;
    if (accepts) {
      second->m_LoadStateFile = "CarryOver";
      second->m_LevelFlags1 |= LevelContent::kLoadPlayerState;
    }
    return Single();
  }
  // Wins the level as its game mode does and steps on until the next level
  // of the list runs.
  BrimelModuleSingle* WinAndGoOn(BrimelModuleSingle* first) {
    auto* mode = dynamic_cast<TestKelvoMode*>(first->GetCurrentGameMode());
    if (!mode) return nullptr;
    mode->result = true;
    // The next level's module may take the first one's place in memory.
    const int firstId = first->GetID();
    const auto stillFirst = [firstId] { return Single() && Single()->GetID() == firstId; };
    first->RunEndOfLevel();
    for (int frame = 0; frame < 600 && stillFirst(); ++frame) Frames(1);
    RunThroughLoadingScreen();
    Frames(2);
    return stillFirst() ? nullptr : Single();
  }
  static CarryOverPawn* Pawn(ILevel* level, const std::string& name) {
    return dynamic_cast<CarryOverPawn*>(level->GetObjectByName(name.c_str()));
  }
};

TEST_F(CarryOverGameTest, TheCompanionAndAPawnSpawnedOnTheWayGoOnAndTheBystanderStays) {
  BrimelModuleSingle* first = BootFirstLevel(true);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(Pawn(first, "Companion"), nullptr);
  ASSERT_NE(first->GetObjectByName("Bystander"), nullptr);
  Pawn(first, "Companion")->fHealth = 37.0f;
  const std::vector<IGSObject*> before = first->GetObjectsOfClass(&CarryOverPawn::s_RTTI);
  first->SpawnObject("CarryOverPawn", "");
  std::vector<IGSObject*> after = first->GetObjectsOfClass(&CarryOverPawn::s_RTTI);
  ASSERT_EQ(after.size(), before.size() + 1);
  auto* spawned = dynamic_cast<CarryOverPawn*>(after.back());
  ASSERT_NE(spawned, nullptr);
  spawned->bCarryOver = true;
  spawned->fHealth = 12.0f;
  const std::string spawnedName = "FromPrevLevel" + std::to_string(spawned->GetID());

  BrimelModuleSingle* second = WinAndGoOn(first);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(std::string(second->GetRTTI()->GetClassNameA()), "BrimelModuleSingle");
  CarryOverPawn* companion = Pawn(second, "Companion");
  ASSERT_NE(companion, nullptr);
  EXPECT_FLOAT_EQ(companion->fHealth, 37.0f) << "the companion the second level places is the one carried over";
  EXPECT_EQ(second->GetObjectsOfClass(&CarryOverPawn::s_RTTI).size(), 3u) << "player, companion, the spawned pawn";
  CarryOverPawn* carried = Pawn(second, spawnedName);
  ASSERT_NE(carried, nullptr) << spawnedName;
  EXPECT_FLOAT_EQ(carried->fHealth, 12.0f);
  EXPECT_EQ(second->GetObjectByName("Bystander"), nullptr) << "a pawn that answers no stays behind";
  EXPECT_TRUE(BrimelModuleSingle::s_CarryOverMemory.IsEmpty()) << "the memory is freed once restored";
}

// Without a pawn that goes on, the player does; one that ended the level on
// its last breath starts the next with a little life. A level that takes no
// carry-over drops what the last one left and keeps its own player, and a
// level that names none (as no race track does) hands nothing on.
TEST_F(CarryOverGameTest, ThePlayerGoesOnWhenNoPawnDoesUnlessEitherLevelLeavesTheCarryOverOut) {
  const struct {
    const char* name;
    bool hands;
    bool accepts;
    float playerHealth;
  } cases[] = {{"handing and accepting", true, true, 0.1f},
               {"the next level refusing", true, false, 100.0f},
               {"the first level naming no entry", false, true, 100.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BrimelModuleSingle* first = BootFirstLevel(c.accepts, c.hands);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetPlayer(), Pawn(first, "Player"));
    Pawn(first, "Companion")->bCarryOver = false;
    Pawn(first, "Companion")->fHealth = 55.0f;
    Pawn(first, "Player")->fHealth = 0.0f;

    BrimelModuleSingle* second = WinAndGoOn(first);
    ASSERT_NE(second, nullptr);
    CarryOverPawn* player = Pawn(second, "Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(second->GetPlayer(), player);
    EXPECT_FLOAT_EQ(player->fHealth, c.playerHealth);
    EXPECT_FLOAT_EQ(Pawn(second, "Companion")->fHealth, 100.0f) << "the companion stayed behind";
    EXPECT_TRUE(BrimelModuleSingle::s_CarryOverMemory.IsEmpty());
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace kelvo_test
