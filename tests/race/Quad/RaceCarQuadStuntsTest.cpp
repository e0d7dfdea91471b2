// The quad's stunts in flight, on the real race level: the harness quad is
// lifted high above the flat ground and dropped, and what its rider holds
// while it falls decides which stunt starts and what the race's boost-feat
// manager hears of it.

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <vector>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/level/level.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/Cameras/CarCamera.h"
#include "race/Quad/QuadHudFaces.h"
#include "race/RaceCar/BoostFeatClient.h"
#include "race/Track/Script/RaceScriptFaces.h"
#include "tests/race/GameModes/RaceModeTestClasses.h"
#include "race/RaceCar/RespawnReason.h"
#include "tests/race/Quad/QuadHarness.h"
#include "race/HUD/HUDManager.h"

namespace kelvo_test {

class TestQuadFeatCalls : public TestFeatManager, public IBoostFeatManagerCalls {
 public:
  static CRTTIGameScript<TestQuadFeatCalls> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void TouchFeat(IGSObject*, int) override {}
  void RestartRepeatTimer(int) override {}
  void InvokeFeat(IGSObject* client, int feat, float duration) override {
    if (client) invoked.push_back(feat);
    lastDuration = duration;
    // Air stunts wait in the combo until the rider lands.
    if (feat >= FRONT_FLIP && feat <= WHIP) {
      queued.push_back(feat);
      evaluated = false;
    }
  }
  bool IsComboQueueEmpty() const override { return queued.empty(); }
  bool IsComboEvaluated() const override { return evaluated; }
  void SetComboEvaluated(bool value) override { evaluated = value; }
  void CloseCombo() override {
    if (!queued.empty()) ++closed;
    queued.clear();
  }
  void DiscardCombo() override {
    queued.clear();
    evaluated = true;
    ++discarded;
  }
  std::vector<int> queued;
  bool evaluated = true;
  int closed = 0;
  int discarded = 0;
  float GetFeatTime(int) const override { return 100.0f; }
  float GetFeatMinSpeed(int) const override { return 1000.0f; }
  float GetFeatMaxSpeed(int) const override { return 1000.0f; }
  int Count(int feat) const {
    int n = 0;
    for (int f : invoked) n += f == feat ? 1 : 0;
    return n;
  }
  std::vector<int> invoked;
  float lastDuration = 0.0f;
};
CRTTIGameScript<TestQuadFeatCalls> TestQuadFeatCalls::s_RTTI("TestQuadFeatCalls", 0x2FC71, &NoRTTIFields,
                                                             &TestFeatManager::s_RTTI);

// The race HUD manager with the panels the quad switches.
class TestQuadHud : public HUDManagerKelvo, public IRaceHudQuadPanels {
 public:
  static CRTTIGameScript<TestQuadHud> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void ShowCompetitorPanel(bool show) override { panel = show; }
  bool IsCompetitorPanelVisible() const override { return panel; }
  bool panel = false;
};
CRTTIGameScript<TestQuadHud> TestQuadHud::s_RTTI("TestQuadHud", 0x2FC9A, &NoRTTIFields, &HUDManagerKelvo::s_RTTI);

namespace {

class RaceCarQuadStuntsTest : public QuadHarness {
 protected:
  void SetUp() override {
    QuadHarness::SetUp();
    names.names["BoostFeatManager"] = &TestQuadFeatCalls::s_RTTI;
  }
  // The harness quad settled in a running race, then lifted 25 m: about a
  // second and a half of flight.
  bool BootAndLift(float height = 2500.0f) {
    if (!BootQuad()) return false;
    mode->SetRaceState(race_mode::kRunning);
    Drive(60, 0.0f);
    feats = dynamic_cast<TestQuadFeatCalls*>(mode->GetBoostFeatManager());
    mtx43 high = harness->GetWorldMatrix();
    high.SetRow(3, high.GetRow(3) + vec3(0.0f, height, 0.0f));
    harness->SetWorldMatrix(high);
    // Clear of the ground long enough for the air rules to take over.
    for (int i = 0; i < 30 && !harness->IsSteeringInvertible(); ++i) Frames(1);
    return harness->IsSteeringInvertible();
  }
  // Frames with the stunt button, steering and weight shift held.
  void Hold(int frames, bool trick, float steer, float pressure) {
    for (int i = 0; i < frames; ++i) {
      harness->BackflipHeld = trick;
      harness->SetSteerInput(steer);
      harness->SetLeanInput(pressure);
      Frames(1);
    }
  }

  TestQuadFeatCalls* feats = nullptr;
};

TEST_F(RaceCarQuadStuntsTest, ABackFlipNeedsTheStuntButtonAndAPullOfAtLeastPointSix) {
  struct Case {
    bool trick;
    float pressure;
    int state;
  };
  const Case cases[] = {{true, -0.6f, 1}, {true, -0.59f, 0}, {false, -1.0f, 0}, {true, 0.6f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pressure);
    ASSERT_TRUE(BootAndLift());
    Hold(3, c.trick, 0.0f, c.pressure);
    EXPECT_EQ(harness->m_StuntState, c.state);
    if (c.state == 1) {
      // The flip turns the quad over about its own left axis, and the turn counts.
      Hold(20, true, 0.0f, c.pressure);
      EXPECT_GT(harness->m_Stunt.rotation, 0.3f);
      EXPECT_LT(harness->m_Stunt.turnRate, -1.0f);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(RaceCarQuadStuntsTest, AFrontFlipKeepsTurningNoseDownWhileItsWeightAnswerIsHeldBack) {
  ASSERT_TRUE(BootAndLift());
  Hold(3, true, 0.0f, 1.0f);
  ASSERT_EQ(harness->m_StuntState, 2);
  Hold(20, true, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(harness->GetLeanInput(), -0.8f);
  EXPECT_LT(harness->m_Stunt.turnRate, -1.0f) << "the rider's own lean turns it";
  EXPECT_GT(harness->m_Stunt.rotation, 0.3f);
  // A crash ends the trick with its progress.
  ASSERT_TRUE(harness->RequestRespawn(kRespawnReason_DAMAGE, true, false));
  ASSERT_TRUE(harness->IsDead());
  EXPECT_EQ(harness->m_StuntState, 0);
  EXPECT_EQ(harness->m_Stunt.rotation, 0.0f);
  EXPECT_EQ(harness->m_Stunt.turnRate, 0.0f);
}

TEST_F(RaceCarQuadStuntsTest, AWhipHeldThreeQuartersOfASecondReportsOnceAndReturns) {
  ASSERT_TRUE(BootAndLift());
  ASSERT_NE(feats, nullptr);
  Hold(1, true, 1.0f, 0.0f);
  ASSERT_TRUE(harness->IsWhipping());
  // 0.7 s: not yet.
  Hold(41, true, 1.0f, 0.0f);
  EXPECT_EQ(feats->Count(WHIP), 0);
  // Past 0.75 s it counts once, and holding on counts nothing more.
  Hold(10, true, 1.0f, 0.0f);
  EXPECT_EQ(feats->Count(WHIP), 1);
  EXPECT_EQ(harness->m_WhipCount, 1);
  EXPECT_FLOAT_EQ(feats->lastDuration, -1.0f);
  Hold(20, true, 1.0f, 0.0f);
  EXPECT_EQ(feats->Count(WHIP), 1);
  EXPECT_EQ(feats->invoked.size(), 1u);
  // Letting go swings the quad back and the whip ends.
  Hold(1, false, 0.0f, 0.0f);
  EXPECT_TRUE(harness->m_WhipReturning);
  for (int i = 0; i < 40 && harness->IsWhipping(); ++i) Hold(1, false, 0.0f, 0.0f);
  EXPECT_FALSE(harness->IsWhipping());
}

TEST_F(RaceCarQuadStuntsTest, AFreestyleFlipByTheSteeringRunsItsCourseAndReportsOnce) {
  // A hundred physics steps of progress need a long fall.
  ASSERT_TRUE(BootAndLift(7000.0f));
  ASSERT_NE(feats, nullptr);
  harness->FreestyleFlipHeld = true;
  Hold(3, false, 0.5f, 0.0f);
  EXPECT_EQ(harness->m_StuntState, 0) << "half steering picks no side";
  Hold(3, false, -1.0f, 0.0f);
  ASSERT_EQ(harness->m_StuntState, 3);
  EXPECT_FALSE(harness->m_Stunt.variant);
  harness->FreestyleFlipHeld = false;
  int frames = 0;
  while (harness->m_StuntState == 3 && frames < 200 && harness->IsSteeringInvertible()) {
    Hold(1, false, 0.0f, 0.0f);
    ++frames;
  }
  EXPECT_EQ(harness->m_StuntState, 0);
  EXPECT_EQ(harness->m_FreestyleFlipCount, 1);
  EXPECT_EQ(feats->Count(FREESTYLE_FLIP), 1);
  EXPECT_FLOAT_EQ(harness->m_Stunt.turnRate, 0.0f);
}

TEST_F(RaceCarQuadStuntsTest, AComputerRiderPullsNoStuntsAndFliesLevel) {
  ASSERT_TRUE(BootQuad());
  harness->SetUpRacer(nullptr, -1, 0, 0);
  ASSERT_TRUE(harness->IsAI());
  mode->SetRaceState(race_mode::kRunning);
  Drive(60, 0.0f);
  mtx43 high = harness->GetWorldMatrix();
  high.SetRow(3, high.GetRow(3) + vec3(0.0f, 2500.0f, 0.0f));
  harness->SetWorldMatrix(high);
  for (int i = 0; i < 40; ++i) {
    harness->BackflipHeld = true;
    harness->SetLeanInput(-1.0f);
    harness->SetSteerInput(1.0f);
    Frames(1);
  }
  EXPECT_EQ(harness->m_StuntState, 0);
  // Its nose is eased into the band of a calm jump, a little up.
  const float f = harness->GetForwardVector().y;
  EXPECT_GT(f, 0.0f);
  EXPECT_LT(f, 0.35f);
}

TEST_F(RaceCarQuadStuntsTest, TheNewestStuntIsReportedOnceInFrontBackWhipFreestyleOrder) {
  ASSERT_TRUE(BootAndLift());
  ASSERT_NE(feats, nullptr);
  struct Case {
    int front, back, whip, freestyle;
    int feat;  // -1: nothing reported
  };
  // Each row adds to the counters of the row before.
  const Case cases[] = {{0, 1, 0, 0, BACK_FLIP}, {0, 1, 0, 0, -1},        {1, 2, 1, 1, FRONT_FLIP},
                        {1, 2, 2, 2, WHIP},      {1, 2, 2, 3, FREESTYLE_FLIP}, {1, 2, 2, 3, -1}};
  for (const Case& c : cases) {
    feats->invoked.clear();
    harness->m_FrontFlipCount = c.front;
    harness->m_BackFlipCount = c.back;
    harness->m_WhipCount = c.whip;
    harness->m_FreestyleFlipCount = c.freestyle;
    harness->m_Stunt.rotation = 2.0f;
    harness->UpdateFlipFeats();
    if (c.feat < 0) {
      EXPECT_TRUE(feats->invoked.empty()) << c.front << c.back << c.whip << c.freestyle;
    } else {
      ASSERT_EQ(feats->invoked.size(), 1u) << c.feat;
      EXPECT_EQ(feats->invoked[0], c.feat);
    }
    EXPECT_FLOAT_EQ(harness->m_Stunt.rotation, 0.0f);
  }
}

TEST_F(RaceCarQuadStuntsTest, CombosOfStuntsReportByTheirCount) {
  ASSERT_TRUE(BootAndLift());
  ASSERT_NE(feats, nullptr);
  struct Case {
    int front, back, whip, freestyle, fifth;
    bool open;
    int feat;  // -1: nothing reported
  };
  const Case cases[] = {
      {1, 0, 0, 0, 0, true, -1},
      {1, 1, 0, 0, 0, true, TRICK_COMBO_X2},
      {1, 1, 0, 0, 0, false, -1},
      {2, 1, 0, 0, 0, true, TRICK_COMBO_X3},
      {1, 1, 1, 1, 0, true, MULTI_TRICK_COMBO},
      {1, 1, 1, 0, 1, true, MULTI_TRICK_COMBO},
      // Four kinds but one of them twice: a plain combo of five.
      {2, 1, 1, 1, 0, true, TRICK_COMBO_X3},
  };
  for (const Case& c : cases) {
    feats->invoked.clear();
    harness->m_FrontFlipCount = c.front;
    harness->m_BackFlipCount = c.back;
    harness->m_WhipCount = c.whip;
    harness->m_FreestyleFlipCount = c.freestyle;
    harness->m_FifthTrickCount = c.fifth;
    harness->m_ComboOpen = c.open;
    harness->ReportTrickCombo();
    if (c.feat < 0) {
      EXPECT_TRUE(feats->invoked.empty()) << c.front << c.back << c.whip << c.freestyle << c.fifth;
    } else {
      ASSERT_EQ(feats->invoked.size(), 1u) << c.feat;
      EXPECT_EQ(feats->invoked[0], c.feat);
    }
  }
}

TEST_F(RaceCarQuadStuntsTest, AQuadTakenOutOfPlayIsHiddenAndLeftOutOfCollisionsUntilItIsBack) {
  ASSERT_TRUE(BootQuad());
  mode->SetRaceState(race_mode::kRunning);
  Frames(10);
  ASSERT_TRUE(harness->IsControlled());
  EXPECT_TRUE(harness->IsRenderable());
  harness->m_InPlay = false;
  Frames(1);
  EXPECT_FALSE(harness->IsRenderable());
  EXPECT_EQ(Bind()->GetCollisionCategory() & RaceCarQuad::kCategoryControlled, 0u);
  EXPECT_FALSE(harness->IsFlagSet(RaceCarQuad::kVisibleFlags));
  harness->m_InPlay = true;
  Frames(1);
  EXPECT_TRUE(harness->IsRenderable());
  EXPECT_NE(Bind()->GetCollisionCategory() & RaceCarQuad::kCategoryControlled, 0u);
  EXPECT_TRUE(harness->IsFlagSet(RaceCarQuad::kVisibleFlags));
}

TEST_F(RaceCarQuadStuntsTest, AQuadTheCameraDoesNotFollowIsMeasuredFromWhatItFollows) {
  ASSERT_TRUE(BootQuad());
  mode->SetRaceState(race_mode::kRunning);
  ILevel* level = harness->GetLevel();
  auto* camera = dynamic_cast<CarCamera*>(harness->CreateObject(&CarCamera::s_RTTI, true, nullptr));
  auto* followed = dynamic_cast<ModelObject*>(harness->CreateObject(&ModelObject::s_RTTI, true, nullptr));
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(followed, nullptr);
  if (level->GetViewCount() == 0) level->AddView("main", camera, 0.0f, 0.0f, 1.0f, 1.0f);
  level->SetViewCamera(0, camera);
  camera->SetTarget(followed);
  struct Case {
    float distance;
    bool near;
    bool veryNear;
  } cases[] = {{10000.0f, true, true}, {17000.0f, true, false}, {30000.0f, false, false}};
  for (const Case& c : cases) {
    followed->SetWorldPosition(harness->GetWorldPosition() + vec3(c.distance, 0.0f, 0.0f));
    Frames(1);
    EXPECT_NEAR(harness->m_CameraDistance, c.distance, 50.0f) << c.distance;
    EXPECT_EQ(harness->m_CameraNear, c.near) << c.distance;
    EXPECT_EQ(harness->m_CameraVeryNear, c.veryNear) << c.distance;
  }
  // At 300 m the slower updates come due every two seconds of game time.
  std::vector<double> due;
  for (int i = 0; i < 330; ++i) {
    followed->SetWorldPosition(harness->GetWorldPosition() + vec3(30000.0f, 0.0f, 0.0f));
    Frames(1);
    if (harness->m_CameraUpdateDue) due.push_back(harness->GetTime());
  }
  ASSERT_GE(due.size(), 2u);
  for (size_t i = 1; i < due.size(); ++i) EXPECT_NEAR(due[i] - due[i - 1], 2.0, 0.05);
  // Followed itself, the quad is near and always due.
  camera->SetTarget(harness);
  Frames(1);
  EXPECT_EQ(harness->m_CameraDistance, 0.0f);
  EXPECT_TRUE(harness->m_CameraNear && harness->m_CameraVeryNear && harness->m_CameraUpdateDue);
}

// Four wheels down together after more than a second in the air make a
// perfect landing, reported once.
TEST_F(RaceCarQuadStuntsTest, AFlatLandingAfterALongFlightIsPerfectOnce) {
  // Counted in the statistics only for the player's own quad.
  for (const bool local : {false, true}) {
    ASSERT_TRUE(BootAndLift(2500.0f));
    ASSERT_NE(feats, nullptr);
    ASSERT_FALSE(harness->IsAI());
    if (local) mode->SetLocalRacer(harness);
    // Straight down from this high, the air's pull on the chassis alone tips
    // the quad so that its wheels no longer meet the ground together.
    harness->m_pCurveAirResistance = nullptr;
    for (int i = 0; i < 300 && harness->CountWheelsOnGround() == 0; ++i) Hold(1, false, 0.0f, 0.0f);
    ASSERT_GT(harness->CountWheelsOnGround(), 0);
    Hold(30, false, 0.0f, 0.0f);
    EXPECT_GT(harness->m_LastFlightTime, 1.0f);
    EXPECT_EQ(feats->Count(PERFECT_LANDING), 1);
    Hold(60, false, 0.0f, 0.0f);
    EXPECT_EQ(feats->Count(PERFECT_LANDING), 1);
    auto* statistics = dynamic_cast<TestStatistics*>(mode->GetRaceStatistics());
    ASSERT_NE(statistics, nullptr);
    EXPECT_EQ(statistics->GetStatistic("PERFECT_LANDING"), local ? 1.0f : 0.0f);
    TearDown();
    SetUp();
  }
}

TEST_F(RaceCarQuadStuntsTest, ThePlayersComboOfTwoWhipsIsWeighedOnceWhenAWheelTouchesDown) {
  ASSERT_TRUE(BootAndLift(9000.0f));
  ASSERT_NE(feats, nullptr);
  mode->SetLocalRacer(harness);
  ASSERT_TRUE(harness->IsLocalPlayerCar());
  // Over so long a fall the air's pull on the chassis alone tips the quad
  // into a crash landing, which drops the combo; the weighing is tested here.
  harness->m_pCurveAirResistance = nullptr;
  // Two whips in one flight, each swung out, counted and swung back.
  for (int whip = 0; whip < 2; ++whip) {
    Hold(52, true, 1.0f, 0.0f);
    ASSERT_EQ(harness->m_WhipCount, whip + 1);
    for (int i = 0; i < 60 && harness->IsWhipping(); ++i) Hold(1, false, 0.0f, 0.0f);
    ASSERT_FALSE(harness->IsWhipping());
  }
  ASSERT_EQ(harness->CountWheelsOnGround(), 0) << "still in the air";
  EXPECT_EQ(feats->Count(TRICK_COMBO_X2), 0);
  EXPECT_EQ(feats->queued.size(), 2u);
  for (int i = 0; i < 300 && harness->CountWheelsOnGround() == 0; ++i) Hold(1, false, 0.0f, 0.0f);
  ASSERT_GT(harness->CountWheelsOnGround(), 0);
  Hold(1, false, 0.0f, 0.0f);
  EXPECT_EQ(feats->Count(TRICK_COMBO_X2), 1);
  EXPECT_TRUE(feats->evaluated);
  EXPECT_EQ(feats->closed, 0) << "not before half a second on four wheels";
  Hold(60, false, 0.0f, 0.0f);
  EXPECT_EQ(feats->Count(TRICK_COMBO_X2), 1);
}

TEST_F(RaceCarQuadStuntsTest, ThePlayersComboIsPaidOutOnFourWheelsAndDroppedByACrash) {
  ASSERT_TRUE(BootQuad());
  ASSERT_NE(feats = dynamic_cast<TestQuadFeatCalls*>(mode->GetBoostFeatManager()), nullptr);
  mode->SetRaceState(race_mode::kRunning);
  mode->SetLocalRacer(harness);
  Drive(60, 0.0f);
  ASSERT_EQ(Contacts(), 4);
  // A back flip and a whip held back as one combo.
  ++harness->m_BackFlipCount;
  harness->UpdateFlipFeats();
  ++harness->m_WhipCount;
  harness->UpdateFlipFeats();
  ASSERT_EQ(feats->queued.size(), 2u);
  // Long on its four wheels, the quad weighs the combo, then pays it out.
  Frames(1);
  EXPECT_EQ(feats->Count(TRICK_COMBO_X2), 1);
  EXPECT_EQ(feats->closed, 1);
  EXPECT_TRUE(feats->queued.empty());
  EXPECT_EQ(feats->Count(TRICK_COMBO_X2), 1);
  // A stunt held back when the player's quad crashes goes unpaid.
  ++harness->m_FrontFlipCount;
  harness->UpdateFlipFeats();
  ASSERT_FALSE(feats->queued.empty());
  const int discarded = feats->discarded;
  harness->Die(false);
  ASSERT_TRUE(harness->IsDead());
  EXPECT_EQ(feats->discarded, discarded + 1);
  EXPECT_TRUE(feats->queued.empty());
}

TEST_F(RaceCarQuadStuntsTest, ARacerThatIsNotThePlayersWeighsNoCombo) {
  ASSERT_TRUE(BootAndLift(9000.0f));
  ASSERT_NE(feats, nullptr);
  mode->SetLocalRacer(nullptr);
  ASSERT_FALSE(harness->IsLocalPlayerCar());
  feats->queued.push_back(WHIP);
  feats->evaluated = false;
  ++harness->m_WhipCount;
  ++harness->m_BackFlipCount;
  for (int i = 0; i < 300 && harness->CountWheelsOnGround() == 0; ++i) Hold(1, false, 0.0f, 0.0f);
  Hold(60, false, 0.0f, 0.0f);
  EXPECT_EQ(feats->Count(TRICK_COMBO_X2), 0);
  EXPECT_FALSE(feats->evaluated);
  EXPECT_EQ(feats->closed, 0);
}

TEST_F(RaceCarQuadStuntsTest, ThePlayersHudShowsTheBoostAndSpeedHintsAndFollowsThePanelFlag) {
  names.names["HUDManagerKelvo"] = &TestQuadHud::s_RTTI;
  names.names["HUDManager"] = &TestQuadHud::s_RTTI;
  ASSERT_TRUE(BootQuad());
  mode->SetRaceState(race_mode::kRunning);
  auto* hud = dynamic_cast<TestQuadHud*>(Module()->GetHUDManager());
  ASSERT_NE(hud, nullptr);
  auto* hints = dynamic_cast<HUDKelvoHints*>(Module()->CreateObject(&HUDKelvoHints::s_RTTI, false, "HintBox"));
  ASSERT_NE(hints, nullptr);
  hud->RegisterComponent(HUDKelvoHints::kHudIndex, hints);
  auto on = [&](int hint) {
    const std::vector<int>& active = hints->GetActiveHints();
    return std::find(active.begin(), active.end(), hint) != active.end();
  };
  // A quad that is not the local player's leaves the HUD alone.
  mode->SetLocalRacer(nullptr);
  harness->m_Nitro = harness->m_NitroCapacity;
  harness->m_LastNitroUse = static_cast<float>(harness->GetTime()) - 31.0f;
  Drive(30, 0.0f);
  EXPECT_TRUE(hints->GetActiveHints().empty());
  mode->SetLocalRacer(harness);
  // The boost hint: a gauge over two thirds full and no boost for 30 s.
  struct Case {
    float fill;
    float sinceBoost;
    bool on;
  } cases[] = {{1.0f, 31.0f, true}, {0.6f, 31.0f, false}, {1.0f, 29.0f, false}};
  for (const Case& c : cases) {
    harness->m_Nitro = harness->m_NitroCapacity * c.fill;
    harness->m_LastNitroUse = static_cast<float>(harness->GetTime()) - c.sinceBoost;
    Frames(1);
    EXPECT_EQ(on(kHudHintBoost), c.on) << c.fill << " " << c.sinceBoost;
  }
  // The speed hint comes on above 13.5 km/h and goes off below 4 km/h.
  EXPECT_FALSE(on(kHudHintNarrowSlide));
  for (int i = 0; i < 240 && harness->GetSpeedKmh() < 20.0f; ++i) Drive(1, 1.0f);
  EXPECT_TRUE(on(kHudHintNarrowSlide));
  EXPECT_EQ(hints->GetCurrentHint(), kHudHintNarrowSlide);
  for (int i = 0; i < 600 && harness->GetSpeedKmh() > 2.0f; ++i) Drive(1, 0.0f, 1.0f);
  EXPECT_FALSE(on(kHudHintNarrowSlide));
  // Not while the competitor panel shows, which follows the racer panel flag.
  EXPECT_FALSE(hud->panel);
  harness->m_ShowRacerPanel = true;
  for (int i = 0; i < 240 && harness->GetSpeedKmh() < 20.0f; ++i) Drive(1, 1.0f);
  EXPECT_TRUE(hud->panel);
  EXPECT_FALSE(on(kHudHintNarrowSlide));
}

}  // namespace
}  // namespace kelvo_test
