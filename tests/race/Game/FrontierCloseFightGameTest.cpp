// Close quarters in the running Frontier: hostile townsmen standing within
// a blow of the player's quad strike at it on their brains' own choice, the
// one facing away turning first; a townsman who finds a foe's lit stick
// lying by him goes for it to throw it back, its fuse lengthened once
// however often he goes back to it, and without a clip to throw it with he
// does not keep it from going off; a game saved as he goes for it loads
// with him still after that stick. A lawman, armed, who hears a bandit's lit
// stick flying at him shoots it out of the air while it is still far off,
// and it goes off there; one who may not shoot explosives down lets it
// come. What he would shoot down lying about him: a foe's stick far from
// them both, a lit lamp nobody holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "games/RoriRUR/Game/AI/Activities/MotionTypes.h"
#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimations.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskFightSteps.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskThrowing.h"
#include "games/RoriRUR/Game/Props/Fire/Lamp.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponDynamiteStick.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponExplosive.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponThrow.h"
#include "platform/engine/core/object_manager.h"
#include "tests/games/RoriRUR/Game/AI/Scenarios/BrainQueue.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_close_fight_test {
namespace {


class FrontierCloseFightGameTest : public frontier_test::FrontierGameFixture {
 protected:
  NewAIHuman* Place(const char* name, const vec3& at, const vec3& facing, EConflictSide side) {
    auto* body = dynamic_cast<NewAIHuman*>(Module()->CreateObjectUncreated(&NewAIHuman::s_RTTI, name));
    if (!body) return nullptr;
    body->m_sMeshName = "frontier_townsman_human.msh";
    body->bDisappearOnStart = false;
    body->cConflictSide = side;
    body->FromUpForwardPos(vec3(0, 1, 0), facing, at);
    body->CompleteCreation(true);
    body->Appear(nullptr);
    return body;
  }
  static AIControllerHuman* Brain(NewAI* body) {
    return body ? dynamic_cast<AIControllerHuman*>(body->GetBrain()) : nullptr;
  }
  Waypoint* MakeWaypointAt(const char* name, const vec3& at) {
    auto* waypoint = dynamic_cast<Waypoint*>(Module()->CreateObjectUncreated(&Waypoint::s_RTTI, name));
    if (!waypoint) return nullptr;
    waypoint->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), at);
    waypoint->CompleteCreation(true);
    return waypoint;
  }
  static std::string Scenario(AIController* brain) { return brain_queue::CurrentScenario(brain); }
  static bool Queued(AIController* brain, const char* name) { return brain_queue::IsQueued(brain, name); }
  // On open ground south of the start line, away from the town and the
  // track: a catcher of the far side, his foe the pitcher 12 m north.
  struct Quarrel {
    NewAIHuman* catcher = nullptr;
    NewAIHuman* pitcher = nullptr;
    AIControllerHuman* catcherBrain = nullptr;
    AIControllerHuman* pitcherBrain = nullptr;
  };
  Quarrel PlaceCatcherAndPitcher() {
    Quarrel q;
    const vec3 spot(30000.0f, 0.0f, 6000.0f);
    q.catcher = Place("Catcher", spot, vec3(0, 0, 1), EConflictSide::_COUNTER_PLAYER);
    q.pitcher = Place("Pitcher", spot + vec3(0, 0, 1200), vec3(0, 0, -1), EConflictSide::_PRO_PLAYER);
    if (!q.catcher || !q.pitcher) return q;
    Frames(10);
    q.catcherBrain = Brain(q.catcher);
    q.pitcherBrain = Brain(q.pitcher);
    if (q.catcherBrain) q.catcherBrain->SetActiveEnemy(q.pitcher);
    return q;
  }
  // The pitcher lights a stick of dynamite and throws it at the target; the
  // stick once it is in his hand, null when none comes.
  WeaponExplosive* Pitch(AIControllerHuman* pitcherBrain, NewAIHuman* target) {
    auto* throwing = new TaskThrowGrenade(target, 300.0f);
    pitcherBrain->ClearTasks(0);
    pitcherBrain->InsertTaskAt(throwing, 0);
    if (!pitcherBrain->PerformNextTask()) return nullptr;
    for (int frame = 0; frame < 240; ++frame) {
      Frames(1);
      if (pitcherBrain->GetCurrentTask() == throwing && throwing->GetGrenade()) return throwing->GetGrenade();
    }
    return nullptr;
  }
};

TEST_F(FrontierCloseFightGameTest, HostileTownsmenBesideTheQuadStrikeAtItAndTheOneFacingAwayTurnsFirst) {
  BootFrontier(600);
  auto* quad = Find<IControlObject>("PlayerQuad");
  ASSERT_NE(quad, nullptr);
  const vec3 at = quad->GetWorldPosition();
  // Either side of the quad at the start line: the brawler faces it, the
  // drifter stands with his back to it.
  NewAIHuman* brawler = Place("Brawler", at + vec3(100, 0, 0), vec3(-1, 0, 0), EConflictSide::_COUNTER_PLAYER);
  NewAIHuman* drifter = Place("Drifter", at - vec3(100, 0, 0), vec3(-1, 0, 0), EConflictSide::_COUNTER_PLAYER);
  ASSERT_TRUE(brawler && drifter);
  Frames(10);
  AIControllerHuman* brawlerBrain = Brain(brawler);
  AIControllerHuman* drifterBrain = Brain(drifter);
  ASSERT_TRUE(brawlerBrain && drifterBrain);
  // Their quarrel with the rider is given; what they do about it is theirs.
  brawlerBrain->SetActiveEnemy(Find<IGSObject>("PlayerQuad"));
  drifterBrain->SetActiveEnemy(Find<IGSObject>("PlayerQuad"));

  bool brawlerStruck = false, brawlerMeleeFlag = false, drifterTurned = false, drifterStruckAfterTurn = false;
  for (int frame = 0; frame < 60 * 20 && !(brawlerStruck && drifterStruckAfterTurn); ++frame) {
    Frames(1);
    if (Scenario(brawlerBrain) == "MF" && Queued(brawlerBrain, "TaskPlayAnim") && !brawlerStruck) {
      brawlerStruck = true;
      // Whatever breaks into the blow, its flag comes down again.
      for (int i = 0; i < brawlerBrain->GetTasks().Size(); ++i) {
        auto* lower = dynamic_cast<TaskMeleeAttack*>(brawlerBrain->GetTasks().At(i));
        if (lower && !lower->m_Attacking) brawlerMeleeFlag = lower->IsKept();
      }
    }
    if (Scenario(drifterBrain) == "MF") {
      if (!drifterTurned && Queued(drifterBrain, "TaskTurnAtDir")) drifterTurned = true;
      if (drifterTurned && Queued(drifterBrain, "TaskMeleeAttack")) drifterStruckAfterTurn = true;
    }
  }
  EXPECT_EQ(brawlerBrain->GetActiveEnemy(), Find<IGSObject>("PlayerQuad")) << "the quad is his enemy";
  EXPECT_TRUE(brawlerStruck) << "facing him within reach, a blow: " << Scenario(brawlerBrain);
  EXPECT_TRUE(brawlerMeleeFlag) << "the flag's lowering is kept";
  EXPECT_FALSE(brawler->IsMeleeActive()) << "between blows the flag is down";
  EXPECT_TRUE(drifterTurned) << "his foe behind him, he turns before anything else: " << Scenario(drifterBrain);
  EXPECT_TRUE(drifterStruckAfterTurn) << "and strikes once he faces him";
  std::string line;
  brawlerBrain->DescribeState(line);
  EXPECT_NE(line.find("scenario MF"), std::string::npos) << line;
}


TEST_F(FrontierCloseFightGameTest, ATownsmanGoesForAFoesLitStickByHimItsFuseGainsOnceAndItStillGoesOff) {
  BootFrontier(600);
  const Quarrel q = PlaceCatcherAndPitcher();
  ASSERT_TRUE(q.catcherBrain && q.pitcherBrain);
  NewAIHuman* catcher = q.catcher;
  AIControllerHuman* catcherBrain = q.catcherBrain;
  AIControllerHuman* pitcherBrain = q.pitcherBrain;
  // The pitcher throws a stick of dynamite at him; lit in the hand, it
  // gains its time once the catcher goes back for it, however often he does.
  WeaponExplosive* stick = Pitch(pitcherBrain, catcher);
  ASSERT_NE(stick, nullptr) << "the stick is made in his hand";
  const int id = stick->GetID();
  auto alive = [id] { return engine::ObjectManager().FindObjectByID(id) != nullptr; };
  int gains = 0;
  bool threwBack = false;
  for (int frame = 0; frame < 60 * 4 && !threwBack && alive(); ++frame) {
    const float fuse = stick->m_TimeToExplosion;
    Frames(1);
    if (!alive()) break;
    if (fuse > 0.0f && stick->m_TimeToExplosion > fuse + 1.2f) ++gains;
    threwBack = Queued(catcherBrain, "TaskThrowBack") && Scenario(catcherBrain) == "TB";
  }
  ASSERT_TRUE(threwBack) << "a foe's stick by him, lit: he goes to throw it back: " << Scenario(catcherBrain);
  EXPECT_EQ(catcherBrain->GetThrowableObject(), static_cast<IGSObject*>(stick));
  EXPECT_EQ(catcherBrain->GetObjectBeingThrown(), static_cast<IGSObject*>(stick)) << "the stick he goes for";
  // This townsman has no clip to throw it with: going back to it again and
  // again, he must not keep it from going off.
  for (int frame = 0; frame < 60 * 5 && alive() && stick->m_TimeToExplosion > 0.0f; ++frame) {
    const float fuse = stick->m_TimeToExplosion;
    Frames(1);
    if (!alive()) break;
    if (fuse > 0.0f && stick->m_TimeToExplosion > fuse + 1.2f) ++gains;
  }
  EXPECT_EQ(gains, 1) << "the fuse gains its time once";
  EXPECT_TRUE(!alive() || !(stick->m_TimeToExplosion > 0.0f)) << "the stick still goes off";
}

TEST_F(FrontierCloseFightGameTest, AGameSavedAsHeGoesForTheStickLoadsWithHimStillAfterThatStick) {
  BootFrontier(600);
  const Quarrel q = PlaceCatcherAndPitcher();
  ASSERT_TRUE(q.catcherBrain && q.pitcherBrain);
  AIControllerHuman* catcherBrain = q.catcherBrain;
  ASSERT_NE(Pitch(q.pitcherBrain, q.catcher), nullptr);
  bool threwBack = false;
  for (int frame = 0; frame < 60 * 6 && !threwBack; ++frame) {
    Frames(1);
    threwBack = Scenario(catcherBrain) == "TB" && catcherBrain->GetObjectBeingThrown();
  }
  ASSERT_TRUE(threwBack) << Scenario(catcherBrain);
  ASSERT_EQ(catcherBrain->GetThrowableObject(), catcherBrain->GetObjectBeingThrown());

  const std::vector<uint8_t> bytes = SaveToBytes("throw_back");
  ASSERT_TRUE(LoadInFreshGame("throw_back", bytes));
  AIControllerHuman* loaded = Brain(Find<NewAIHuman>("Catcher"));
  ASSERT_NE(loaded, nullptr);
  IGSObject* being = loaded->GetObjectBeingThrown();
  ASSERT_NE(being, nullptr) << "the stick he went for is still his to throw";
  EXPECT_NE(dynamic_cast<WeaponExplosive*>(being), nullptr);
  EXPECT_EQ(loaded->GetThrowableObject(), being);
}

// Open ground south of the start line, away from the town and the track.
const vec3 kLawmanSpot(30000.0f, 0.0f, 6000.0f);

class FrontierShootDownGameTest : public FrontierCloseFightGameTest {
 protected:
  struct Outcome {
    bool aimed = false;       // the lawman's brain went to shoot it down
    bool coin = false;        // the even chance he drew as the stick came: shoot it or not
    bool wentOff = false;
    float fuseLeft = -1.0f;   // the fuse it still had as it went off
    float blastGap = -1.0f;   // how far from the lawman it went off
    float lawmanHealth = 0.0f;
  };

  // The bandit, `gap` north of the lawman and facing away from him, throws
  // one stick at him.
  // `attempt` places the pair that many 40 m further east, with names of its own.
  Outcome Throw(float gap, bool lawmanMayShoot, int attempt = 0) {
    Outcome out;
    const vec3 spot = kLawmanSpot + vec3(4000.0f * static_cast<float>(attempt), 0, 0);
    const std::string suffix = attempt ? std::to_string(attempt) : std::string();
    NewAIHuman* lawman = Place(("Lawman" + suffix).c_str(), spot, vec3(0, 0, 1), EConflictSide::_PRO_PLAYER);
    NewAIHuman* bandit =
        Place(("Bandit" + suffix).c_str(), spot + vec3(0, 0, gap), vec3(0, 0, 1), EConflictSide::_COUNTER_PLAYER);
    EXPECT_TRUE(lawman && bandit);
    if (!lawman || !bandit) return out;
    lawman->bCanShootDownExplosives = lawmanMayShoot;
    // He stands his ground whatever he does about it.
    lawman->bCanRunAwayFromDangerousObjects = false;
    Frames(10);
    EXPECT_NE((HandGunTo<WeaponBullet>(lawman, "LawmansRifle", "LawmanTakesHisRifle")), nullptr);
    AIControllerHuman* lawmanBrain = Brain(lawman);
    AIControllerHuman* banditBrain = Brain(bandit);
    EXPECT_TRUE(lawmanBrain && banditBrain);
    if (!lawmanBrain || !banditBrain) return out;

    WeaponExplosive* stick = Pitch(banditBrain, lawman);
    EXPECT_NE(stick, nullptr) << "the stick is made in the bandit's hand";
    if (!stick) return out;
    const int id = stick->GetID();
    for (int frame = 0; frame < 60 * 6 && !out.wentOff; ++frame) {
      const float fuse = stick->m_TimeToExplosion;
      Frames(1);
      out.aimed = out.aimed || Scenario(lawmanBrain) == "SDE";
      if (lawmanBrain->GetDangerousObject() == stick) out.coin = lawmanBrain->GetDangerCoinFlip();
      if (!engine::ObjectManager().FindObjectByID(id)) break;
      if (stick->m_ReplFuseState == WeaponExplosive::kFuseBurnt) {
        out.wentOff = true;
        out.fuseLeft = fuse;
        out.blastGap = (stick->GetWorldPosition() - lawman->GetWorldPosition()).Length();
      }
    }
    Frames(30);
    out.lawmanHealth = lawman->fHealth;
    return out;
  }
};

TEST_F(FrontierShootDownGameTest, AnArmedLawmanShootsABanditsStickOutOfTheAirFarFromHim) {
  BootFrontier(600);
  // The stick that comes at him is his danger, and an even chance drawn on the
  // shared stream as it comes says whether he shoots it or leaves it: a man
  // whose chance says no lets it come, and the next pair down the field tries.
  Outcome shot;
  int attempt = 0;
  for (; attempt < 6; ++attempt) {
    shot = Throw(1500.0f, true, attempt);
    if (shot.coin) break;
    EXPECT_FALSE(shot.aimed) << "attempt " << attempt << ": his chance said leave it";
  }
  ASSERT_TRUE(shot.coin) << "six even chances all said no";
  EXPECT_TRUE(shot.aimed) << "he takes the stick for his target";
  ASSERT_TRUE(shot.wentOff);
  EXPECT_GT(shot.fuseLeft, 1.0f) << "the shot set it off long before its fuse ran out";
  EXPECT_GT(shot.blastGap, 600.0f) << "it went off more than 6 m from him";
  EXPECT_GT(shot.lawmanHealth, 0.0f) << "and he lives";
}

TEST_F(FrontierShootDownGameTest, ALawmanWhoMayNotShootExplosivesDownLetsTheStickCome) {
  BootFrontier(600);
  const Outcome let = Throw(1500.0f, false);
  EXPECT_FALSE(let.aimed);
  ASSERT_TRUE(let.wentOff);
  EXPECT_LT(let.fuseLeft, 0.1f) << "its fuse burnt down";
  EXPECT_LT(let.blastGap, 600.0f) << "it landed by him";
}

TEST_F(FrontierShootDownGameTest, HeShootsAtAFoesStickFarFromThemBothAndAtAFreeLitLampOnly) {
  BootFrontier(600);
  NewAIHuman* lawman = Place("Lawman", kLawmanSpot, vec3(0, 0, 1), EConflictSide::_PRO_PLAYER);
  NewAIHuman* bandit = Place("Bandit", kLawmanSpot + vec3(0, 0, 3000), vec3(0, 0, -1), EConflictSide::_COUNTER_PLAYER);
  NewAIHuman* friendly = Place("Deputy", kLawmanSpot + vec3(0, 0, 3000), vec3(0, 0, -1), EConflictSide::_PRO_PLAYER);
  ASSERT_TRUE(lawman && bandit && friendly);
  Frames(10);
  AIControllerHuman* brain = Brain(lawman);
  ASSERT_NE(brain, nullptr);
  lawman->bCanShootDownExplosives = true;
  ILevel* level = engine::world::RunningLevel();
  auto stick = [&](const vec3& at, ModelObject* owner) {
    auto* made = dynamic_cast<WeaponDynamiteStick*>(level->CreateObjectUncreated(&WeaponDynamiteStick::s_RTTI, ""));
    made->CompleteCreation(true);
    made->SetWorldPosition(at);
    made->repl_cOwner = owner;
    return made;
  };
  auto lamp = [&](const vec3& at, bool lit) {
    auto* made = dynamic_cast<Lamp*>(level->CreateObjectUncreated(&Lamp::s_RTTI, ""));
    made->m_sMeshName = "lamp_a.msh";
    made->bLighted = lit;
    made->CompleteCreation(true);
    made->SetWorldPosition(at);
    return made;
  };
  const vec3 midway = kLawmanSpot + vec3(0, 20, 1500);
  struct Case {
    const char* what;
    IGSObject* object;
    bool shoots;
  } cases[] = {
      {"a foe's stick midway", stick(midway, bandit), true},
      {"a stick nobody threw or owns, however far", stick(midway + vec3(100, 0, 0), nullptr), false},
      {"a friend's stick", stick(midway + vec3(-100, 0, 0), friendly), false},
      {"a foe's stick 5 m from him", stick(kLawmanSpot + vec3(0, 20, 500), bandit), false},
      {"a foe's stick 2 m from the foe", stick(kLawmanSpot + vec3(0, 20, 2800), bandit), false},
      {"a lit lamp lying free", lamp(midway + vec3(200, 0, 0), true), true},
      {"an unlit lamp", lamp(midway + vec3(-200, 0, 0), false), false},
  };
  Frames(2);
  for (const Case& c : cases) EXPECT_EQ(CanShootDownExplosive(brain, c.object), c.shoots) << c.what;
  lawman->bCanShootDownExplosives = false;
  EXPECT_FALSE(CanShootDownExplosive(brain, cases[0].object)) << "a lawman who may not shoot explosives down";
}


// A boxer sent to his ring by a new waypoint: his step clips play in step
// with his boxing walk and his blows at their full rate; as he tires both
// slow, and out of the ring he walks his plain half pace again.
TEST_F(FrontierCloseFightGameTest, ABoxersClipsKeepInStepWithHisWalkAndSlowAsHeTires) {
  BootFrontier(0);
  const vec3 ring(30000.0f, 0.0f, 6000.0f);
  NewAIHuman* boxer = Place("Boxer", ring, vec3(0, 0, 1), EConflictSide::_COUNTER_PLAYER);
  ASSERT_NE(boxer, nullptr);
  const int forward = boxer->GetAnimID("U_B_W_Forward");
  const int strafe = boxer->GetAnimID("U_B_W_StrafeR1");
  const int hit = boxer->GetAnimID("U_B_W_MeleeHit3");
  const int elusion = boxer->GetAnimID("U_B_S_Hit3_Elusion");
  ASSERT_TRUE(forward >= 0 && strafe >= 0 && hit >= 0 && elusion >= 0) << "the townsman's mesh boxes";
  // The brain reads the body's clip rates at the end of the frame it came in.
  boxer->SetAnimFreq(elusion, 24.0f);
  Frames(2);
  AIControllerHuman* brain = Brain(boxer);
  ASSERT_NE(brain, nullptr);
  EXPECT_FLOAT_EQ(brain->GetBoxAnimFPS()[11], 24.0f);
  EXPECT_FLOAT_EQ(brain->GetBoxAnimFPS()[0], 30.0f);
  NewAIHuman* partner = Place("Partner", ring + vec3(0, 0, 800), vec3(0, 0, -1), EConflictSide::_PRO_PLAYER);
  ASSERT_NE(partner, nullptr);

  auto* boxing = dynamic_cast<mt_Boxing*>(Module()->CreateObject(&mt_Boxing::s_RTTI, false, nullptr));
  ASSERT_NE(boxing, nullptr);
  boxing->cTarget = dynamic_cast<IDestroyTarget*>(partner);
  auto* waypoint = dynamic_cast<Waypoint*>(Module()->CreateObjectUncreated(&Waypoint::s_RTTI, "Ring"));
  ASSERT_NE(waypoint, nullptr);
  waypoint->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), ring);
  waypoint->cMotion = boxing;
  waypoint->CompleteCreation(true);
  const float plainRun = boxer->MoveSpeeds().GetMoveSpeed(2, 4);
  ASSERT_GT(plainRun, 0.0f);
  boxer->ChangeWaypoint(waypoint, true, true);
  for (int frame = 0; frame < 300 && !brain->IsBoxingMode(); ++frame) Frames(1);
  ASSERT_TRUE(brain->IsBoxingMode()) << "his ring's motion starts";
  EXPECT_EQ(boxer->RequestedMotion().BVariant, 1) << "his motion takes the boxing forms";

  // Full health: a walk of 250, the steps scaled from the plain pace, blows at 40.
  const float fresh = 30.0f * 250.0f / plainRun;
  EXPECT_FLOAT_EQ(boxer->MoveSpeeds().GetMoveSpeed(2, 4), 250.0f);
  EXPECT_FLOAT_EQ(boxer->GetAnimFreq(forward), fresh);
  EXPECT_FLOAT_EQ(boxer->GetAnimFreq(strafe), fresh);
  EXPECT_FLOAT_EQ(boxer->GetAnimFreq(hit), 40.0f);
  EXPECT_FLOAT_EQ(boxer->GetAnimFreq(elusion), 24.0f) << "the elusion is only kept";
  brain->ApplyBoxingAnimSpeeds();
  EXPECT_FLOAT_EQ(boxer->GetAnimFreq(forward), fresh) << "unchanged health, unchanged pace";
  EXPECT_FLOAT_EQ(brain->GetBoxAnimFPS()[7], fresh);

  // Half his health gone: the ring's reductions (60 % walk, 50 % blows at none left).
  boxer->fHealth = boxer->fMaxHealth * 0.5f;
  brain->ApplyBoxingAnimSpeeds();
  EXPECT_FLOAT_EQ(boxer->MoveSpeeds().GetMoveSpeed(2, 4), 175.0f);
  EXPECT_FLOAT_EQ(boxer->GetAnimFreq(forward), fresh * 175.0f / 250.0f);
  EXPECT_FLOAT_EQ(boxer->GetAnimFreq(hit), 30.0f);
  // A step clip started now plays at its slowed rate.
  IModelObject* model = boxer;
  model->PlayAnim(forward, -1, false, 0.0f, -1.0f);
  EXPECT_FLOAT_EQ(model->GetAnimSpeed(), fresh * 175.0f / 250.0f / 30.0f);

  boxer->ChangeWaypoint(MakeWaypointAt("OutOfTheRing", ring + vec3(0, 0, -2000)), true, true);
  for (int frame = 0; frame < 300 && brain->IsBoxingMode(); ++frame) Frames(1);
  EXPECT_FALSE(brain->IsBoxingMode()) << "his ring's motion ends";
  EXPECT_EQ(boxer->RequestedMotion().BVariant, 0);
  EXPECT_FLOAT_EQ(boxer->MoveSpeeds().GetMoveSpeed(2, 4), 125.0f);

  struct Case {
    int animation;
    int index;
  };
  for (const Case& c : {Case{A_FORWARD1, 0}, Case{A_STRAFE_RIGHT_AIM1, 7}, Case{A_WEAPON_MELEE_ATTACK3, 10},
                        Case{A_STAND, -1}}) {
    EXPECT_EQ(AIControllerHuman::GetBoxAnimIndex(c.animation), c.index) << c.animation;
  }
}

// Drawing his gun, a townsman's brain notes what was asked and when.
TEST_F(FrontierCloseFightGameTest, ReadyingAWeaponLeavesItsRequestWithTheBrain) {
  BootFrontier(0);
  NewAIHuman* body = Place("Drawer", vec3(30000.0f, 0.0f, 6000.0f), vec3(0, 0, 1), EConflictSide::_COUNTER_PLAYER);
  ASSERT_NE(body, nullptr);
  Frames(30);
  AIControllerHuman* brain = Brain(body);
  ASSERT_NE(brain, nullptr);
  ASSERT_EQ(brain->GetReadyWeaponRequest(), -1);
  brain->ClearTasks(0);
  brain->InsertTaskAt(new TaskReadyWeapon(0, false), 0);
  // The task draws and ends within its own start.
  brain->PerformNextTask();
  EXPECT_EQ(brain->GetReadyWeaponRequest(), 0);
  EXPECT_FLOAT_EQ(brain->GetReadyWeaponRequestTime(), static_cast<float>(brain->GetTime()));
  EXPECT_GT(brain->GetReadyWeaponRequestTime(), 0.0f);
}

}  // namespace
}  // namespace frontier_close_fight_test
