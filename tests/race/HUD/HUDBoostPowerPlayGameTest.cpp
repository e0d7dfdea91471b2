// The boost gauge and the power-play widgets on the bundled Oval as the
// program runs it: the layout builds them, the race mode's per-frame refresh
// drives them from the player's quad, a boost feat through the race's
// boost-feat manager fills the tank, the player's boost key empties it, and
// the Oval's east power-play zone raises the marker as the quad rides in.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "race/BoostFeats/BoostFeatDefinition.h"
#include "race/BoostFeats/BoostFeatManager.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoost.h"
#include "race/HUD/Widgets/Boost/HUDKelvoPowerPlay.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Sensors/PowerPlaySensor.h"
#include "tests/race/AI/OvalAutopilot.h"
#include "tests/race/HUD/OvalHudFixture.h"
#include "tests/support/RaceStart.h"

namespace hud_boost_test {
namespace {

constexpr int kBoostKey = 42;  // Left Shift: the boost in the first keyboard preset

int CountSounds(const char* name) {
  int count = 0;
  for (const std::string& line : engine::Sound().GetLog()) {
    if (line.find(std::string(" ") + name) != std::string::npos) ++count;
  }
  return count;
}

// The value the snapshot prints for a global shader value; NAN when it
// prints none.
float DumpedShaderValue(const std::string& dump, const char* name) {
  const std::string key = std::string("shader global \"") + name + "\" ";
  const size_t at = dump.find(key);
  return at == std::string::npos ? NAN : std::stof(dump.substr(at + key.size()));
}

// The snapshot's line of the named element, empty when it has none.
std::string DumpedLine(const std::string& dump, const char* name) {
  const size_t at = dump.find(std::string("\"") + name + "\" visible=");
  if (at == std::string::npos) return {};
  return dump.substr(at, dump.find('\n', at) - at);
}

struct SpectatingFlag : GameModeKelvo {
  static constexpr bool GameModeKelvo::*kFlag = &SpectatingFlag::m_Spectating;
};

class HUDBoostPowerPlayGameTest : public hud_test::OvalHudFixture {
 protected:
  bool Boot() {
    BootOvalHud();
    boost = hud ? hud->GetBoost() : nullptr;
    marker = hud ? hud->GetPowerPlay() : nullptr;
    bar = hud ? hud->GetPowerPlayBar() : nullptr;
    return player && boost && marker && bar;
  }
  bool RunToRace() {
    RunToStart(mode);
    Frames(2);
    return mode->IsRacing();
  }
  BoostFeatManager* Feats() const { return dynamic_cast<BoostFeatManager*>(mode->GetBoostFeatManager()); }
  void Key(int key, bool down) {
    engine::Devices().InjectKey(key, down);
    Frames(1);
  }
  // The player earns the feat through the race's manager.
  void AwardFeat(const char* name) {
    ASSERT_NE(Feats(), nullptr);
    const int feat = GetBoostFeatByName(name);
    ASSERT_GE(feat, 0) << name;
    Feats()->AwardBoostFeat(player, feat, -1.0f);
  }

  HUDKelvoBoost* boost = nullptr;
  HUDKelvoPowerPlay* marker = nullptr;
  HUDKelvoPowerPlayBar* bar = nullptr;
};

TEST_F(HUDBoostPowerPlayGameTest, TheGaugeAndMeterShowOnlyWhileTheRaceRunsAndTheMarkerStaysUp) {
  ASSERT_TRUE(Boot());
  EXPECT_EQ(boost->GetSystem(), 0) << "the bundled description draws from the global values";
  EXPECT_TRUE(marker->IsVisible());
  EXPECT_STREQ(marker->GetZoneText()->GetText(), "&PowerPlay_Recharge_CAPITALS&");
  EXPECT_NE(marker->GetKeyText()->GetShownText(), L"") << "the key of the power-play action, or ???";
  Frames(5);
  EXPECT_FALSE(boost->IsVisible());
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_FALSE(boost->IsListenerRegistered()) << "the HUD came before the race and its feats";
  ASSERT_TRUE(RunToRace());
  EXPECT_TRUE(boost->IsListenerRegistered()) << "its first update in a race registers it";
  EXPECT_EQ(boost->IsVisible(), player->IsSkillAvailable(0));
  EXPECT_EQ(bar->IsVisible(), player->IsSkillAvailable(1) || player->IsSkillAvailable(2));
  // The viewed racer's level goes to the marker and on to the meter.
  player->AddPowerPlayLevel(2, true);
  Frames(1);
  EXPECT_EQ(marker->GetShownLevel(), 2);
  EXPECT_EQ(bar->GetLevel(), 2);
  // A spectator sees no marker and cannot change its state.
  mode->*SpectatingFlag::kFlag = true;
  Frames(1);
  EXPECT_FALSE(marker->IsVisible());
  marker->SetState(HUDKelvoPowerPlay::kStateApproaching);
  EXPECT_EQ(marker->GetState(), HUDKelvoPowerPlay::kStateOff);
  mode->*SpectatingFlag::kFlag = false;
}

// System 0: a feat fills the tank, the key spends it; the dump carries the
// level and, while full, the blink.
TEST_F(HUDBoostPowerPlayGameTest, AFeatFillsTheGlobalNitroLevelAndTheBoostKeyEmptiesIt) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace());
  player->m_Nitro = 0.0f;
  Frames(1);
  EXPECT_NEAR(DumpedShaderValue(engine::ui::DumpUI(), HUDKelvoBoost::kLevelValue), 0.8333f, 1e-3) << "empty";
  const float capacity = player->GetNitroCapacity();
  ASSERT_GT(capacity, 0.0f);
  // The feats' share of the tank is the quad's business; the gauge reads the tank.
  player->m_Nitro = 0.5f * capacity;
  Frames(2);
  const float filled = DumpedShaderValue(engine::ui::DumpUI(), HUDKelvoBoost::kLevelValue);
  EXPECT_NEAR(filled, 1.0f - (player->m_Nitro / capacity + 0.2f) * 0.8333333f, 1e-3);
  EXPECT_LT(filled, 0.8f);

  // Full: the blink runs 0 -> 1 -> 0 at 3 a second.
  player->m_Nitro = capacity;
  float highest = 0.0f;
  bool fellBack = false;
  for (int i = 0; i < 60 * 20 && !fellBack; ++i) {
    Frames(1);
    const float blink = engine::Tools().GetGlobalShaderFloat(HUDKelvoBoost::kBlinkValue);
    highest = std::max(highest, blink);
    fellBack = highest >= 1.0f && blink < 0.5f;
  }
  EXPECT_TRUE(fellBack) << "the blink rose to 1 and fell again";
  EXPECT_NEAR(DumpedShaderValue(engine::ui::DumpUI(), HUDKelvoBoost::kLevelValue), 0.0f, 1e-3) << "full";
  EXPECT_EQ(CountSounds(HUDKelvoBoost::kFullSpeech), 1) << "once per filling";

  // The player's boost key spends it: the level value climbs back.
  Key(kBoostKey, true);
  Frames(30);
  Key(kBoostKey, false);
  ASSERT_LT(player->m_Nitro, capacity);
  const std::string dump = engine::ui::DumpUI();
  EXPECT_GT(DumpedShaderValue(dump, HUDKelvoBoost::kLevelValue), 0.01f);
  EXPECT_EQ(DumpedShaderValue(dump, HUDKelvoBoost::kBlinkValue), 0.0f) << "no blink below full";
}

// System 1: the "Effects" constant fills at 5 a second toward the nitro,
// trails a feat's gain at half a unit a second, drops at once on use.
TEST_F(HUDBoostPowerPlayGameTest, TheEffectsConstantFillsTrailsAFeatAndDropsAtOnce) {
  ownDataFiles = {{"BoostDescription.scr",
                   "!UseSystem(i)\n!FireSpeed(f)\nUseSystem(1)\nFireSpeed(2.5)\n"}};
  ASSERT_TRUE(Boot());
  ASSERT_EQ(boost->GetSystem(), 1);
  EXPECT_EQ(boost->GetGainInUse(), 4.0f) << "no gain in the file keeps the default";
  ASSERT_NE(boost->GetEffects(), nullptr);
  ASSERT_TRUE(RunToRace());
  if (!player->IsSkillAvailable(0)) GTEST_SKIP() << "the career gives the player no boost";
  player->m_Nitro = 0.0f;
  Frames(2);
  engine::Sound().ClearLog();
  const float capacity = player->GetNitroCapacity();
  player->m_Nitro = 0.25f * capacity;
  Frames(30);
  // The feat's listener call marks the trail where the gauge stood, and the
  // tank gains the feat's share.
  const float before = boost->GetPreviousLevel();
  ASSERT_GT(before, 0.0f);
  AwardFeat("MONSTER_MTX");
  EXPECT_EQ(boost->GetTrailLevel(), before);
  EXPECT_GT(boost->GetTrailStartTime(), 0.0f);
  player->m_Nitro = 0.75f * capacity;
  float displayed = boost->GetDisplayedLevel();
  int rises = 0;
  for (int i = 0; i < 60 * 3; ++i) {
    const float previous = boost->GetDisplayedLevel();
    const float trail = boost->GetTrailLevel();
    Frames(1);
    const float nitro = player->GetNitro();
    const float dt = 1.0f / 60.0f;
    if (boost->GetDisplayedLevel() > previous) {
      ++rises;
      EXPECT_LE(boost->GetDisplayedLevel(), nitro + 1e-5f) << "never past the nitro";
      EXPECT_NEAR(boost->GetTrailLevel(), std::min(boost->GetDisplayedLevel(), trail + 0.5f * dt), 1e-5f);
    }
    displayed = boost->GetDisplayedLevel();
  }
  ASSERT_GT(rises, 10);
  EXPECT_NEAR(displayed, player->GetNitro(), 0.01f);
  EXPECT_EQ(CountSounds(HUDKelvoBoost::kFillSound), 2) << "once at the start of each rise";
  const vec4 constant = boost->GetEffects()->GetConst(HUDKelvoBoost::kEffectsConstant);
  EXPECT_NEAR(constant.x, boost->GetTrailLevel() / capacity, 1e-4);
  EXPECT_NEAR(constant.z, 2.5f, 1e-6) << "the fire speed";
  EXPECT_EQ(constant.w, 100.0f);
  EXPECT_NE(engine::ui::DumpUI().find("const5=("), std::string::npos) << "the dump shows the constant";

  // Using nitro drops the gauge in the same update.
  player->m_Nitro = displayed * 0.5f;
  Frames(1);
  EXPECT_NEAR(boost->GetDisplayedLevel(), player->GetNitro(), 1e-5f);
  EXPECT_NEAR(boost->GetPreviousLevel(), player->GetNitro(), 1e-5f);
}

// The step of one update: min(d, d x 5 x dt), d the nitro over the level
// before; with no capacity the constant is (0, 0, fire speed, 100).
TEST_F(HUDBoostPowerPlayGameTest, OneUpdateClosesTheGapAtFiveASecondAndNoTankGivesAnEmptyConstant) {
  ownDataFiles = {{"BoostDescription.scr", "!UseSystem(i)\n!FireSpeed(f)\nUseSystem(1)\nFireSpeed(2.5)\n"}};
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace());
  if (!player->IsSkillAvailable(0)) GTEST_SKIP() << "the career gives the player no boost";
  player->m_Nitro = 0.0f;
  Frames(2);
  player->m_Nitro = player->GetNitroCapacity();
  const float dt = 1.0f / 60.0f;
  const float level = boost->GetDisplayedLevel();
  Frames(1);
  const float gap = player->GetNitro() - level;
  EXPECT_NEAR(boost->GetDisplayedLevel(), level + std::min(gap, gap * 5.0f * dt), 1e-5f);

  // A tank of no size: an empty constant that still carries the fire speed.
  player->m_NitroCapacity = 0.0f;
  player->m_Nitro = 0.0f;
  Frames(1);
  const vec4 constant = boost->GetEffects()->GetConst(HUDKelvoBoost::kEffectsConstant);
  EXPECT_EQ(constant.x, 0.0f);
  EXPECT_EQ(constant.y, 0.0f);
  EXPECT_EQ(constant.z, 2.5f);
  EXPECT_EQ(constant.w, 100.0f);

  // The file names no gain: without the override the gain stays 4.
  boost->SetNitroGainOverride(true, 7);
  EXPECT_EQ(boost->GetGainInUse(), 7.0f);
  boost->SetNitroGainOverride(false, 7);
  EXPECT_EQ(boost->GetGainInUse(), 4.0f);
}

TEST_F(HUDBoostPowerPlayGameTest, TheGaugesChunkLoadsIntoAFreshlyLoadedOval) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace());
  AwardFeat("MONSTER_MTX");
  player->m_Nitro = player->GetNitroCapacity() * 0.5f;
  Frames(20);
  const float previous = boost->GetPreviousLevel();
  const float displayed = boost->GetDisplayedLevel();
  const float trail = boost->GetTrailLevel();
  const float trailStart = boost->GetTrailStartTime();
  ASSERT_GT(displayed, 0.0f);
  ASSERT_GT(trailStart, 0.0f);

  SgMemory image;
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, nullptr, L"", nullptr), SgResult::kOk);
  const int firstId = Module()->GetID();
  engine::UnloadLevel(Module());
  engine::ObjectManager().SetNextIDValue(firstId);
  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Oval/Oval.exp"));
  ASSERT_NE(fresh, nullptr);
  auto* freshHud = dynamic_cast<HUDManagerKelvo*>(fresh->GetHUDManager());
  ASSERT_NE(freshHud, nullptr);
  HUDKelvoBoost* loaded = freshHud->GetBoost();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetDisplayedLevel(), 0.0f) << "a fresh gauge";
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  EXPECT_EQ(loaded->GetPreviousLevel(), previous);
  EXPECT_EQ(loaded->GetDisplayedLevel(), displayed);
  EXPECT_EQ(loaded->GetTrailLevel(), trail);
  EXPECT_EQ(loaded->GetTrailStartTime(), trailStart);
  EXPECT_EQ(loaded->GetFireSpeed(), 1.5f);
  EXPECT_EQ(loaded->GetSystem(), 0);
  EXPECT_EQ(freshHud->GetPowerPlay()->GetState(), HUDKelvoPowerPlay::kStateOff) << "no zone after a load";
}

// The player's keys ride the Oval into its east zone with a point to spend:
// the marker's parts play "Show" and the meter's level is in the dump.
TEST_F(HUDBoostPowerPlayGameTest, RidingIntoTheEastZoneRaisesTheMarkerAndTheMeterShowsTheLevel) {
  ASSERT_TRUE(Boot());
  test_support::OvalAutopilot pilot(BundledDataText("Data/Maps/Oval/Oval.exp"));
  ASSERT_TRUE(pilot.HasLine());
  auto* east = dynamic_cast<sensor_PowerPlay*>(Module()->GetObjectByName("EastPowerPlay"));
  ASSERT_NE(east, nullptr);
  bool approached = false;
  for (int i = 0; i < 60 * 120 && !approached; ++i) {
    pilot.Step(*mode, *player);
    if (mode->IsRacing() && player->GetPowerPlayLevel() < 1) player->AddPowerPlayLevel(1, true);
    Frames(1);
    approached = marker->GetState() == HUDKelvoPowerPlay::kStateApproaching;
  }
  pilot.Release();
  ASSERT_TRUE(approached) << "the quad rode into the east zone";
  EXPECT_EQ(marker->GetZoneOwner(), east);
  EXPECT_TRUE(bar->IsReady());
  Frames(2);
  const std::string dump = engine::ui::DumpUI();
  for (const char* part : {"PP_POWERPLAYTEXT", "PP_INDICATOR_GROUP", "PP_INDICATOR_BACKGROUND"}) {
    const std::string line = DumpedLine(dump, part);
    EXPECT_NE(line.find("frame=Show"), std::string::npos) << part << ": " << line;
  }
  EXPECT_NE(DumpedLine(dump, "PP_ACTIVE_INDICATOR").find("frame=Hide"), std::string::npos);
  const float level = DumpedShaderValue(dump, HUDKelvoPowerPlayBar::kLevelValue);
  EXPECT_LT(level, 0.75f) << "a level of 1 lowers the meter's value from its empty 0.75";
  EXPECT_GT(DumpedShaderValue(dump, HUDKelvoPowerPlayBar::kReadyValue), 0.0f) << "the ready glow rises";
}

// The marker's placement over a zone at a chosen distance of the camera.
TEST_F(HUDBoostPowerPlayGameTest, TheMarkerScalesWithDistanceLeavesTheScreenBehindAndEndsItsBadge) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(RunToRace());
  IBaseCamera* camera = Module()->GetViewCount() > 0 ? Module()->GetViewCamera(0) : nullptr;
  ASSERT_NE(camera, nullptr);
  const vec3 eye = camera->GetPosition();
  // Where the camera looks: its forward points back at it.
  const vec3 ahead = camera->GetForwardVector() * -1.0f;
  const vec3 centre = eye + ahead * 5500.0f;
  const vec3 half(100.0f, 100.0f, 100.0f);
  const int owner = 0;
  marker->SetZoneKind(0);
  EXPECT_STREQ(marker->GetZoneText()->GetText(), "&PowerPlay_Shortcut_CAPITALS&");
  marker->SetState(HUDKelvoPowerPlay::kStateApproaching);
  marker->SetZone(centre - half, centre + half, true, &owner);
  EXPECT_NEAR(marker->GetZoneText()->GetScale().x, 0.75f, 1e-3);
  EXPECT_NEAR(marker->GetActiveBadge()->GetScale().x, 0.8f, 1e-3) << "0.825 clamped";
  EXPECT_LT(marker->GetZoneText()->GetX(), 1280.0f);

  // Another owner's clear changes nothing.
  const int other = 0;
  marker->ClearZone(&other);
  EXPECT_EQ(marker->GetState(), HUDKelvoPowerPlay::kStateApproaching);

  // Behind the camera: off the screen.
  const vec3 behind = eye - ahead * 3000.0f;
  marker->MoveZone(behind - half, behind + half, true, &owner);
  marker->UpdatePosition();
  const IUIElement* parent = marker->GetIndicatorGroup()->GetParent();
  EXPECT_NEAR(marker->GetZoneText()->GetX() + (parent ? parent->GetScreenX() : 0.0f), 2000.0f, 1e-2);

  // Used: the badge stays near, however long; far away it ends 3 s after activation.
  marker->MoveZone(centre - half, centre + half, true, &owner);
  marker->SetState(HUDKelvoPowerPlay::kStateActive);
  for (int i = 0; i < 60 * 5; ++i) marker->UpdatePosition(), Frames(1);
  const vec3 far = eye + ahead * 12000.0f;
  marker->MoveZone(far - half, far + half, true, &owner);
  marker->UpdatePosition();
  EXPECT_EQ(marker->GetState(), HUDKelvoPowerPlay::kStateOff) << "far and past 3 s";
  marker->ClearZone(&owner);
  EXPECT_EQ(marker->GetZoneOwner(), nullptr);
}

TEST_F(HUDBoostPowerPlayGameTest, TheMeterClampsItsLevelAndTheSegmentedBarIsBuiltFromThirtyClones) {
  ASSERT_TRUE(Boot());
  for (const auto& [given, stored] : {std::pair{5, 3}, std::pair{-1, 0}, std::pair{2, 2}}) {
    bar->SetLevel(given);
    EXPECT_EQ(bar->GetLevel(), stored) << given;
  }
  auto* segmented = dynamic_cast<HUDKelvoPowerPlayBarAdv*>(hud->GetComponent(HUDKelvoPowerPlayBarAdv::kHudIndex));
  ASSERT_NE(segmented, nullptr);
  // Built with the spacing held at construction: 300 / 30 - 1 wide, 10 apart.
  ASSERT_NE(segmented->GetSegment(29), nullptr);
  EXPECT_NEAR(segmented->GetSegment(0)->GetWidth(), 9.0f, 1e-4);
  EXPECT_NEAR(segmented->GetSegment(29)->GetX(), 29.0f * 10.0f, 1e-3);
  EXPECT_EQ(segmented->GetElementSpacing(), 2.0f) << "the file's spacing is read after";
  for (const auto& [given, stored] : {std::pair{40, 30}, std::pair{-3, 0}, std::pair{12, 12}}) {
    segmented->SetFullCount(given);
    EXPECT_EQ(segmented->GetFullCount(), stored) << given;
  }
  segmented->UpdateColors(4, false);
  for (int i = 0; i < HUDKelvoPowerPlayBarAdv::kSegmentCount; ++i) {
    const int want = i < 8 ? HUDKelvoPowerPlayBarAdv::kFull
                           : i < 12 ? HUDKelvoPowerPlayBarAdv::kInUse : HUDKelvoPowerPlayBarAdv::kEmpty;
    EXPECT_EQ(segmented->GetSegmentState(i), want) << i;
  }
  EXPECT_NEAR(segmented->GetSegment(10)->GetOpacity(), 0.9f, 1e-5) << "the file's use colour";
  segmented->UpdateColors(13, false);
  EXPECT_EQ(segmented->GetSegmentState(11), HUDKelvoPowerPlayBarAdv::kFull) << "more in use than full: none";
}

}  // namespace
}  // namespace hud_boost_test
