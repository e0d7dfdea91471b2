/*
 * Takes pawns through damage, death, seating, footsteps, ground probes, pushes and saves, and
 * spawners through counting and position checks. Several effects are deferred: queued hits and a
 * postponed ragdoll wait for the frame loop, and pushes act only in the physics step, so checks
 * often sit on both sides of such a call. The test level answers the pawns' questions about
 * player, camera and sound names. Options, data collector and language are global and are put back
 * after each test.
 */
#include "games/RoriRUR/Game/Actors/Pawn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "tests/games/RoriRUR/Game/Game/SpyTestCollector.h"
#include "games/RoriRUR/Game/Object/Camera.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Object/Spawner.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "tests/support/RecordingOdePhysicsBind.h"
#include "platform/engine/media/sound_layer.h"
#include "scripting/LevelScript/Action.h"

namespace rorirur_test {

// A level module of the action framework as far as pawns and spawners ask it.
class PawnTestLevel : public TestLevel, public IPawnLevelModule {
 public:
  static CRTTIGameScript<PawnTestLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  Pawn* GetModulePlayerPawn() const override { return player; }
  IBaseCamera* GetActiveCamera() const override { return camera; }
  // Builds the name from both numbers, so material 3 with kind 1 gives step3_1.wav and a test can
  // see which values arrived.
  void GetStepSoundName(qrv::string& out, int material, int stepKind, Pawn* pawn) override {
    (void)pawn;
    out = qrv::string(("step" + std::to_string(material) + "_" + std::to_string(stepKind) + ".wav").c_str());
  }
  void GetSecondStepSoundName(qrv::string& out, Pawn* pawn) override { (void)pawn, out = qrv::string("cloth.wav"); }
  // Each request is used up by the pawn that asks: with one pending, the first call gives true and
  // the next false.
  bool ConsumePlayerCollisionRestore() override {
    if (restoreRequests == 0) return false;
    --restoreRequests;
    return true;
  }

  int restoreRequests = 0;
  Pawn* player = nullptr;
  IBaseCamera* camera = nullptr;
};
CRTTIGameScript<PawnTestLevel> PawnTestLevel::s_RTTI("PawnTestLevel", 0x2F361, &NoRTTIFields, &TestLevel::s_RTTI);

// Records what a pawn does to its seat, and lets a test refuse the pawn leave to stand up.
class PawnTestSeat : public IPawnSeat {
 public:
  void SetOccupant(Pawn* pawn) override { occupant = pawn; }
  bool PlaceOccupant() override { return true; }
  bool CanLeave() const override { return canLeave; }
  void Release() override { ++releases; }
  TriggerObject* GetOwnerObject() const override { return nullptr; }
  Pawn* occupant = nullptr;
  bool canLeave = true;
  // Counted rather than flagged, so a release during a refused attempt would show as a second one.
  int releases = 0;
};

namespace {

class PawnTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    // The level has to be of this class, because pawns reach the player, camera and sound answers
    // through it.
    level = dynamic_cast<TestLevel*>(engine::ObjectManager().CreateObject(&PawnTestLevel::s_RTTI, "Level"));
    module = static_cast<PawnTestLevel*>(level);
    g_DeveloperOptions = DeveloperOptions{};
  }
  void TearDown() override {
    VardexSpy::SetDataCollector(nullptr);
    g_DeveloperOptions = DeveloperOptions{};
    // One test switches the language, and a remembered index would carry its effects and sounds
    // into later tests.
    Pawn::ForgetLocalisationIndex();
    engine::Tools().SetLanguageCode("");
    SaveTest::TearDown();
  }
  // The mesh is set before OnCreate, so the bones are there when the pawn is set up and can be
  // looked up by name afterwards.
  Pawn* MakePawn(const char* name) {
    auto* pawn = Make<Pawn>(name);
    ChangeMesh("pawnbody.msh", pawn);
    pawn->OnCreate();
    return pawn;
  }
  int Element(Pawn* pawn, const char* name) { return pawn->GetElementID(name); }

  // The same object as level, as long as the level from SetUp stands. A test that loads another
  // level must cast that one instead.
  PawnTestLevel* module = nullptr;
};

TEST_F(PawnTest, BodyPartsMultiplyTheDamage) {
  Pawn* pawn = MakePawn("Guard");
  struct Case {
    const char* element;
    float dealt;
  } cases[] = {{"Bip01 Head", 30.0f}, {"Bip01 Spine", 10.0f}, {"Bip01 L Calf", 8.0f}, {"cape", 10.0f}, {"", 10.0f}};
  // Head hits count three times and the calf 0.8 times, so 10 points cost 30 and 8. The spine, the
  // cape and an empty name leave the damage as it is.
  for (const Case& c : cases) {
    // Refilled for every case, so the losses do not add up.
    pawn->fHealth = 100.0f;
    pawn->TakeDamage(10.0f, 2, nullptr, vec3(), vec3(), Element(pawn, c.element));
    EXPECT_FLOAT_EQ(pawn->fHealth, 100.0f - c.dealt) << c.element;
  }
  // Index 8 has no factor of its own and gives a neutral 1.
  EXPECT_FLOAT_EQ(pawn->GetDamageMultiplier(8), 1.0f);
  EXPECT_FLOAT_EQ(pawn->GetDamageMultiplier(1), 3.0f);
  // Index 6 is out of range and must not touch the last entry, which still reads 1100 below.
  pawn->SetStepsNoise(6, 5.0f);
  pawn->SetStepsNoise(1, 5.0f);
  EXPECT_FLOAT_EQ(pawn->m_StepNoise[1], 5.0f);
  EXPECT_FLOAT_EQ(pawn->m_StepNoise[5], 1100.0f);
}

// Keeps the attacker's notices apart: dealt sums the general one sent for a damaged object,
// damaged the one for a pawn that was really hurt.
class CountingPawn : public Pawn {
 public:
  static CRTTIGameScript<CountingPawn> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnDamagedPawn(Pawn* victim, float amount, int type) override { (void)victim, (void)type, damaged += amount; }
  void OnKilledPawn(Pawn* victim, float amount, int type) override { (void)victim, (void)amount, (void)type, ++kills; }
  void OnObjectDamaged(GameObject* victim, int type, float amount) override { (void)victim, (void)type, dealt += amount; }
  float damaged = 0.0f;
  float dealt = 0.0f;
  int kills = 0;
};
CRTTIGameScript<CountingPawn> CountingPawn::s_RTTI("PawnTestCountingPawn", 0x2F362, &NoRTTIFields, &Pawn::s_RTTI);

TEST_F(PawnTest, FriendlyFireAndAttackerNotices) {
  Pawn* victim = MakePawn("Victim");
  auto* ally = Make<CountingPawn>("Ally");
  victim->cConflictSide = EConflictSide::_PRO_PLAYER;
  ally->cConflictSide = EConflictSide::_PRO_PLAYER;
  victim->bFriendlyFire = false;
  // Both are on the same side and friendly fire is off, so the hit is stopped before it costs
  // health or is recorded.
  victim->TakeDamage(20.0f, 2, ally, vec3(), vec3(), -1);
  EXPECT_FLOAT_EQ(victim->fHealth, 100.0f);
  EXPECT_FLOAT_EQ(victim->GetLastHit().amount, -1.0f);  // no hit recorded
  EXPECT_FLOAT_EQ(ally->dealt, 20.0f);                  // the attacker still hears of it
  EXPECT_FLOAT_EQ(ally->damaged, 0.0f);

  victim->bFriendlyFire = true;
  victim->TakeDamage(60.0f, 2, ally, vec3(), vec3(), -1);
  victim->TakeDamage(60.0f, 2, ally, vec3(), vec3(), -1);
  EXPECT_TRUE(victim->IsDead());
  // The two hits of 60 are reported in full, though only 40 health was left for the second.
  EXPECT_FLOAT_EQ(ally->damaged, 120.0f);
  EXPECT_EQ(ally->kills, 1);
  victim->TakeDamage(60.0f, 2, ally, vec3(), vec3(), -1);  // a dead pawn notifies nobody
  EXPECT_FLOAT_EQ(ally->damaged, 120.0f);
  EXPECT_EQ(ally->kills, 1);
}

TEST_F(PawnTest, DelayedHitsOfAFrameBecomeTheLargest) {
  Pawn* pawn = MakePawn("Guard");
  // Raised to 200 so the outcomes can be told apart: the largest hit leaves 150, while the sum of
  // all three would leave 120.
  pawn->fHealth = 200.0f;
  const vec3 at(0.0f, 100.0f, 5.0f);
  const vec3 dir(0.0f, 0.0f, 1.0f);
  pawn->QueueOFEDamage(20.0f, 1.0f, nullptr, at, dir, -1, 2);
  // The largest comes in the middle, so keeping simply the first or the last hit would fail.
  pawn->QueueOFEDamage(50.0f, 1.0f, nullptr, at, dir, -1, 2);
  pawn->QueueOFEDamage(10.0f, 1.0f, nullptr, at, dir, -1, 2);
  engine::FrameLoop().RunFrames(1, nullptr);
  EXPECT_FLOAT_EQ(pawn->fHealth, 150.0f);
  // An amount of -1 marks that nothing is pending.
  EXPECT_FLOAT_EQ(pawn->GetPendingOFE().amount, -1.0f);
  // A further frame shows that the applied hit is not applied again.
  engine::FrameLoop().RunFrames(1, nullptr);
  EXPECT_FLOAT_EQ(pawn->fHealth, 150.0f);
  // A hit without direction is dropped.
  pawn->QueueOFEDamage(30.0f, 1.0f, nullptr, at, vec3(), -1, 2);
  engine::FrameLoop().RunFrames(1, nullptr);
  EXPECT_FLOAT_EQ(pawn->fHealth, 150.0f);
}

TEST_F(PawnTest, DeathRagdollsKeepsTheMotionAndReportsOnlyInProcess) {
  spy_test::RecordingCollector collector;
  VardexSpy::SetDataCollector(&collector);
  g_DeveloperOptions.VardexSpyEnable = true;
  Pawn* pawn = MakePawn("Victim");
  // Without finalising, the ragdoll keeps running and its physics type stays 2; the deferred test
  // below sees 0 once it is finalised.
  pawn->m_bRagdollFinalize = false;
  pawn->SetWorldPosition(vec3(10.0f, 0.0f, 20.0f));
  // Checked beforehand, as the flag's absence after death proves nothing unless it was set.
  ASSERT_NE(pawn->GetCollFlags() & Pawn::kPawnCollisionBit, 0u);
  pawn->TakeDamage(500.0f, static_cast<int>(EDamageType::BLAST_SPECIAL), nullptr, vec3(), vec3(), -1);
  ASSERT_TRUE(pawn->IsDead());
  EXPECT_EQ(pawn->GetCollFlags() & Pawn::kPawnCollisionBit, 0u) << "the body no longer collides as a pawn";
  IOdePhysicsBind* bind = pawn->OdePhysicsBind();
  EXPECT_TRUE(bind->IsRagdoll());
  // The four bones come from the test mesh, so another mesh would change this number.
  EXPECT_EQ(bind->GetRagdollBones().size(), 4u);
  EXPECT_EQ(pawn->GetPhysicsType(), 2);
  EXPECT_STREQ(pawn->GetPhysicsScript(), Pawn::kSimpleRagdollScript);
  EXPECT_EQ(bind->GetCollisionMask() & Pawn::kRagdollCollisionBits, 0u);
  EXPECT_FALSE(pawn->IsFlagSet(Pawn::kCorpseTraceFlag));
  EXPECT_FALSE(pawn->IsFlagSet(Pawn::kTraceCollisionFlag));

  // The whole list is compared, so any further event sent along with the death would fail here.
  ASSERT_EQ(collector.Types(), std::vector<int32_t>{VardexSpy::kEventDeath});
  VardexSpy::SEventDeath death;
  ASSERT_TRUE(collector.Last(death));
  EXPECT_EQ(death.name, "Victim");
  EXPECT_EQ(death.reserved, 0);  // no player id leaves the pawn
  EXPECT_FLOAT_EQ(death.position.z, 20.0f);
  pawn->Die();  // only once
  EXPECT_EQ(collector.sent.size(), 1u);
}

TEST_F(PawnTest, DeathsReuseOneEventWithEachDeathsValuesAndARefusedTypeSendsNothing) {
  spy_test::RecordingCollector collector;
  VardexSpy::SetDataCollector(&collector);
  g_DeveloperOptions.VardexSpyEnable = true;
  // The collector turns this type down, so the death still happens but no event goes out.
  collector.refused.insert(VardexSpy::kEventDeath);
  MakePawn("Unseen")->Die();
  EXPECT_TRUE(collector.sent.empty()) << "a refused type is never sent";

  collector.refused.clear();
  Pawn* first = MakePawn("First");
  Pawn* second = MakePawn("Second");
  first->SetWorldPosition(vec3(1.0f, 0.0f, 2.0f));
  second->SetWorldPosition(vec3(5.0f, 0.0f, 7.0f));
  first->Die();
  second->Die();
  ASSERT_EQ(collector.sent.size(), 2u);
  // As the object is reused, the second death overwrites the first one's values. A collector has
  // to copy them when they are sent, which is why both can still be read below.
  EXPECT_EQ(collector.objects[0], &VardexSpy::GetDeathEvent()) << "one event object for every death";
  EXPECT_EQ(collector.objects[1], &VardexSpy::GetDeathEvent());
  VardexSpy::SEventDeath death;
  ASSERT_TRUE(collector.Last(death));
  EXPECT_EQ(death.name, "Second");
  EXPECT_FLOAT_EQ(death.position.z, 7.0f);
  // Last gives the newest entry, so the second death is removed to reach the first.
  collector.sent.pop_back();
  ASSERT_TRUE(collector.Last(death));
  EXPECT_EQ(death.name, "First") << "each send carried the values of its own death";
  EXPECT_FLOAT_EQ(death.position.x, 1.0f);
}

TEST_F(PawnTest, DeferredRagdollWaitsForTheFrameEnd) {
  Pawn* pawn = MakePawn("Victim");
  pawn->m_bDeferRagdoll = true;
  pawn->Die();
  EXPECT_TRUE(pawn->m_bRagdollPending);
  // The pawn is dead, but its ordinary body stays until the frame runs; the pending flag carries
  // the request over.
  EXPECT_FALSE(pawn->OdePhysicsBind()->IsRagdoll());
  engine::FrameLoop().RunFrames(1, nullptr);
  EXPECT_FALSE(pawn->m_bRagdollPending);
  EXPECT_TRUE(pawn->OdePhysicsBind()->IsRagdoll());
  // Finalised: no physics type runs and the body layer is off the mask.
  EXPECT_EQ(pawn->GetPhysicsType(), 0);
  EXPECT_EQ(pawn->OdePhysicsBind()->GetCollisionMask() & 0x10u, 0u);
}

TEST_F(PawnTest, SeatsFootstepsAndHitSounds) {
  Pawn* pawn = MakePawn("Rider");
  EXPECT_FALSE(pawn->StandUp());  // no seat: nothing changes
  PawnTestSeat seat;
  // The scale at the time of sitting down is kept. It is changed to 1 while seated, and standing
  // up must bring back 2.
  pawn->SetLocalScale(vec3(2.0f, 2.0f, 2.0f));
  ASSERT_TRUE(pawn->SitDown(&seat));
  EXPECT_EQ(seat.occupant, pawn);
  // The body is switched off while the seat holds the pawn and comes back on when it stands up.
  EXPECT_FALSE(pawn->OdePhysicsBind()->IsEnabled());
  seat.canLeave = false;
  // A refusal leaves the pawn seated and the seat unreleased, so the release count below is still
  // 1 after the second try.
  EXPECT_FALSE(pawn->StandUp());
  seat.canLeave = true;
  pawn->SetLocalScale(vec3(1.0f, 1.0f, 1.0f));
  EXPECT_TRUE(pawn->StandUp());
  EXPECT_EQ(seat.occupant, nullptr);
  EXPECT_EQ(seat.releases, 1);
  EXPECT_FLOAT_EQ(pawn->GetLocalScale().x, 2.0f);
  EXPECT_TRUE(pawn->OdePhysicsBind()->IsEnabled());

  auto* camera = dynamic_cast<IBaseCamera*>(level->CreateObject(&Camera::s_RTTI, true, "Camera"));
  ASSERT_NE(camera, nullptr);
  module->camera = camera;
  // One distance on each side of the 2500 limit, measured from the camera to the pawn at the
  // origin. The far one comes first and must stay silent.
  for (float distance : {2600.0f, 2400.0f}) {
    camera->SetPosition(vec3(distance, 0.0f, 0.0f));
    // Other sounds may still be playing, so the difference is counted and not the total.
    const int before = engine::Sound().CountPlaying();
    pawn->PlayFootstep(3, 1);
    EXPECT_EQ(engine::Sound().CountPlaying() - before, distance < 2500.0f ? 1 : 0) << distance;
  }
  EXPECT_STREQ(pawn->GetStepSoundName().c_str(), "step3_1.wav");

  EXPECT_EQ(pawn->m_HitSounds.size(), 3u);
  EXPECT_STREQ(pawn->GetBloodFXName().c_str(), "FXBlood");
  qrv::vector<qrv::string> resources;
  pawn->GetResourcesUsed(resources);
  EXPECT_EQ(resources.size(), 5u);  // blood, fall sound, three hit sounds
  // Listing the resources must not add to the pawn's own hit sounds.
  EXPECT_EQ(pawn->m_HitSounds.size(), 3u);
}

TEST_F(PawnTest, ALocalisationWithRicochetsShowsMetalInsteadOfBlood) {
  // Set before the pawn is made, so whatever it picks during creation already follows the
  // language.
  engine::Tools().SetLanguageCode("German_");
  Pawn* pawn = MakePawn("Rider");
  EXPECT_STREQ(pawn->GetBloodFXName().c_str(), "MetalBulletSmall");
  ASSERT_EQ(pawn->m_HitSounds.size(), 4u);
  qrv::string sound;
  pawn->GetRandomHitSound(sound);
  // The sound is picked at random, so only the part of the path common to the ricochets is
  // checked.
  EXPECT_NE(std::string(sound.c_str()).find("/Weapon/ric"), std::string::npos);
}

TEST_F(PawnTest, GroundProbeFallsBackToTheDefaultMaterial) {
  Pawn* pawn = MakePawn("Walker");
  STerrain flat;
  flat.origin = vec3(-1000.0f, 0.0f, -1000.0f);
  flat.sizeX = 2000.0f;
  flat.sizeZ = 2000.0f;
  // Two samples each way are the corners of one flat square reaching 1000 units around the origin,
  // with one height for each of the four.
  flat.samplesX = 2;
  flat.samplesZ = 2;
  flat.heights = {0.0f, 0.0f, 0.0f, 0.0f};
  ASSERT_TRUE(level->SetTerrain(flat));
  struct Case {
    float height;
    int material;
  } cases[] = {{100.0f, 6}, {5000.0f, 6}};
  // From 100 the ground is near and from 5000 it is far below; both end at the default material 6.
  for (const Case& c : cases) {
    pawn->SetWorldPosition(vec3(0.0f, c.height, 0.0f));
    // A value the probe does not give here, so a 6 afterwards shows that it really wrote its
    // result.
    pawn->m_GroundMaterial = -5;
    pawn->UpdateGroundMaterial();
    EXPECT_EQ(pawn->m_GroundMaterial, c.material) << c.height;
  }
  // A model with a surface under the pawn gives its material and is the ground object.
  auto* floor = Make<ModelObject>("Floor");
  // The top of the box is at 50 and the pawn will stand at 60, so the box is met before the
  // terrain at 0.
  floor->SetBoxExtents(vec3(-100.0f, -10.0f, -100.0f), vec3(100.0f, 50.0f, 100.0f));
  floor->SetSurfaceMaterial(3);
  pawn->SetWorldPosition(vec3(0.0f, 60.0f, 0.0f));
  pawn->UpdateGroundMaterial();
  EXPECT_EQ(pawn->m_GroundMaterial, 3);
  EXPECT_EQ(pawn->m_GroundObject, floor);
  pawn->EnableMaterialFX(20, true);  // out of range: nothing
  EXPECT_EQ(pawn->GetMaterialFX(0), 0);

  // The module's collision-restore request gives the player's pawn its collision flag back, once.
  constexpr uint32_t kPlayerCollision = 0x1000000;
  module->player = pawn;
  module->restoreRequests = 1;
  // The flag is taken away by hand so that its return can come only from the update.
  pawn->ClearCollFlags(kPlayerCollision);
  pawn->UpdateGroundMaterial();
  EXPECT_NE(pawn->GetCollFlags() & kPlayerCollision, 0u);
  // Cleared once more with no request left, so this time it has to stay off.
  pawn->ClearCollFlags(kPlayerCollision);
  pawn->UpdateGroundMaterial();
  EXPECT_EQ(pawn->GetCollFlags() & kPlayerCollision, 0u) << "the request was consumed";
}

TEST_F(PawnTest, CameraBoxSitsAtTheHead) {
  Pawn* pawn = MakePawn("Rider");
  EXPECT_TRUE(pawn->CreateCameraBox());
  ASSERT_NE(pawn->GetCameraBox(), nullptr);
  // The height of the head bone in the test mesh, with the pawn standing at the origin.
  EXPECT_FLOAT_EQ(pawn->GetEyePosition().y, 170.0f);
  EXPECT_FALSE(pawn->GetCameraBox()->IsRenderingEnabled());
  // Made without a mesh, so there is no head to attach to. The result is false although a box
  // exists, so false must not be read as a null box.
  auto* plain = Make<Pawn>("Plain");
  EXPECT_FALSE(plain->CreateCameraBox());  // no head: still a box
  EXPECT_NE(plain->GetCameraBox(), nullptr);
}

TEST_F(PawnTest, UseOfLivingAndDeadPawns) {
  Pawn* pawn = MakePawn("Rider");
  struct Case {
    int type;
    bool query;
    bool answer;
  } cases[] = {{1, true, true}, {30, false, true}, {-1, false, true}, {7, true, true}, {7, false, false}};
  // The third value tells whether the use is only asked about: type 7 is answered yes as a
  // question and no when carried out.
  for (const Case& c : cases) EXPECT_EQ(pawn->HandleUse(nullptr, c.type, c.query), c.answer) << c.type;
  EXPECT_FALSE(pawn->IsUsableBy(nullptr));
  pawn->Die();
  // Die was called without any damage, so the health is brought to 0 by hand before the corpse is
  // asked.
  pawn->fHealth = 0.0f;
  pawn->m_bNoCorpseUse = false;
  EXPECT_TRUE(pawn->IsUsableBy(nullptr));
}

TEST_F(PawnTest, PushesRunOnThePhysicsStepWithItsTime) {
  Pawn* pawn = MakePawn("Guard");
  auto owned = std::make_unique<RecordingOdePhysicsBind>();
  // The pawn takes over the object below, and this reference keeps its log readable afterwards.
  RecordingOdePhysicsBind& bind = *owned;
  bind.bodies.resize(1);
  bind.bodies[0].velocity = vec3(0, 0, 3);
  bind.mass = 2.0f;
  bind.stepTime = 0.02f;
  pawn->SetOdePhysicsBind(std::move(owned));
  pawn->SetPhysicsType(3, "", false);
  pawn->SetPush(vec3(100, 0, 0), 0.05f);
  // The frame's own end moves nothing: pushes belong to the physics step.
  pawn->OnPostUpdate();
  EXPECT_TRUE(bind.log.empty());
  // Each step gives 100 x 0.02 / 2 = 1 along x, less the current velocity. The recorder stores
  // what is set, so z goes from 3 to -3, then 0 - (-3) = 3, then -3 again.
  pawn->OnODEPostUpdate();
  pawn->OnODEPostUpdate();
  pawn->OnODEPostUpdate();  // 0.05 s of push lasts three steps of 0.02 s
  // The time left went 0.05, 0.03, 0.01 and is now used up, so the fourth step logs nothing.
  pawn->OnODEPostUpdate();
  // Character body: (direction x step / mass) less the body's own velocity.
  EXPECT_EQ(bind.log, (std::vector<std::string>{"SetBodyVelocity 0 [1.00 0.00 -3.00]",
                                                 "SetBodyVelocity 0 [0.00 0.00 3.00]",
                                                 "SetBodyVelocity 0 [1.00 0.00 -3.00]"}));
  bind.log.clear();
  pawn->SetPhysicsType(2, "", false);
  bind.bodies.resize(4);
  // With four bodies, 40 x 0.02 x 50 = 40 is shared out as 10 for each.
  pawn->SetPush(vec3(0, 40, 0), 1.0f);
  pawn->OnODEPostUpdate();
  // Ragdoll: direction x step x 50 shared over the bodies.
  EXPECT_EQ(bind.log, (std::vector<std::string>{"AddVelocityToAll -1 [0.00 10.00 0.00]"}));
}

TEST_F(PawnTest, ASaveNestsThePawnChunkAndRestoresItsState) {
  Pawn* pawn = MakePawn("Guard");
  pawn->bCanBleed = true;
  pawn->bFriendlyFire = false;
  pawn->SetDamageMultiplier(1, 5.0f);
  pawn->SetPush(vec3(1.0f, 0.0f, 0.0f), 2.0f);
  pawn->fHealth = 42.0f;

  std::vector<uint8_t> buffer(8192);
  {
    FileChunk root(engine::Tools().SGCreateRootChunk(buffer.data(), static_cast<int>(buffer.size())));
    pawn->Save(&root);
    buffer.resize(static_cast<size_t>(root.GetChunk()->GetSize()));
  }
  {
    FileChunk root(engine::Tools().SGOpenRootChunk(static_cast<int>(buffer.size()), buffer.data()));
    FileChunk pawnChunk(SgOpenChunk(&root));
    // Opened inside the pawn chunk: the derived class wraps the data of its base, and loading has
    // to follow the same nesting.
    FileChunk anim(SgOpenChunk(&pawnChunk));
    EXPECT_EQ(pawnChunk.GetID(), Pawn::kSaveChunkId);
    EXPECT_EQ(anim.GetID(), AnimActor::kSaveChunkId);
  }

  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Each saved value is changed to something else, so what is read after the load can come only
  // from the image.
  pawn->bCanBleed = false;
  pawn->bFriendlyFire = true;
  pawn->SetDamageMultiplier(1, 3.0f);
  pawn->SetPush(vec3(), 0.0f);
  pawn->fHealth = 1.0f;
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_TRUE(pawn->bCanBleed);
  EXPECT_FALSE(pawn->bFriendlyFire);
  EXPECT_FLOAT_EQ(pawn->GetDamageMultiplier(1), 5.0f);
  EXPECT_FLOAT_EQ(pawn->m_fPushAmount, 2.0f);
  EXPECT_FLOAT_EQ(pawn->m_PushDirection.x, 1.0f);
  EXPECT_FLOAT_EQ(pawn->fHealth, 42.0f);
}

// ---- spawners ----

class SpawnerTestAction : public Action {
 public:
  static CRTTIGameScript<SpawnerTestAction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override { ++runs; }
  int runs = 0;
};
CRTTIGameScript<SpawnerTestAction> SpawnerTestAction::s_RTTI("SpawnerTestAction", 0x2F363, &NoRTTIFields,
                                                             &Action::s_RTTI);

TEST_F(PawnTest, SpawnersCountTheirSpawnsAndSwitchOff) {
  auto* action = Make<SpawnerTestAction>("Action");
  struct Case {
    bool disableOnSpawn;
    int limit;
    int spawnsWhenOff;  // 0: never switches off within four spawns
  } cases[] = {{true, 3, 3}, {false, 3, 0}, {true, 0, 1}, {true, 1, 1}};
  // A limit of 0 acts like 1, switching off at the first spawn, and without the disable flag the
  // limit of 3 has no effect.
  for (const Case& c : cases) {
    auto* spawner = Make<Spawner>("Spawner");
    spawner->OnCreate();
    spawner->aOnSpawn.push_back(action);
    spawner->bDisableOnSpawn = c.disableOnSpawn;
    spawner->nDisableAfterSpawned = c.limit;
    // Without the visibility check, the answer of CanSpawnHere depends on whether the spawner is
    // still enabled.
    spawner->bCheckVisibility = false;
    int offAfter = 0;
    // Ends at the first spawn that switches the spawner off, so offAfter holds that number, or 0
    // after four spawns.
    for (int spawn = 1; spawn <= 4 && offAfter == 0; ++spawn) {
      EXPECT_TRUE(spawner->CanSpawnHere(0.0f, 100.0f));
      // Reporting a spawn is what advances the count and queues the action; a null pawn is
      // accepted.
      spawner->OnSpawned(nullptr);
      if (!spawner->IsEnabled()) offAfter = spawn;
    }
    EXPECT_EQ(offAfter, c.spawnsWhenOff) << c.disableOnSpawn << " " << c.limit;
    if (offAfter) {
      EXPECT_FALSE(spawner->CanSpawnHere(0.0f, 100.0f));
    }
  }
  EXPECT_GT(action->runs, 0);
}

TEST_F(PawnTest, SpawnersAreNumberedAskTheAIAndSave) {
  const std::wstring text =
      L"!object(s, s)\n!int(s, i)\n!bool(s, i)\n"
      L"object(\"Spawner\", \"S1\") {\n  int(\"nDisableAfterSpawned\", 2)\n  bool(\"bCheckVisibility\", 1)\n}\n"
      L"object(\"Spawner\", \"S2\") {\n}\n"
      L"object(\"Pawn\", \"P1\") {\n  bool(\"bCanBleed\", 1)\n}\n";
  engine::UnloadLevel(level);
  // The class name is that of the test level, so the loaded level can still answer which pawn is
  // the player.
  level = static_cast<TestLevel*>(engine::LoadLevelFromText("PawnTestLevel", text.c_str(), text.size(), "s.lvl"));
  ASSERT_NE(level, nullptr);
  auto* first = dynamic_cast<Spawner*>(level->GetObjectByName("S1"));
  auto* second = dynamic_cast<Spawner*>(level->GetObjectByName("S2"));
  auto* pawn = dynamic_cast<Pawn*>(level->GetObjectByName("P1"));
  ASSERT_TRUE(first && second && pawn);
  EXPECT_TRUE(pawn->bCanBleed && pawn->IsPawn());
  EXPECT_EQ(first->nDisableAfterSpawned, 2);
  EXPECT_NE(first->m_SpawnerID, second->m_SpawnerID);
  EXPECT_FALSE(first->IsActiveOnModule());
  EXPECT_STREQ(first->editorMeshName.c_str(), "waypoint.msh");

  // Static, because the lambda below captures nothing and so cannot reach ordinary locals.
  static IControlObject* seenObserver = nullptr;
  static float seenMaximum = 0.0f;
  static_cast<PawnTestLevel*>(level)->player = pawn;
  // The check is global. It is kept here and put back straight after the one call, before any
  // expectation on its result.
  const SpawnPositionCheck gameCheck = GetSpawnPositionCheck();
  SetSpawnPositionCheck([](IControlObject* observer, const vec3& position, float minimum, float maximum) {
    (void)position, (void)minimum;
    seenObserver = observer;
    seenMaximum = maximum;
    return false;
  });
  // S1 has its visibility check on, so the hook is asked, and its false must come through as the
  // spawner's answer.
  EXPECT_FALSE(first->CanSpawnHere(10.0f, 900.0f));
  SetSpawnPositionCheck(gameCheck);
  // The cast matters because a base pointer may differ in address from the pawn pointer.
  EXPECT_EQ(seenObserver, static_cast<IControlObject*>(pawn));
  EXPECT_FLOAT_EQ(seenMaximum, 900.0f);

  first->Disable();
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Switched on again after the save, so the disabled state below must come from the image, while
  // S2 shows that others stay enabled.
  first->Enable();
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_FALSE(first->IsEnabled());
  EXPECT_TRUE(second->IsEnabled());
}

}  // namespace
}  // namespace rorirur_test
