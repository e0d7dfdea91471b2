// What hangs in the booted Frontier: the corpse on the undertaker's porch,
// the saloon's cloth flag and the telegraph wire along the rail, each read
// through the world dump and driven the way the game drives it (the level
// script, a shot's damage, the editor's box).
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Props/Physics/DeadRagdoll.h"
#include "games/RoriRUR/Game/Props/Physics/MeshCloth.h"
#include "games/RoriRUR/Game/Props/Physics/PhysicsLine.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/filesystem/crash_log.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_hanging_test {
namespace {

// Boots the level, then reads each hanging prop both through its own accessors and through its
// line in the world dump. The builders below add further props to the running level, so a test has
// to call BootFrontier before using them. They set the properties between CreateObjectUncreated
// and CompleteCreation, and return null when the class cast fails, which the tests assert on
// before going further.
class FrontierHangingPropsGameTest : public frontier_test::FrontierGameFixture {
 protected:

  // A corpse of the undertaker's mesh with the case's settings, made as the
  // level file makes it.
  struct CorpseCase {
    // Serves as both the object's name in the level and the trace label, so each case needs its
    // own: the settings test finds "NoWake" and "Hidden" again by it.
    const char* what;
    bool wakeUp;
    EDeadRagdollJoint joint;
    const char* bone;
    bool disappear;
  };
  // The settings go in before CompleteCreation, because the cases read physics type, joint and
  // visibility straight after this returns, with no frame run in between.
  DeadRagdoll* MakeCorpse(const CorpseCase& c) {
    auto* corpse = dynamic_cast<DeadRagdoll*>(Module()->CreateObjectUncreated(&DeadRagdoll::s_RTTI, c.what));
    if (!corpse) return nullptr;
    corpse->m_sMeshName = "frontier_corpse.msh";
    corpse->m_EnableWakeUp = c.wakeUp;
    corpse->m_JointType = c.joint;
    corpse->m_JointBone = c.bone;
    corpse->m_DisappearOnStart = c.disappear;
    corpse->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), vec3(30000.0f, 0.0f, 30000.0f));
    corpse->CompleteCreation(true);
    return corpse;
  }
  // Fills only the first joint slot. With a null parent the parent's element name stays empty too,
  // which is the case that hooks the cloth to the static environment.
  MeshCloth* MakeFlag(const char* name, const char* jointElem, ModelObject* parent) {
    auto* flag = dynamic_cast<MeshCloth*>(Module()->CreateObjectUncreated(&MeshCloth::s_RTTI, name));
    if (!flag) return nullptr;
    flag->m_sMeshName = "frontier_saloon_flag.msh";
    flag->m_MpcScript = "Data/Physics/Cloth/SaloonFlag.phx";
    flag->bEnableMPCOnStart = true;
    flag->m_JointElem1 = jointElem;
    flag->m_Parent1 = parent;
    flag->m_Parent1Elem = parent ? "HoistTop" : "";
    flag->CompleteCreation(true);
    return flag;
  }
  // A length of -1 leaves the choice to the line: 2200 between the two poles, the engine's default
  // length with a single parent. A positive length is passed on as the wanted one.
  PhysicsLine* MakeLine(const char* name, bool secondParent, float length) {
    auto* line = dynamic_cast<PhysicsLine*>(Module()->CreateObjectUncreated(&PhysicsLine::s_RTTI, name));
    if (!line) return nullptr;
    line->p1AttachedToObject = Find<ModelObject>("TelegraphPoleWest");
    line->s1AttachedToElem = "Insulator";
    line->p2AttachedToObject = secondParent ? Find<ModelObject>("TelegraphPoleEast") : nullptr;
    line->s2AttachedToElem = secondParent ? "Insulator" : "";
    line->fLength = length;
    line->CompleteCreation(true);
    // Thirty frames are half a second at 60 Hz, enough to cover that set-up. The whole level moves
    // on with them, so lines made earlier keep swinging while later ones are built.
    Frames(30);  // its cloth set-up comes within the first 0.3 s
    return line;
  }
  // Takes the hit point from the node's position at the moment of the call, so a line that is
  // still swinging is struck at the chosen node. The node index must lie within the line's current
  // chain.
  static void Shoot(PhysicsLine* line, int node, float amount) {
    const vec3 at = line->PhysicsLine_GetNodePos(node);
    line->TakeDamage(amount, static_cast<int>(EDamageType::BULLET), nullptr, at, vec3(0, 0, 1), -1);
  }
  // Counts dump entries by object name, so lines are told apart only if their names differ.
  static int LinesOfClass(const char* className) { return static_cast<int>(Lines(className).size()); }
};

// ---- the corpse ----

TEST_F(FrontierHangingPropsGameTest, TheUndertakersCorpseHangsStillUntilTheLevelScriptStartsIt) {
  BootFrontier(600);
  auto* corpse = Find<DeadRagdoll>("UndertakersCorpse");
  ASSERT_NE(corpse, nullptr);
  EXPECT_TRUE(corpse->IsDead());
  EXPECT_TRUE(corpse->IsDeadRagdoll());
  // Indexing the returned map gives an empty string for a name that is not there, so a missing
  // corpse fails the check below with an empty line.
  const std::string before = Lines("DeadRagdoll")["UndertakersCorpse"];
  EXPECT_TRUE(Has(before, "physics=off type=2 ragdoll=on joint=Bip01 Neck shown")) << before;
  const vec3 hung = corpse->GetRagdollFixPoint();
  EXPECT_NEAR(hung.y, 150.0f, 1.0f) << "the neck, 1.5 m up";
  const int pelvis = corpse->GetElementID("Bip01 Pelvis");
  // Row 3 of the bone's transform is its position. It is kept from before the start, to show that
  // nothing moved the pelvis while the corpse waited.
  const vec3 rest = corpse->GetRagdollBoneTransform(pelvis).GetRow(3);
  // The loop ends either when the ragdoll starts working or after 1800 frames, 30 s at 60 Hz; the
  // assertion after it tells the two apart.
  int frames = 0;
  while (frames < 30 * 60 && corpse->GetWorkingPhysicsType() != DeadRagdoll::kRagdollPhysicsType) Frames(1), ++frames;
  ASSERT_EQ(corpse->GetWorkingPhysicsType(), DeadRagdoll::kRagdollPhysicsType) << "the level script started it";
  EXPECT_GT(frames, 60) << "not before the script's wait";
  // Compared exactly, on the very frame the start is first seen, before the swing has had time to
  // show.
  EXPECT_EQ(corpse->GetRagdollBoneTransform(pelvis).GetRow(3), rest) << "still until then";
  const std::string after = Lines("DeadRagdoll")["UndertakersCorpse"];
  EXPECT_TRUE(Has(after, "physics=on type=2 ragdoll=on joint=Bip01 Neck")) << after;
  Frames(120);
  // Hung by the neck: the body swings on it but does not fall from it.
  EXPECT_GT(corpse->GetRagdollBoneTransform(pelvis).GetRow(3).y, 0.0f) << "still off the ground";
  // The neck may give by up to 30 units, 0.3 m on the scale where 150 is 1.5 m, since a solver's
  // joint is not perfectly stiff.
  EXPECT_LT((corpse->GetRagdollBoneTransform(corpse->GetElementID("Bip01 Neck")).GetRow(3) - hung).Length(), 30.0f);
}

// Hung where nothing fixed holds its limbs, the corpse swings out and comes
// to rest, and its bodies leave the solver: hung inside the store's box it
// was pushed out of the wall and pulled back by its neck every step, and
// tumbled on for the whole race.
TEST_F(FrontierHangingPropsGameTest, TheStartedCorpseComesToRestClearOfTheStore) {
  BootFrontier(600);
  auto* corpse = Find<DeadRagdoll>("UndertakersCorpse");
  auto* store = Find<ModelObject>("Undertakers");
  ASSERT_NE(corpse, nullptr);
  ASSERT_NE(store, nullptr);
  int frames = 0;
  while (frames < 30 * 60 && corpse->GetWorkingPhysicsType() != DeadRagdoll::kRagdollPhysicsType) Frames(1), ++frames;
  ASSERT_EQ(corpse->GetWorkingPhysicsType(), DeadRagdoll::kRagdollPhysicsType);
  // Has to hold before the loop below asks the bind whether it sleeps.
  ASSERT_TRUE(corpse->HasPhysicsBind());
  frames = 0;
  while (frames < 20 * 60 && !corpse->OdePhysicsBind()->IsAsleep()) Frames(1), ++frames;
  EXPECT_TRUE(corpse->OdePhysicsBind()->IsAsleep()) << "still moving 20 s after it was started";
  // Still asleep a while on, and no bone inside the store's box.
  Frames(300);
  EXPECT_TRUE(corpse->OdePhysicsBind()->IsAsleep());
  vec3 lo, hi;
  // The extents are in the store's own space, so the bones are brought into that space as well;
  // the box test then holds however the store is turned.
  store->GetMeshExtentsLocal(lo, hi);
  for (const char* bone : {"Bip01 Pelvis", "Bip01 Head", "Bip01 Neck"}) {
    const vec3 local = store->PointWorldToLocal(corpse->GetRagdollBoneTransform(corpse->GetElementID(bone)).GetRow(3));
    // Inside means strictly between the limits on all three axes; a bone just touching a wall
    // counts as outside.
    const bool inside = local.x > lo.x && local.x < hi.x && local.y > lo.y && local.y < hi.y && local.z > lo.z &&
                        local.z < hi.z;
    EXPECT_FALSE(inside) << bone << " inside the store at " << local.x << " " << local.y << " " << local.z;
  }
}

TEST_F(FrontierHangingPropsGameTest, ACorpsesSettingsDecideItsPhysicsItsJointAndWhetherItShows) {
  BootFrontier(600);
  // What a corpse must report straight after its creation, before any frame has run. An empty
  // fixedBone means that nothing is pinned.
  struct Expect {
    int physicsType;
    bool ragdoll;
    const char* fixedBone;
    bool shown;
  };
  // A bone is pinned only when the joint type asks for it and a bone is named: "Lying" names the
  // neck but has no joint, "NoBone" has the joint but no name, and both end up with none. "Hidden"
  // keeps its bone name although its physics is off.
  const std::vector<std::pair<CorpseCase, Expect>> cases = {
      {{"Lying", true, EDeadRagdollJoint::NONE, "Bip01 Neck", false}, {2, true, "", true}},
      {{"NoWake", false, EDeadRagdollJoint::NONE, "", false}, {0, false, "", true}},
      {{"Nailed", true, EDeadRagdollJoint::TO_STATIC_ENVIRONMENT, "Bip01 L Hand", false},
       {2, true, "Bip01 L Hand", true}},
      {{"NoBone", true, EDeadRagdollJoint::TO_STATIC_ENVIRONMENT, "", false}, {2, true, "", true}},
      {{"Hidden", true, EDeadRagdollJoint::TO_STATIC_ENVIRONMENT, "Bip01 Neck", true}, {0, false, "Bip01 Neck", false}},
  };
  for (const auto& [c, e] : cases) {
    SCOPED_TRACE(c.what);
    DeadRagdoll* corpse = MakeCorpse(c);
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->GetPhysicsType(), e.physicsType);
    EXPECT_EQ(corpse->IsRagdollOn(), e.ragdoll);
    EXPECT_STREQ(corpse->GetRagdollFixedBone(), e.fixedBone);
    EXPECT_EQ(corpse->IsRenderingEnabled(), e.shown);
    // The set type and the working type differ here: a corpse allowed to wake already reports type
    // 2, yet its ragdoll is not working until something starts it.
    EXPECT_NE(corpse->GetWorkingPhysicsType(), DeadRagdoll::kRagdollPhysicsType) << "none moves at once";
  }
  // A corpse that may not wake on its own still starts when a script says so.
  auto* noWake = Find<DeadRagdoll>("NoWake");
  ASSERT_NE(noWake, nullptr);
  // Start overrides m_EnableWakeUp being false: that setting kept the physics type at 0 on
  // creation but does not bar an explicit start.
  dynamic_cast<iact_StartStop*>(noWake)->Start();
  EXPECT_EQ(noWake->GetWorkingPhysicsType(), DeadRagdoll::kRagdollPhysicsType);
  EXPECT_TRUE(noWake->IsRagdollOn());
  dynamic_cast<iact_StartStop*>(noWake)->Toggle();
  EXPECT_EQ(noWake->GetPhysicsType(), 0) << "a toggle of a working ragdoll stops it";

  // The hidden one keeps still until it appears, and is hung again then.
  auto* hidden = Find<DeadRagdoll>("Hidden");
  ASSERT_NE(hidden, nullptr);
  const vec3 place = hidden->GetWorldPosition();
  Frames(60);
  EXPECT_EQ(hidden->GetWorldPosition(), place);
  hidden->Appear(nullptr);
  EXPECT_TRUE(hidden->IsRenderingEnabled());
  EXPECT_EQ(hidden->GetPhysicsType(), DeadRagdoll::kRagdollPhysicsType);
  EXPECT_TRUE(hidden->IsRagdollOn());
  EXPECT_STREQ(hidden->GetRagdollFixedBone(), "Bip01 Neck");
  // The bone's name was already reported while the corpse was hidden, so this looks for the joint
  // in the physics itself.
  EXPECT_TRUE(hidden->OdePhysicsBind()->HasWorldJoint());
}

// ---- the flag ----

TEST_F(FrontierHangingPropsGameTest, TheSaloonFlagIsOneClothHookedToItsPoleAtBothHoistCorners) {
  BootFrontier(600);
  const std::string line = Lines("MeshCloth")["SaloonFlag"];
  EXPECT_TRUE(Has(line, "cloth=Data/Physics/Cloth/SaloonFlag.phx moving standalone wind=0.80 "
                        "joints=HoistTop>SaloonFlagPole.HoistTop,HoistBottom>SaloonFlagPole.HoistBottom"))
      << line;
  auto* flag = Find<MeshCloth>("SaloonFlag");
  ASSERT_NE(flag, nullptr);
  // Two hooked corners still make one cloth, as both joints belong to the same mesh part.
  EXPECT_EQ(flag->GetMeshPartClothCount(), 1);
  EXPECT_EQ(flag->GetTraceCollType(), MeshCloth::kTraceCollType);
}

// Mesh, script and start flag are those MakeFlag uses; the missing joint elements are what keep
// this one from getting a cloth.
TEST_F(FrontierHangingPropsGameTest, AClothWithoutJointsHasNoClothAndStandsInItsReferencePose) {
  BootFrontier(600);
  auto* plain = dynamic_cast<MeshCloth*>(Module()->CreateObjectUncreated(&MeshCloth::s_RTTI, "Plain"));
  ASSERT_NE(plain, nullptr);
  plain->m_sMeshName = "frontier_saloon_flag.msh";
  plain->m_MpcScript = "Data/Physics/Cloth/SaloonFlag.phx";
  plain->bEnableMPCOnStart = true;
  plain->CompleteCreation(true);
  const int fly = plain->GetElementID("Fly");
  const vec3 rest = plain->GetElementLocalPos(fly);
  // Pulls the fly 30 units down first. Without this the element would stand at rest anyway, and
  // the comparison below would pass with no reset at all.
  ASSERT_TRUE(plain->SetElementLocalPos(fly, rest + vec3(0, -30, 0)));
  Frames(30);
  EXPECT_EQ(plain->GetMeshPartClothCount(), 0);
  EXPECT_EQ(plain->GetElementLocalPos(fly), rest) << "back in the reference pose";
  EXPECT_GE(plain->GetReferenceResetCount(), 1);
  EXPECT_TRUE(Has(Lines("MeshCloth")["Plain"], "cloth=none reference-pose"));
}

// The two flags differ only in their parent, so the difference in the dump comes from that alone.
TEST_F(FrontierHangingPropsGameTest, AJointWithoutAParentHooksToTheStaticEnvironment) {
  BootFrontier(600);
  MeshCloth* loose = MakeFlag("Loose", "HoistTop", nullptr);
  MeshCloth* held = MakeFlag("Held", "HoistTop", Find<ModelObject>("SaloonFlagPole"));
  ASSERT_NE(loose, nullptr);
  ASSERT_NE(held, nullptr);
  Frames(30);
  EXPECT_TRUE(Has(Lines("MeshCloth")["Loose"], "joints=HoistTop>static")) << Lines("MeshCloth")["Loose"];
  EXPECT_TRUE(Has(Lines("MeshCloth")["Held"], "joints=HoistTop>SaloonFlagPole.HoistTop"));
}

TEST_F(FrontierHangingPropsGameTest, TheEditorsResetBoxResetsTheMeshOncePerTick) {
  BootFrontier(600);
  auto* flag = Find<MeshCloth>("SaloonFlag");
  ASSERT_NE(flag, nullptr);
  ASSERT_EQ(flag->GetMeshPartClothCount(), 1);
  // The count may already be above zero after boot, so the checks below are relative to this
  // value.
  const int resets = flag->GetReferenceResetCount();
  flag->m_ResetMeshElementsPos = true;
  flag->OnUpdateEditorAttributes();
  EXPECT_EQ(flag->GetReferenceResetCount(), resets + 1);
  EXPECT_EQ(flag->GetMeshPartClothCount(), 0) << "the reset drops the cloth";
  flag->OnUpdateEditorAttributes();
  EXPECT_EQ(flag->GetReferenceResetCount(), resets + 1) << "still ticked: no second reset";
  // The cleared box gets an update of its own, so that ticking it again is seen as a new change
  // from false to true.
  flag->m_ResetMeshElementsPos = false;
  flag->OnUpdateEditorAttributes();
  flag->m_ResetMeshElementsPos = true;
  flag->OnUpdateEditorAttributes();
  EXPECT_EQ(flag->GetReferenceResetCount(), resets + 2) << "cleared and ticked again";
}

// ---- the wire ----

TEST_F(FrontierHangingPropsGameTest, TheTelegraphWireSagsBetweenItsPolesAndAShotCutsItInTwo) {
  BootFrontier(600);
  auto* wire = Find<PhysicsLine>("TelegraphWire");
  ASSERT_NE(wire, nullptr);
  const std::string whole = Lines("PhysicsLine")["TelegraphWire"];
  // 89 nodes make 88 equal pieces, and 2200 / 88 gives 25 units for each.
  EXPECT_TRUE(Has(whole, "length=2200 nodes=89 whole parents=TelegraphPoleWest,TelegraphPoleEast")) << whole;
  const int n = wire->PhysicsLine_GetDesiredNodesNum();
  ASSERT_EQ(static_cast<int>(wire->GetNodes().size()), n);
  const vec3 west = wire->PhysicsLine_GetNodePos(0);
  EXPECT_NEAR(west.y, 720.0f, 0.5f) << "hung from the insulator";
  EXPECT_LT(wire->PhysicsLine_GetNodePos(n / 2).y, west.y - 100.0f) << "the slack sags";

  Shoot(wire, 30, 2000.0f);
  EXPECT_TRUE(wire->IsDead());
  // Taken before any further frame, so the split must be complete when TakeDamage returns. The
  // size is asserted before at() is used, which would throw on a missing name.
  const std::map<std::string, std::string> halves = Lines("PhysicsLine");
  ASSERT_EQ(halves.size(), 2u);
  EXPECT_TRUE(Has(halves.at("TelegraphWire"), "cut parents=TelegraphPoleWest,none")) << halves.at("TelegraphWire");
  ASSERT_EQ(halves.count("TelegraphWire_half"), 1u);
  // The new half lists the east pole as its first parent: its chain starts at that pole, so its
  // node 0 is the hung end and its last node the free one.
  EXPECT_TRUE(Has(halves.at("TelegraphWire_half"), "cut parents=TelegraphPoleEast,none"))
      << halves.at("TelegraphWire_half");
  auto* half = Find<PhysicsLine>("TelegraphWire_half");
  ASSERT_NE(half, nullptr);
  EXPECT_NEAR(wire->PhysicsLine_GetLength() + half->PhysicsLine_GetLength(), 2200.0f, 0.1f);
  // Node 30 lies 30 pieces along: 30 * 25 = 750 units stay with the west pole, and the other 1450
  // go to the new half.
  EXPECT_NEAR(wire->PhysicsLine_GetLength(), 2200.0f * 30.0f / 88.0f, 0.5f) << "cut at node 30 of 89";
  EXPECT_FALSE(half->IsDead());
  // The new half starts with fresh nodes; the damage that cut the wire is not carried over.
  for (const PhysicsLine::SNode& node : half->GetNodes()) EXPECT_FLOAT_EQ(node.health, half->fMaxHealth);
  Frames(120);
  // Each half hangs down from its pole.
  const vec3 tip = wire->PhysicsLine_GetNodePos(wire->PhysicsLine_GetDesiredNodesNum() - 1);
  // The last node is now the free end. With 750 units of wire it must hang below 720 - 375 = 345,
  // which a wire still held at both ends would not show.
  EXPECT_LT(tip.y, 720.0f - 0.5f * wire->PhysicsLine_GetLength());
  EXPECT_NEAR((half->PhysicsLine_GetNodePos(0) - vec3(12043.0f, 720.0f, 66700.0f)).Length(), 0.0f, 1.0f);
}

TEST_F(FrontierHangingPropsGameTest, AHitNearAnEndFreesThatEndInsteadOfSplitting) {
  BootFrontier(600);
  struct Case {
    const char* name;
    bool nearFirst;
    const char* parents;
  };
  for (const Case& c : {Case{"NearWest", true, "parents=none,TelegraphPoleEast"},
                        Case{"NearEast", false, "parents=TelegraphPoleWest,none"}}) {
    SCOPED_TRACE(c.name);
    PhysicsLine* line = MakeLine(c.name, true, -1.0f);
    ASSERT_NE(line, nullptr);
    const int n = line->PhysicsLine_GetDesiredNodesNum();
    // Nodes count from 0, so n - 1 is the one at the east pole.
    Shoot(line, c.nearFirst ? 0 : n - 1, 2000.0f);
    EXPECT_TRUE(line->IsDead());
    EXPECT_TRUE(Has(Lines("PhysicsLine")[c.name], c.parents)) << Lines("PhysicsLine")[c.name];
    EXPECT_NEAR(line->PhysicsLine_GetLength(), 2200.0f, 0.1f) << "the whole wire hangs on";
  }
  // The level's own wire and the two made here; a split would have added a "_half" line.
  EXPECT_EQ(LinesOfClass("PhysicsLine"), 3) << "no line split";
}

TEST_F(FrontierHangingPropsGameTest, WeakShotsSleepingLinesShortLinesAndSingleParentsCutNothing) {
  BootFrontier(600);
  PhysicsLine* weak = MakeLine("Weak", true, -1.0f);
  PhysicsLine* asleep = MakeLine("Asleep", true, -1.0f);
  PhysicsLine* shortLine = MakeLine("Short", true, 15.0f);
  PhysicsLine* single = MakeLine("Single", false, -1.0f);
  // All four are checked together before any is shot, as the steps below use every one of them.
  ASSERT_TRUE(weak && asleep && shortLine && single);
  EXPECT_FLOAT_EQ(single->PhysicsLine_GetLength(), IModelObject::kDefaultPhysicsLineLength)
      << "one parent and no length keeps the engine's own";

  Shoot(weak, 10, 0.5f);
  EXPECT_FLOAT_EQ(weak->GetNodes()[10].health, weak->fMaxHealth) << "below the threshold";
  // With waking disabled the hit is dropped whole: the same 2000 that cuts the telegraph wire does
  // not even lower the node's health.
  asleep->m_MpcWakeUpEnabled = false;
  Shoot(asleep, 10, 2000.0f);
  EXPECT_FALSE(asleep->IsDead());
  EXPECT_FLOAT_EQ(asleep->GetNodes()[10].health, asleep->fMaxHealth);
  Shoot(weak, 10, 100.0f);
  // Exactly 100 below the maximum, which also shows that the earlier 0.5 left no trace on this
  // node.
  EXPECT_FLOAT_EQ(weak->GetNodes()[10].health, weak->fMaxHealth - 100.0f);
  EXPECT_FALSE(weak->IsDead());

  // Neither can be split, one being only 15 units long and the other held at one end. The shot
  // still kills the line, so IsDead and IsCut part ways here.
  for (PhysicsLine* line : {shortLine, single}) {
    SCOPED_TRACE(line->GetName());
    Shoot(line, 1, 2000.0f);
    EXPECT_TRUE(line->IsDead());
    EXPECT_FALSE(line->IsCut());
  }
  EXPECT_EQ(LinesOfClass("PhysicsLine"), 5) << "the wire and the four, none split";
}

TEST_F(FrontierHangingPropsGameTest, AHugeLineGetsACappedChainAndOneLogLine) {
  BootFrontier(600);
  // Opened before the line is made, so that messages from its creation are counted along with
  // those from the rebuilds.
  fs::crashlog::Capture log;
  PhysicsLine* huge = MakeLine("Huge", true, 1e9f);
  ASSERT_NE(huge, nullptr);
  // Changed after creation, so it takes a Rebuild to act. One-unit tiles over 1e9 units would ask
  // for about a billion nodes, far past the cap.
  huge->fTileLength = 1.0f;
  huge->Rebuild();
  // The second rebuild meets the cap again and must stay silent, or a line rebuilt often would
  // flood the log.
  huge->Rebuild();
  EXPECT_EQ(huge->PhysicsLine_GetDesiredNodesNum(), IModelObject::kMaxPhysicsLineNodes);
  Frames(10);
  size_t lines = 0;
  for (const std::string& text : log.lines()) lines += text.find("[PhysicsLine]") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1u) << log.text();
}

}  // namespace
}  // namespace frontier_hanging_test
