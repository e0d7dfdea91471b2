// A watcher with the human brain in a yard of our own, and a player who
// stands where each case puts him: the watcher's sight hands him over, her
// brain recognises him after a delay that grows with his distance (light
// and concealment may hide him), her alarm rises and he becomes her active
// enemy; the yard's script forces her alarm whatever her own block says.
#include <gtest/gtest.h>

#include <string>

#include "SingleModuleFixture.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/AIPerception.h"
#include "games/RoriRUR/Game/AI/Controllers/EnemyInfo.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/media/game_requests.h"
#include "scripting/LevelScript/Action.h"

namespace alarm_yard_test {

// The yard's player, who tells the eyes how well he is hidden.
class YardShadowPlayer : public kelvo_test::TestPlayerPawn, public IAIPlayerVisibility {
 public:
  static CRTTIGameScript<YardShadowPlayer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetConcealmentLevel() const override { return concealment; }
  float GetLightValue() const override { return light; }
  int concealment = 0;
  float light = 1.0f;
};
CRTTIGameScript<YardShadowPlayer> YardShadowPlayer::s_RTTI("YardShadowPlayer", 0x2F5F1, &NoRTTIFields,
                                                           &kelvo_test::TestPlayerPawn::s_RTTI);

// Counts its runs, and notes the order lists ran in.
std::string g_AlarmYardRuns;
class YardAlarmNote : public Action {
 public:
  static CRTTIGameScript<YardAlarmNote> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override { g_AlarmYardRuns += GetName(); g_AlarmYardRuns += ";"; }
};
CRTTIGameScript<YardAlarmNote> YardAlarmNote::s_RTTI("YardAlarmNote", 0x2F5F2, &NoRTTIFields, &Action::s_RTTI);

// The human brain's default ranges: near (sure at once) 4000, far 6000, sight 7000.
constexpr float kNear = 4000.0f;
constexpr float kFar = 6000.0f;

class AlarmYardGameTest : public kelvo_test::SingleModuleFixture {
 protected:
  void SetUp() override {
    SingleModuleFixture::SetUp();
    g_AlarmYardRuns.clear();
    CopyBundledData();
  }

  // The watcher at the origin looking along +x; the player `distance` ahead;
  // with `forceCalmAt` the yard's script forces her calm after that many seconds.
  // `more` is placed after her (her gun, a script of the case's own).
  void Boot(float distance, const std::string& watcherExtra = "", float forceCalmAt = -1.0f,
            const std::string& more = "") {
    std::string objects = "object(\"YardShadowPlayer\", \"Player\") {\n  position([" + std::to_string(distance) +
                          ", 0, 0])\n}\n";
    objects += "object(\"YardAlarmNote\", \"Increased\")\nobject(\"YardAlarmNote\", \"Decreased\")\n"
               "object(\"YardAlarmNote\", \"High\")\nobject(\"YardAlarmNote\", \"Medium\")\n"
               "object(\"YardAlarmNote\", \"Low\")\n";
    objects += "object(\"NewAIHuman\", \"Watcher\") {\n  text(\"m_sMeshName\", \"frontier_human.msh\")\n"
               "  text(\"m_sSkinName\", \"store\")\n  bool(\"bDisappearOnStart\", 0)\n  position([0, 0, 0])\n"
               "  forward([1, 0, 0])\n  enum(\"cConflictSide\", \"EConflictSide::_COUNTER_PLAYER\")\n"
               "  float(\"m_MaxDistFromEnemyToAttack\", 8000)\n"
               "  ref(\"aOnAlarmLevel_Increased\", \"Increased\")\n  ref(\"aOnAlarmLevel_Decreased\", \"Decreased\")\n"
               "  ref(\"aOnAlarmLevel_High\", \"High\")\n  ref(\"aOnAlarmLevel_Medium\", \"Medium\")\n"
               "  ref(\"aOnAlarmLevel_Low\", \"Low\")\n" +
               watcherExtra + "}\n" + more;
    if (forceCalmAt >= 0.0f) {
      objects += "object(\"act_Wait\", \"Hold\") {\n  float(\"fDelay\", " + std::to_string(forceCalmAt) + ")\n}\n"
                 "object(\"act_SetAlarmLevel\", \"Calm\") {\n  ref(\"aTargets\", \"Watcher\")\n"
                 "  enum(\"cAlarmLevel\", \"EAlarmLevels::_CALM\")\n}\n"
                 "object(\"Trigger\", \"YardScript\") {\n  ref(\"aActions\", \"Hold\")\n  ref(\"aActions\", \"Calm\")\n}\n";
    }
    WriteLevel("AlarmYard", "", objects, "", "BrimelModuleSingle");
    WriteDataFile("Data/Maps/AlarmYard/AlarmYard.exp",
                  "!module(s)\n!object(s, s)\n!float(s, f)\n!int(s, i)\n!bool(s, i)\n!text(s, s)\n!ref(s, s)\n"
                  "!enum(s, s)\n!position(v3)\n!forward(v3)\nmodule(\"BrimelModuleSingle\") {\n}\n" + objects);
    module = BootSingle("AlarmYard");
    ASSERT_NE(module, nullptr);
    // Broad daylight: her eyes reach their whole range.
    EngineVariable daylight;
    daylight.kind = EngineVariable::Kind::Float;
    daylight.floatValue = 1.0f;
    engine::SetEngineVariableDirect("daylightamount", daylight);
    watcher = dynamic_cast<NewAI*>(module->GetObjectByName("Watcher"));
    player = dynamic_cast<YardShadowPlayer*>(module->GetObjectByName("Player"));
    ASSERT_NE(watcher, nullptr);
    ASSERT_NE(player, nullptr);
    for (int i = 0; i < 30 && !brain; ++i) {
      brain = dynamic_cast<AIController*>(watcher->GetAIController());
      if (!brain) Frames(1);
    }
    ASSERT_NE(brain, nullptr) << "the watcher's brain wakes with her";
  }
  EnemyInfo* PlayerRecord() const { return brain->FindEnemyInfo(player); }
  // Steps frames until the brain holds the player's record (the sight's
  // search runs once a second), at most `limit` frames; answers the frames.
  int FramesUntilRecord(int limit) {
    for (int i = 0; i < limit; ++i) {
      if (PlayerRecord()) return i;
      Frames(1);
    }
    return limit;
  }
  int FramesUntilRecognised(int limit) {
    for (int i = 0; i < limit; ++i) {
      if (PlayerRecord() && PlayerRecord()->m_bRecognized) return i;
      Frames(1);
    }
    return limit;
  }
  std::string SightLine() const {
    return engine::world::DumpObjects(*module, {}) + " player=" +
           (FindLevelPlayer(module) ? FindLevelPlayer(module)->GetName() : "none");
  }
  std::string BrainLine() const {
    std::string line;
    brain->DescribeState(line);
    return line;
  }

  BrimelModuleSingle* module = nullptr;
  NewAI* watcher = nullptr;
  YardShadowPlayer* player = nullptr;
  AIController* brain = nullptr;
};

// By distance: nearer than near at the next sweep; at exactly near the limit
// is 0, so the sweep after the one that starts it; past far it takes 2–5 s.
struct DistanceCase {
  float distance;
  int atLeastFrames;
  int atMostFrames;
};
class AlarmYardDistanceGameTest : public AlarmYardGameTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(AlarmYardDistanceGameTest, RecognitionTakesLongerTheFartherThePlayerStands) {
  const DistanceCase c = GetParam();
  Boot(c.distance);
  ASSERT_LT(FramesUntilRecord(180), 180) << "the sight hands the player over: " << SightLine();
  EXPECT_EQ(brain->GetAlarmLevel(), 0) << BrainLine();
  const int frames = FramesUntilRecognised(400);
  EXPECT_GE(frames, c.atLeastFrames) << BrainLine();
  EXPECT_LE(frames, c.atMostFrames) << BrainLine();
  Frames(2);
  EXPECT_EQ(brain->GetAlarmLevel(), 2) << BrainLine();
  EXPECT_EQ(brain->GetActiveEnemy(), static_cast<IGSObject*>(player)) << BrainLine();
  EXPECT_NE(BrainLine().find("enemy Player recognised enemies 1"), std::string::npos) << BrainLine();
}

INSTANTIATE_TEST_SUITE_P(ByDistance, AlarmYardDistanceGameTest,
                         ::testing::Values(DistanceCase{kNear - 500.0f, 0, 8}, DistanceCase{kNear, 4, 16},
                                           DistanceCase{kFar + 500.0f, 115, 310}));

// A long recognition shows what is left of it; losing sight of the player
// on the way stops it and, while she stays calm, her brain hears once that
// the time to observe passed.
TEST_F(AlarmYardGameTest, APlayerWhoSlipsAwayWhileRecognisedLeavesHerCalm) {
  Boot(kFar + 500.0f);
  ASSERT_LT(FramesUntilRecord(180), 180);
  Frames(12);
  EXPECT_NE(BrainLine().find("recognising "), std::string::npos) << BrainLine();
  ASSERT_NE(PlayerRecord()->m_fRecognitionStartTime, -100.0f);
  player->SetWorldPosition(vec3(-kNear, 0.0f, 0.0f));  // behind her back
  Frames(12);
  EXPECT_EQ(PlayerRecord()->m_fRecognitionStartTime, -100.0f);
  EXPECT_NE(brain->GetRecognitionLostTime(), -100.0f);
  Frames(60 * 3 + 30);
  EXPECT_EQ(brain->GetRecognitionLostTime(), -100.0f) << "the notice went out and the stamp cleared";
  EXPECT_EQ(brain->GetAlarmLevel(), 0);
  EXPECT_FALSE(PlayerRecord()->m_bRecognized);
  EXPECT_EQ(brain->GetActiveEnemy(), nullptr);
}

// Light 0.3 is too dark to see by, 0.31 is not; concealment 6 leaves 0.4 of
// the sight range (2800 of 7000), so a player at 3000 is hidden by it.
struct HidingCase {
  float distance;
  int concealment;
  float light;
  bool seen;
};
class AlarmYardHidingGameTest : public AlarmYardGameTest, public ::testing::WithParamInterface<HidingCase> {};

TEST_P(AlarmYardHidingGameTest, DarknessAndConcealmentHideThePlayer) {
  const HidingCase c = GetParam();
  Boot(c.distance);
  player->concealment = c.concealment;
  player->light = c.light;
  ASSERT_LT(FramesUntilRecord(180), 180) << SightLine();
  Frames(60);
  EXPECT_EQ(PlayerRecord()->m_bRecognized, c.seen) << BrainLine();
  EXPECT_EQ(brain->GetAlarmLevel(), c.seen ? 2 : 0) << BrainLine();
}

INSTANTIATE_TEST_SUITE_P(ByLightAndConcealment, AlarmYardHidingGameTest,
                         ::testing::Values(HidingCase{2000.0f, 0, 0.3f, false}, HidingCase{2000.0f, 0, 0.31f, true},
                                           HidingCase{3000.0f, 6, 1.0f, false}, HidingCase{2600.0f, 6, 1.0f, true},
                                           HidingCase{3000.0f, 2, 1.0f, true}));

// The level's script forces calm on a watcher alarmed by default who blocks
// every change of her own: the script's level holds, the block stays, the
// lists of a fall run in their order and the change's byte reads 254.
TEST_F(AlarmYardGameTest, TheYardScriptForcesCalmThroughTheBlock) {
  Boot(-kNear, "  enum(\"cDefaultAlarmLevel\", \"EAlarmLevels::_ALARMED\")\n  bool(\"bBlockAlarmLevelChange\", 1)\n",
       2.0f);
  Frames(30);
  EXPECT_EQ(brain->GetAlarmLevel(), 2) << BrainLine();
  EXPECT_NE(BrainLine().find("alarm alarmed"), std::string::npos) << BrainLine();
  brain->SetAlarmLevel(0);
  EXPECT_EQ(brain->GetAlarmLevel(), 2) << "her own block holds";
  EXPECT_TRUE(g_AlarmYardRuns.empty()) << g_AlarmYardRuns;
  Frames(150);
  EXPECT_EQ(brain->GetAlarmLevel(), 0) << BrainLine();
  EXPECT_NE(BrainLine().find("alarm calm"), std::string::npos) << BrainLine();
  EXPECT_TRUE(watcher->bBlockAlarmLevelChange) << "the block comes back after the script's change";
  EXPECT_EQ(g_AlarmYardRuns, "Decreased;Low;");
  EXPECT_EQ(brain->GetAlarmRaisedFlag(), 0) << "the fall of two is answered by her standing down";
  EXPECT_EQ(brain->GetAlarm1Since(), -100.0f) << "calm: not upset since any time";
  const std::string dump = engine::world::DumpObjects(*module, {&AIController::s_RTTI});
  EXPECT_NE(dump.find("\"Controller_of_Watcher\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("alarm calm"), std::string::npos) << dump;
}

// Levels by hand on the booted brain: the same level does nothing, two
// raises within a second raise once, a forced calm at calm dates the upset
// back by the difficulty's calming time and a tenth, and an active enemy
// lost while alarmed leaves her upset.
TEST_F(AlarmYardGameTest, AlarmChangesAndTheActiveEnemy) {
  Boot(-kNear);
  Frames(10);
  brain->SetAlarmLevel(0);
  EXPECT_TRUE(g_AlarmYardRuns.empty()) << g_AlarmYardRuns;
  brain->SetUpsetNeedsForce(false);
  brain->RaiseAlarm(false);
  brain->RaiseAlarm(false);
  EXPECT_EQ(brain->GetAlarmLevel(), 1);
  EXPECT_EQ(g_AlarmYardRuns, "Increased;Medium;");
  Frames(70);
  brain->RaiseAlarm(false);
  EXPECT_EQ(brain->GetAlarmLevel(), 2);
  EXPECT_EQ(brain->GetAlarmRaisedFlag(), 0) << "the rise of one is answered by her guard going up";

  static constexpr float kCalming[] = {8.0f, 8.0f, 8.5f};
  brain->ForceAlarmLevel(0);
  const float now = static_cast<float>(brain->GetTime());
  brain->ForceAlarmLevel(0);
  EXPECT_NEAR(brain->GetAlarm1Since(), now - kCalming[g_pSettings ? g_pSettings->GetDifficulty() : 1] - 0.1f, 1e-3f);

  brain->SetActiveEnemy(player);
  EXPECT_EQ(brain->GetAlarmLevel(), 2) << "a new active enemy alarms her";
  g_AlarmYardRuns.clear();
  brain->SetActiveEnemy(player);
  EXPECT_TRUE(g_AlarmYardRuns.empty()) << "the same enemy again changes nothing";
  Frames(5);
  brain->SetActiveEnemy(nullptr);
  EXPECT_EQ(brain->GetAlarmLevel(), 1);
  EXPECT_NEAR(brain->GetActiveEnemyLostTime(), static_cast<float>(brain->GetTime()), 1e-3f);
  brain->SetActiveEnemy(nullptr);
  EXPECT_EQ(brain->GetAlarmLevel(), 1) << "upset stays upset";
}

// A watcher told to take the player as her enemy when alarmed does so
// though she never saw him (he stands behind her), if she stands against
// him or against everybody; a neutral one does not.
struct PlayerWhenAlarmedCase {
  const char* side;
  bool takesThePlayer;
};
class AlarmYardPlayerWhenAlarmedGameTest : public AlarmYardGameTest,
                                           public ::testing::WithParamInterface<PlayerWhenAlarmedCase> {};

TEST_P(AlarmYardPlayerWhenAlarmedGameTest, AnAlarmMakesThePlayerHerRecognisedEnemyByHerSide) {
  const PlayerWhenAlarmedCase c = GetParam();
  Boot(-kNear, std::string("  enum(\"cConflictSide\", \"") + c.side +
                   "\")\n  bool(\"bSetPlayerAsActiveEnemyWhenAlarmed\", 1)\n  bool(\"bCanForgetAboutEnemy\", 1)\n");
  Frames(10);
  ASSERT_EQ(PlayerRecord(), nullptr) << "unseen so far";
  brain->RaiseAlarmToMax();
  ASSERT_EQ(brain->GetAlarmLevel(), 2);
  EXPECT_EQ(PlayerRecord() != nullptr && PlayerRecord()->m_bRecognized, c.takesThePlayer) << BrainLine();
  EXPECT_EQ(watcher->bCanForgetAboutEnemy, !c.takesThePlayer);
}

INSTANTIATE_TEST_SUITE_P(BySide, AlarmYardPlayerWhenAlarmedGameTest,
                         ::testing::Values(PlayerWhenAlarmedCase{"EConflictSide::_COUNTER_PLAYER", true},
                                           PlayerWhenAlarmedCase{"EConflictSide::_COUNTER_ALL", true},
                                           PlayerWhenAlarmedCase{"EConflictSide::_NEUTRAL", false}));

// Her revolver comes with the alarm and goes with the calm: the yard's script
// alarms her, upsets her and calms her, and the dump tells each reaction on
// the way. Upset after alarmed she keeps it out; a level she has already
// sets nothing off again.
TEST_F(AlarmYardGameTest, TheScriptsAlarmDrawsHerRevolverAndTheCalmHolstersIt) {
  const std::string script =
      "object(\"WeaponBullet\", \"YardRevolver\") {\n  position([0, 100, 0])\n}\n"
      "object(\"act_Wait\", \"AlarmHold\") {\n  float(\"fDelay\", 1)\n}\n"
      "object(\"act_SetAlarmLevel\", \"Alarmed\") {\n  ref(\"aTargets\", \"Watcher\")\n"
      "  enum(\"cAlarmLevel\", \"EAlarmLevels::_ALARMED\")\n}\n"
      "object(\"act_Wait\", \"UpsetHold\") {\n  float(\"fDelay\", 3)\n}\n"
      "object(\"act_SetAlarmLevel\", \"Upset\") {\n  ref(\"aTargets\", \"Watcher\")\n"
      "  enum(\"cAlarmLevel\", \"EAlarmLevels::_UPSET\")\n}\n"
      "object(\"act_Wait\", \"CalmHold\") {\n  float(\"fDelay\", 2)\n}\n"
      "object(\"act_SetAlarmLevel\", \"Calm\") {\n  ref(\"aTargets\", \"Watcher\")\n"
      "  enum(\"cAlarmLevel\", \"EAlarmLevels::_CALM\")\n}\n"
      "object(\"Trigger\", \"YardScript\") {\n  ref(\"aActions\", \"AlarmHold\")\n  ref(\"aActions\", \"Alarmed\")\n"
      "  ref(\"aActions\", \"UpsetHold\")\n  ref(\"aActions\", \"Upset\")\n  ref(\"aActions\", \"CalmHold\")\n"
      "  ref(\"aActions\", \"Calm\")\n}\n";
  Boot(-kNear, "  ref(\"m_PrimaryLeftWeapon\", \"YardRevolver\")\n", -1.0f, script);
  auto* human = dynamic_cast<NewAIHuman*>(watcher);
  ASSERT_NE(human, nullptr);
  const auto line = [&] {
    return engine::world::DumpObjects(*module, {&NewAIHuman::s_RTTI});
  };
  // The dump's word for her gun's state in each frame until `until` holds, at most `limit` frames.
  const auto state = [&] {
    const std::string text = line();
    const size_t at = text.find(" weapon=");
    return at == std::string::npos ? std::string(" none") : text.substr(at, text.find_first_of(" \n", at + 1) - at);
  };
  const auto states = [&](int limit, const auto& until) {
    std::string seen = state();
    std::string last = seen;
    for (int i = 0; i < limit && !until(); ++i) {
      Frames(1);
      if (state() != last) seen += last = state();
    }
    return seen;
  };
  Frames(5);
  ASSERT_EQ(brain->GetAlarmLevel(), 0);
  ASSERT_NE(line().find(" weapon=holstered"), std::string::npos) << line();
  ASSERT_NE(line().find(" face=neutral"), std::string::npos) << line();

  EXPECT_EQ(states(120, [&] { return human->IsWeaponDrawnFlag() && !human->IsDrawing(); }),
            " weapon=holstered weapon=drawing weapon=drawn")
      << line();
  EXPECT_EQ(brain->GetAlarmLevel(), 2);
  EXPECT_TRUE(watcher->IsWeaponDrawn(1)) << "the revolver is in her left hand";
  EXPECT_NE(line().find(" face=anger"), std::string::npos) << line();
  // The same level again neither draws nor runs a list.
  g_AlarmYardRuns.clear();
  brain->SetAlarmLevel(2);
  EXPECT_FALSE(human->IsDrawing());
  EXPECT_TRUE(g_AlarmYardRuns.empty()) << g_AlarmYardRuns;

  // Upset, she keeps her gun out.
  for (int i = 0; i < 300 && brain->GetAlarmLevel() != 1; ++i) Frames(1);
  ASSERT_EQ(brain->GetAlarmLevel(), 1) << BrainLine();
  Frames(30);
  EXPECT_TRUE(human->IsWeaponDrawnFlag()) << line();
  EXPECT_FALSE(human->IsHolstering()) << line();
  // A fight begun while upset is not fresh; the calm makes the next one so.
  ASSERT_NE(brain->GetFightData(), nullptr);
  brain->GetFightData()->m_bFreshFight = false;

  EXPECT_EQ(states(240, [&] { return brain->GetAlarmLevel() == 0 && !human->IsHolstering(); }),
            " weapon=drawn weapon=holstering weapon=holstered")
      << line();
  EXPECT_FALSE(watcher->IsWeaponDrawn(1));
  EXPECT_EQ(watcher->GetHandWeapon(1), nullptr) << "away in its holster";
  EXPECT_NE(line().find(" face=neutral"), std::string::npos) << line();
  EXPECT_TRUE(brain->GetFightData()->m_bFreshFight);
}

}  // namespace alarm_yard_test
