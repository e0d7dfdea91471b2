/*
 * Drives actors inside a small engine level and checks what they do when they are loaded, hurt,
 * set alight, dressed in cloth, leashed, saved or made to speak. A fixture builds the level, and
 * the tests place actors in it, set their public fields and then call the method under test,
 * either directly or by moving the engine clock and frame loop. Results are read from the actor
 * and also from shared engine services such as the sound layer, the noise log and the level's
 * object list. The speech tests swap in a level that also acts as subtitle display and dialog, so
 * that calls leaving the actor can be counted.
 */
#include "games/RoriRUR/Game/Actors/Actor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/RoriRUR/Game/Actors/ActorCloth.h"
#include "games/RoriRUR/Game/Actors/AnimActor.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "games/RoriRUR/Game/World/FireEmitterCore.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/level/noise_log.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/media/sound_layer.h"
#include "scripting/LevelScript/Action.h"

namespace rorirur_test {

// A level-script action that counts its runs.
class ActorTestAction : public Action {
 public:
  static CRTTIGameScript<ActorTestAction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override { ++runs; }
  int runs = 0;
};
// The class id must stay distinct from that of the other test class registered below, which uses
// 0x2F343.
CRTTIGameScript<ActorTestAction> ActorTestAction::s_RTTI("ActorTestAction", 0x2F342, &NoRTTIFields, &Action::s_RTTI);

namespace {

// The mesh folder is set before a test can ask for a mesh, because MakeActor loads "rider.msh" by
// its bare name.
class ActorTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    MakeLevel();
  }
  // The base teardown runs first, and the cloth cache is emptied after it, so cloth data cached by
  // one test is not carried into the next.
  void TearDown() override {
    SaveTest::TearDown();
    ClearActorClothCache();
  }
  // The engine already ran OnCreate without a mesh; the second one sees it.
  template <typename T>
  T* MakeActor(const char* name, const char* mesh = "rider.msh") {
    auto* actor = Make<T>(name);
    ChangeMesh(mesh, actor);
    actor->OnCreate();
    return actor;
  }
};

TEST_F(ActorTest, ActorClassesAreCreatedByNameFromALevelFile) {
  // The fixture has already made a level. It is unloaded first, and the loaded one takes its place
  // in the same member, where GetObjectByName and the teardown find it.
  engine::UnloadLevel(level);
  // The lines starting with "!" declare the argument types of each keyword, with s for a string, f
  // for a float and i for an integer. They come before the objects that use them: float("fHealth",
  // 40.0) fits the declared (s, f).
  const std::wstring text =
      L"!object(s, s)\n!float(s, f)\n!enum(s, s)\n!bool(s, i)\n"
      L"object(\"Actor\", \"Barrel\") {\n  float(\"fHealth\", 40.0)\n  enum(\"cDamagingType\", \"EDamageType::FIRE\")\n}\n"
      L"object(\"BrimelActor\", \"Guard\") {\n  enum(\"cConflictSide\", \"_COUNTER_PLAYER\")\n  bool(\"bIsAITarget\", 1)\n}\n"
      L"object(\"AnimActor\", \"Speaker\") {\n  float(\"fTargetImportance\", 70.0)\n}\n";
  // The cast is unchecked, so the class named in the first argument has to be a TestLevel.
  level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "a.lvl"));
  ASSERT_NE(level, nullptr);
  auto* barrel = dynamic_cast<Actor*>(level->GetObjectByName("Barrel"));
  auto* guard = dynamic_cast<BrimelActor*>(level->GetObjectByName("Guard"));
  auto* speaker = dynamic_cast<AnimActor*>(level->GetObjectByName("Speaker"));
  ASSERT_TRUE(barrel && guard && speaker);
  EXPECT_FLOAT_EQ(barrel->GetInitialHealth(), 40.0f);
  // The level text gives no burn amount. The total follows the health, so 40 health means 40 to
  // burn.
  EXPECT_FLOAT_EQ(barrel->GetBurnTotal(), 40.0f);
  EXPECT_EQ(barrel->cDamagingType, EDamageType::FIRE);
  EXPECT_TRUE(barrel->IsFlagSet(Actor::kActorControlFlag));
  EXPECT_FALSE(barrel->bActiveTrigger);
  // The side written as a name in the level text comes back as its number, 3 for _COUNTER_PLAYER.
  // The conflict test further down passes the same 3 to IsConflictEnemyOfSide.
  EXPECT_EQ(guard->GetConflictSide(), 3);
  EXPECT_TRUE(guard->IsFlagSet(BrimelActor::kAITargetControlFlag));
  EXPECT_FLOAT_EQ(speaker->fTargetImportance, 70.0f);
  EXPECT_TRUE(speaker->IsBrimelActor() && speaker->IsActor());
  EXPECT_TRUE(AnimActor::s_RTTI.FromClass("Actor"));
  // The ids are written out as literals, so renumbering a class fails here.
  EXPECT_EQ(Actor::s_RTTI.GetClassId(), 0x20002);
  EXPECT_EQ(BrimelActor::s_RTTI.GetClassId(), 0x22133);
  EXPECT_EQ(AnimActor::s_RTTI.GetClassId(), 0x22118);
}

// A trigger can hand its use to a proxy object. The test follows that reference through a save, a
// load and the deletion of the proxy, and checks that the search falls back to the trigger instead
// of returning a dead object.
TEST_F(ActorTest, AUseProxyDeletedAfterALoadSendsTheUseToTheTriggerItself) {
  auto* user = MakeActor<Actor>("User");
  user->SetWorldPosition(vec3(0, 20, 0));
  auto* door = Make<TriggerObject>("Door");
  door->SetBoxExtents(vec3(-10, -10, -10), vec3(10, 10, 10));
  // The box reaches 10 units around z = 100, so a look from z = 0 along +z meets it at z = 90,
  // well inside the reach of 500.
  door->SetWorldPosition(vec3(0, 20, 100));
  auto* lever = Make<TriggerObject>("Lever", false);
  door->SetUseProxy(lever);
  const vec3 eye(0, 20, 0), ahead(0, 0, 1);
  // The ray hits the door, yet the search answers with the lever, because the proxy stands in for
  // the trigger that was found.
  ASSERT_EQ(user->FindUsableTrigger(eye, ahead, 500.0f, false), lever);

  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  // The lever is looked up again by name because the load may have put a new object in its place.
  // The old pointer is not used after this point.
  auto* restored = dynamic_cast<TriggerObject*>(level->GetObjectByName("Lever"));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(door->GetUseProxy(), restored);

  // Deleting the proxy has to clear the door's reference as well. Otherwise the next search would
  // return a pointer to a deleted object.
  engine::ObjectManager().DeleteObject(restored);
  EXPECT_EQ(door->GetUseProxy(), nullptr);
  EXPECT_EQ(user->FindUsableTrigger(eye, ahead, 500.0f, false), door);
  EXPECT_EQ(user->FindUsableTrigger(eye, ahead, 500.0f, true), door);
}

TEST_F(ActorTest, APendingPlaceAndDirectionAreTakenOnceAndKeepTheUpright) {
  auto* guard = MakeActor<BrimelActor>("Guard");
  // The value and its mark are separate fields. ApplyPendingTransform acts on a value whose mark
  // is set and clears the mark afterwards.
  guard->m_PendingPosition = vec3(100.0f, 5.0f, -40.0f);
  guard->m_HasPendingPosition = true;
  guard->m_PendingDirection = vec3(1.0f, 0.0f, 0.0f);
  guard->m_HasPendingDirection = true;
  guard->ApplyPendingTransform();
  EXPECT_FLOAT_EQ(guard->GetWorldPosition().x, 100.0f);
  EXPECT_FLOAT_EQ(guard->GetWorldPosition().z, -40.0f);
  EXPECT_NEAR(guard->GetForwardVector().x, 1.0f, 1e-5f);
  EXPECT_NEAR(guard->GetUpVector().y, 1.0f, 1e-5f);
  EXPECT_FALSE(guard->m_HasPendingPosition || guard->m_HasPendingDirection);

  // The mark was cleared by the first call and is left unset here, so this new direction must be
  // ignored and the guard keeps facing +x.
  guard->m_PendingDirection = vec3(0.0f, 0.0f, 1.0f);
  guard->ApplyPendingTransform();
  EXPECT_NEAR(guard->GetForwardVector().x, 1.0f, 1e-5f) << "taken only while marked";
}

// Each row names the actor's settings, the hit and the health left from a start of 100. The first
// row also shows that the threshold is a gate and not a deduction: a hit of 10 against a threshold
// of 10 costs the full 10 and leaves 90.
TEST_F(ActorTest, DamageRespectsThresholdTypeAndAuthority) {
  struct Case {
    float threshold;
    EDamageType hurtBy;
    int role;
    int type;
    float amount;
    float healthAfter;
  };
  const Case cases[] = {
      {10.0f, EDamageType::ALL, IGSObject::kRoleAuthority, 2, 10.0f, 90.0f},     // equal to the threshold hurts
      {10.0f, EDamageType::ALL, IGSObject::kRoleAuthority, 2, 9.9f, 100.0f},     // below it does not
      {0.0f, EDamageType::BULLET, IGSObject::kRoleAuthority, 11, 30.0f, 100.0f}, // fire on a bullet-only actor
      {0.0f, EDamageType::BULLET, IGSObject::kRoleAuthority, 2, 30.0f, 70.0f},
      {0.0f, EDamageType::ALL, 1, 2, 30.0f, 100.0f},                              // a client changes nothing
  };
  for (const Case& c : cases) {
    // A fresh actor for each row keeps the damage of one row out of the next.
    auto* actor = MakeActor<Actor>("Target");
    actor->fDamageThreshold = c.threshold;
    actor->cDamagingType = c.hurtBy;
    actor->SetRole(c.role);
    actor->TakeFireDamage(c.amount, c.type);
    EXPECT_FLOAT_EQ(actor->fHealth, c.healthAfter) << c.threshold << " " << c.type << " " << c.role;
    actor->Delete();
  }
}

// The kill has to get past a threshold of 500, run the death actions once and leave the threshold
// at the value it found.
TEST_F(ActorTest, TakeDamageToKillKillsThroughAHighThresholdAndRunsTheDeathActions) {
  // The engine hands damage to OnTakeDamage; a subclass turns it into ApplyDamage.
  class Killable : public Actor {
   public:
    void OnTakeDamage(float amount, int, IGSObject*, const vec3&, const vec3&, int) override { ApplyDamage(amount); }
  } actor;
  auto* action = Make<ActorTestAction>("OnDie");
  actor.aOnDie.push_back(action);
  actor.fDamageThreshold = 500.0f;
  actor.TakeDamageToKill();
  EXPECT_TRUE(actor.IsDead());
  EXPECT_FLOAT_EQ(actor.fHealth, 0.0f);
  // Lowering the threshold for the kill without putting it back would leave the actor open to
  // small hits afterwards.
  EXPECT_FLOAT_EQ(actor.fDamageThreshold, 500.0f);
  EXPECT_EQ(action->runs, 1);
}

// The skin name is built from the current one plus a suffix, so "default" leads to
// "default_highlight". Each call returns whether the skin changed, which is why a second apply, a
// second restore and a missing skin all give false.
TEST_F(ActorTest, HighlightAndMarkedSkinsSwapAndRestore) {
  auto* actor = MakeActor<Actor>("Crate");
  ASSERT_TRUE(actor->ApplyHighlightSkin());  // "default_highlight" exists on the mesh
  EXPECT_STREQ(actor->GetSkin(), "default_highlight");
  EXPECT_FALSE(actor->ApplyHighlightSkin());  // already highlighted: no change
  EXPECT_STREQ(actor->GetSkin(), "default_highlight");
  EXPECT_TRUE(actor->RestoreSkin());
  EXPECT_STREQ(actor->GetSkin(), "default");
  EXPECT_FALSE(actor->RestoreSkin());
  EXPECT_FALSE(actor->ApplyMarkedSkin());  // no "default_marked" skin
}

TEST_F(ActorTest, FireBurnsDownToHalfWhenTheActorCannotBurnOut) {
  auto* actor = Make<Actor>("Torch");
  ChangeMesh("rider.msh", actor);
  // The burn amount falls faster than the health, so the actor lives to half of it.
  actor->m_fFireFadeOutCoeff = 0.5f;
  // MakeActor is not used here because it would call OnCreate before these two fields are set.
  actor->m_CanBurnOut = false;
  actor->OnCreate();
  actor->Ignite(1);
  ASSERT_TRUE(actor->IsBurning());
  ASSERT_EQ(actor->GetFireEmitterCount(), 1);
  FireEmitterCore* emitter = actor->GetFireEmitter(0);
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->sFXNamePrefix, qrv::string("ActorFire"));
  EXPECT_EQ(emitter->sSteamFXNamePrefix, qrv::string("ActorSteam"));
  EXPECT_TRUE(emitter->IsBurning());
  EXPECT_EQ(emitter->GetParent(), static_cast<IControlObject*>(actor)) << "the fire rides the actor";
  // UpdateFire is called directly, so no frames run. The 400 steps are more than the fire needs to
  // reach the point where it stops shrinking.
  for (int i = 0; i < 400; ++i) actor->UpdateFire();
  EXPECT_TRUE(actor->IsBurning());
  const float healthAtHalf = actor->fHealth;
  // The amount stops just under half: the step that crosses the half mark is still taken, and
  // later ones take nothing. The lower bound of 0.4 catches a fire that keeps burning down.
  EXPECT_LT(actor->GetBurnRemaining(), 0.5f * actor->GetBurnTotal());
  EXPECT_GT(actor->GetBurnRemaining(), 0.4f * actor->GetBurnTotal());
  EXPECT_GT(healthAtHalf, 0.0f);
  actor->UpdateFire();
  // Once the burn amount has stopped, health must stop falling too, although the actor still
  // counts as burning.
  EXPECT_FLOAT_EQ(actor->fHealth, healthAtHalf);
  EXPECT_FLOAT_EQ(actor->GetBurnShade(), actor->GetBurnRemaining() / actor->GetBurnTotal());
  EXPECT_FLOAT_EQ(emitter->GetIntensity(), actor->GetBurnRemaining() / actor->GetBurnTotal())
      << "the flames die down with the burn amount";
}

TEST_F(ActorTest, EmittersAreCappedAtEightAndRainEatsTheBurnAmount) {
  auto* actor = MakeActor<Actor>("Shed");
  // The ninth request goes over the cap and must be dropped. Counting the level's emitters as well
  // shows that no extra one was created outside the actor's slots.
  for (int i = 0; i < 9; ++i) actor->AddFireEmitter(1, -1);
  EXPECT_EQ(actor->GetFireEmitterCount(), Actor::kMaxFireEmitters);
  EXPECT_EQ(level->GetObjectsOfClass(&FireEmitterCore::s_RTTI).size(), 8u);
  EXPECT_FALSE(actor->GetFireEmitter(0)->IsSmouldering()) << "no rain";
  // One call removes the whole set of eight, not a single emitter.
  actor->DestroyFireEmitter();
  EXPECT_TRUE(level->GetObjectsOfClass(&FireEmitterCore::s_RTTI).empty());

  level->SetRainStrength(0.5f);
  // The burn amount is set before the emitter is added, because adding it in the rain is what
  // takes the share away: at strength 0.5, 100 drops to 20.
  actor->InitBurnAmount(100.0f);
  actor->AddFireEmitter(1, -1);
  EXPECT_FLOAT_EQ(actor->GetBurnRemaining(), 20.0f);
  EXPECT_TRUE(actor->GetFireEmitter(0)->IsSmouldering()) << "a fire in the rain smoulders";
}

// A level's teardown deletes in its own order: an emitter may go before the
// actor it burns on, and the actor's own clean-up must not reach it again.
TEST_F(ActorTest, AnEmitterDeletedBeforeItsActorLeavesAnEmptySlot) {
  auto* actor = MakeActor<Actor>("Shed");
  actor->AddFireEmitter(1, -1);
  actor->AddFireEmitter(1, -1);
  ASSERT_EQ(actor->GetFireEmitterCount(), 2);
  FireEmitterCore* first = actor->GetFireEmitter(0);
  ASSERT_NE(first, nullptr);
  // The emitter is deleted behind the actor's back. Its slot must turn null while the second
  // emitter keeps index 1, so indexes held elsewhere stay valid.
  engine::ObjectManager().DeleteObject(first);
  EXPECT_EQ(actor->GetFireEmitter(0), nullptr) << "the slot forgot the deleted emitter";
  EXPECT_NE(actor->GetFireEmitter(1), nullptr) << "the other emitter stays";
  actor->DestroyFireEmitter();  // under the sanitizer, reading the old slot would fail here
  EXPECT_TRUE(level->GetObjectsOfClass(&FireEmitterCore::s_RTTI).empty());
  EXPECT_EQ(actor->GetFireEmitterCount(), 0);
}

// The first part shows that StopBurning does nothing on an actor that refuses. The second puts out
// a parent and expects its attached child, its sounds and, after a delay, its emitters to follow.
TEST_F(ActorTest, ExtinguishingStopsTheFireUnlessTheActorRefuses) {
  auto* stubborn = MakeActor<Actor>("Stubborn");
  stubborn->bCanBeExtinguished = false;
  // Far from the cart: its fire would light the cart again.
  stubborn->SetWorldPosition(vec3(5000.0f, 0.0f, 0.0f));
  stubborn->Ignite(1);
  stubborn->StopBurning();
  EXPECT_TRUE(stubborn->IsBurning());

  auto* parent = MakeActor<Actor>("Cart");
  auto* child = MakeActor<Actor>("Hay");
  parent->AttachChild(child);
  parent->Ignite(1);
  child->Ignite(1);
  FireEmitterCore* emitter = parent->GetFireEmitter(0);
  ASSERT_NE(emitter, nullptr);
  EXPECT_NE(emitter->GetBurningSoundHandle(), 0) << "an actor's fire is heard";
  engine::FrameLoop().RunFrames(1, nullptr);
  // The call is made on the parent alone, and the child's fire must go out through the attachment.
  parent->Extinguish(true);
  EXPECT_FALSE(parent->IsBurning());
  EXPECT_FALSE(child->IsBurning());
  EXPECT_EQ(emitter->GetBurningSoundHandle(), 0) << "put out, it falls silent";
  EXPECT_FALSE(emitter->IsBurning()) << "and its flames are out";
  int sizzles = 0;
  // The sound layer is searched by file name, because the sizzle belongs to no handle the test
  // holds. Two fires put out together must share one sound.
  for (int handle : engine::Sound().GetPlayingHandles()) {
    const auto* start = engine::Sound().GetStart(handle);
    if (start && start->name == "frizzle_fire_small.wav") ++sizzles;
  }
  EXPECT_EQ(sizzles, 1) << "the parent's fire and the child's, doused in one instant, sizzle once";
  // The emitters go after the removal delay.
  engine::FrameLoop().RunSeconds(parent->emitterRemovalDelay + 0.1, nullptr);
  EXPECT_EQ(parent->GetFireEmitterCount(), 0);
  EXPECT_FALSE(parent->IsBurning()) << "its own fire, lingering, never lit it again";
  EXPECT_EQ(level->GetObjectsOfClass(&FireEmitterCore::s_RTTI).size(), 1u);  // the refusing actor's own
}

// Cloth pieces come and go with two conditions: whether the actor lives and whether a mesh element
// is visible. The test writes its own description file, loads an actor that names it and then
// changes the conditions one by one.
TEST_F(ActorTest, ClothFollowsLifeAndVisibleElements) {
  const std::string folder = ::testing::TempDir();
  const std::string cape = folder + "/cape.cloth";
  const std::string corpse = folder + "/corpse.cloth";
  const std::string description = folder + "/rider.mpcloth";
  // These streams are temporaries that close at the end of their statement, so the files are
  // complete on disk before the level is loaded.
  std::ofstream(cape) << "cloth";
  std::ofstream(corpse) << "cloth";
  // The two numbers say whether the piece is worn while alive and while dead. "1, 0" gives a cape
  // that goes at death, and "0, 1" gives a corpse cloth that arrives then. The last argument lists
  // the elements whose visibility the cape depends on.
  std::ofstream(description) << "MeshPartClothIfVisible(\"" << cape << "\", 1, 0, \"cape, hood\")\n"
                             << "MeshPartCloth(\"" << corpse << "\", 0, 1)\n";
  engine::UnloadLevel(level);
  const std::string text = "!object(s, s)\n!text(s, s)\nobject(\"Actor\", \"Rider\") {\n  text(\"m_sMeshName\", "
                           "\"rider.msh\")\n  text(\"sMeshPartClothScript\", \"" + description + "\")\n}\n";
  const std::wstring wide(text.begin(), text.end());
  level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", wide.c_str(), wide.size(), "c.lvl"));
  ASSERT_NE(level, nullptr);
  auto* actor = dynamic_cast<Actor*>(level->GetObjectByName("Rider"));
  ASSERT_NE(actor->GetClothDescription(), nullptr);
  ASSERT_EQ(actor->GetClothDescription()->entries.size(), 2u);
  EXPECT_EQ(actor->GetClothDescription()->entries[1].mode, kClothWhileDead);

  // Visibility is looked at when the clothes are set up, so each change here is followed by a new
  // setup call.
  actor->HideMeshElement("cape", true);
  actor->SetupMeshPartClothes(false, true);
  EXPECT_EQ(actor->GetMeshPartClothCount(), 0);  // its only element is hidden
  actor->HideMeshElement("cape", false);
  actor->SetupMeshPartClothes(false, true);
  // FindMeshPartCloth returns an index, and a negative value means that the piece is not present.
  // Index 0 is a valid find.
  EXPECT_GE(actor->FindMeshPartCloth(cape.c_str()), 0);
  EXPECT_EQ(actor->CountActiveClothes(), 1);
  // No setup call follows, so Die itself has to exchange the pieces.
  actor->Die();  // the living cloth goes, the dead one comes
  EXPECT_LT(actor->FindMeshPartCloth(cape.c_str()), 0);
  EXPECT_GE(actor->FindMeshPartCloth(corpse.c_str()), 0);

  auto* plain = Make<Actor>("Plain");
  plain->SetMeshName("nodot");
  plain->OnCreate();  // "auto" on a mesh name without an extension
  EXPECT_EQ(plain->GetClothDescription(), nullptr);
}

// Ally and enemy are tested apart because a pair can be neither. Two _COUNTER_ALL actors are such
// a pair, and so are a neutral and a _COUNTER_PLAYER.
TEST_F(ActorTest, ConflictSidesDecideAlliesAndEnemies) {
  auto side = [this](EConflictSide value, const char* name) {
    auto* actor = Make<BrimelActor>(name);
    actor->cConflictSide = value;
    return actor;
  };
  BrimelActor* pro = side(EConflictSide::_PRO_PLAYER, "Pro");
  BrimelActor* pro2 = side(EConflictSide::_PRO_PLAYER, "Pro2");
  BrimelActor* counter = side(EConflictSide::_COUNTER_PLAYER, "Counter");
  BrimelActor* all = side(EConflictSide::_COUNTER_ALL, "All");
  BrimelActor* all2 = side(EConflictSide::_COUNTER_ALL, "All2");
  BrimelActor* neutral = side(EConflictSide::_NEUTRAL, "Neutral");
  BrimelActor* touchable = side(EConflictSide::_NEUTRAL_TOUCHABLE, "Touchable");
  EXPECT_TRUE(AreConflictAllies(pro, pro2));
  EXPECT_TRUE(AreConflictEnemies(pro, counter));
  EXPECT_FALSE(AreConflictAllies(all, all2));
  EXPECT_FALSE(AreConflictEnemies(all, all2));
  // _COUNTER_ALL is hostile to the other sides, neutral ones included, though two neutrals or a
  // neutral and a counter-player leave each other alone.
  for (BrimelActor* other : {pro, counter, neutral, touchable}) {
    EXPECT_TRUE(AreConflictEnemies(all, other)) << other->GetName();
  }
  EXPECT_FALSE(AreConflictEnemies(neutral, counter));
  // Even an actor compared with itself is no ally when it is neutral, so the check goes by side
  // and not by identity.
  EXPECT_FALSE(AreConflictAllies(neutral, neutral));
  EXPECT_TRUE(IsConflictEnemyOfSide(3, pro));
  EXPECT_EQ(pro->CompareStanding(5000), 0);  // the default standing sits in the middle
  // With the standing at 2000, the limit 5000 lies above it and gives 1, while -5000 lies below it
  // and gives -1.
  pro->m_Standing = 2000;
  EXPECT_EQ(pro->CompareStanding(5000), 1);
  EXPECT_EQ(pro->CompareStanding(-5000), -1);
}

// Of four noises three are logged. The type 2 noise at 10.5 comes half a second after the one at
// 10.0 and is dropped; the type 1 noise at the same moment passes, and so does type 2 at 11.6.
TEST_F(ActorTest, TypeTwoNoisesAreThrottledAndDeathTimeIsTheFirst) {
  auto* actor = MakeActor<BrimelActor>("Dog");
  engine::Tools().SetTime(10.0);
  actor->MakeNoise(1.0f, 2, nullptr);
  engine::Tools().SetTime(10.5);
  actor->MakeNoise(1.0f, 2, nullptr);
  actor->MakeNoise(1.0f, 1, nullptr);
  engine::Tools().SetTime(11.6);
  actor->MakeNoise(1.0f, 2, nullptr);
  ASSERT_EQ(engine::NoiseLog().GetNoises().size(), 3u);
  // Finding type 1 in the second place proves that the dropped noise was the repeated type 2 and
  // not another one.
  EXPECT_EQ(engine::NoiseLog().GetNoises()[1].type, 1);
  EXPECT_DOUBLE_EQ(engine::NoiseLog().GetNoises()[2].time, 11.6);

  actor->Die();
  // Dying again at 20.0 must not move the death time, which stays at the 11.6 of the first call.
  engine::Tools().SetTime(20.0);
  actor->Die();
  EXPECT_FLOAT_EQ(actor->m_fDeathTime, 11.6f);
}

TEST_F(ActorTest, LeashLimitsPositionAndTurnAfterItsStart) {
  auto* actor = MakeActor<BrimelActor>("Leashed");
  actor->m_LeashAnchor = vec3(0, 0, 0);
  actor->SetLeashRadius(1000.0f);
  engine::Tools().SetTime(2.0);
  actor->SetLeashStartTime(1.0f);  // one second of leash: 300 units
  // A place 600 units out is inside the radius of 1000 but beyond the 300 allowed so far, so it is
  // pulled back to 300.
  vec3 inside(600.0f, 0.0f, 0.0f);
  actor->LimitPosition(inside);
  EXPECT_NEAR(inside.x, 300.0f, 1e-3);
  // Beyond the radius the leash no longer applies, and the position passes through unchanged.
  vec3 outside(2000.0f, 0.0f, 0.0f);
  actor->LimitPosition(outside);
  EXPECT_FLOAT_EQ(outside.x, 2000.0f);

  actor->m_LeashTurnOn = true;
  actor->m_LeashTurnRate = 45.0f;  // 45 degrees after one second
  vec3 turned;
  // The wish is a half turn from +x to -x, but 45 degrees are allowed, which gives x = z = 0.7071
  // in size. The sign of z is left open, since a half turn may go either way round. The height of
  // 0.5 is copied from the wish, so the limit works in the ground plane alone.
  actor->LimitTurn(vec3(1, 0, 0), vec3(-1, 0.5f, 0), turned);
  EXPECT_NEAR(turned.x, std::cos(0.785398f), 1e-4);
  EXPECT_NEAR(std::fabs(turned.z), std::sin(0.785398f), 1e-4);
  EXPECT_FLOAT_EQ(turned.y, 0.5f);
}

TEST_F(ActorTest, BodyBoneCollisionsTakeOnlyLowerCaseMainBones) {
  auto* actor = MakeActor<BrimelActor>("Body");
  EnableBodyBoneCollisions(actor, true);
  const int spine = actor->GetElementID("bip01 spine");
  // Comparing each element with the spine's index checks both halves at once: the spine is
  // switched on and everything else is off.
  for (int i = 0; i < actor->GetElementsNumber(); ++i) {
    EXPECT_EQ(actor->IsCollisionsElementEnabled(i), i == spine) << actor->GetElementName(i);
  }
}

// ---- speech ----

class SpeechLevel : public TestLevel, public ISpeechLevelModule, public ISpeechDialog {
 public:
  static CRTTIGameScript<SpeechLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void ShowSubtitle(const char* text, bool centred) override {
    (void)centred;
    shown.push_back(text);
  }
  void HideSubtitle() override { ++hides; }
  bool SuppressesSpeech() const override { return false; }
  ISpeechDialog* GetCurrentDialog() override { return this; }
  bool HasSpeaker(const AnimActor* actor) const override { return actor == speaker; }
  void Stop() override { ++dialogStops; }
  std::vector<std::string> shown;
  int hides = 0;
  const AnimActor* speaker = nullptr;
  int dialogStops = 0;
};
CRTTIGameScript<SpeechLevel> SpeechLevel::s_RTTI("ActorTestSpeechLevel", 0x2F343, &NoRTTIFields,
                                                 &TestLevel::s_RTTI);

class AnimActorTest : public ActorTest {
 protected:
  void SetUp() override {
    // This calls the base fixture directly and skips ActorTest::SetUp, which would make the
    // ordinary level. The speech level has to take its place before an actor is created.
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    level = dynamic_cast<SpeechLevel*>(engine::ObjectManager().CreateObject(&SpeechLevel::s_RTTI, "Level"));
    speech = static_cast<SpeechLevel*>(level);
    // Sounds are given a length of 5 seconds, and the durations and stop times in the tests below
    // are counted from it.
    engine::Sound().SetSoundLength(5.0);
  }
  SpeechLevel* speech = nullptr;
};

TEST_F(AnimActorTest, LinesRunForTheirDurationAndStopTheirSubtitle) {
  auto* actor = MakeActor<AnimActor>("Speaker");
  // An empty text with no duration of its own must not start a line or a sound.
  actor->PlayText("", 0.0f, 0.0f, -1.0f);
  EXPECT_FLOAT_EQ(actor->m_fSpeechDuration, 0.0f);
  EXPECT_EQ(engine::Sound().CountPlaying(), 0);

  // With the sound switched off there is no handle, yet the line still lasts as long as its file,
  // so the subtitle has a time to disappear.
  actor->m_bPlaySpeechSound = false;
  actor->ShowSubtitle("Hello", false);
  actor->PlaySpeechAuto("hello.wav");
  EXPECT_EQ(actor->m_SpeechHandle, 0);
  EXPECT_FLOAT_EQ(actor->m_fSpeechDuration, 5.0f);  // by name
  EXPECT_EQ(speech->shown, (std::vector<std::string>{"Hello"}));
  // The clock goes just past the 5 s line, and its stop timer must take the subtitle down once.
  engine::FrameLoop().RunSeconds(5.1, nullptr);
  EXPECT_FALSE(actor->IsSubtitleShown());
  EXPECT_EQ(speech->hides, 1);

  actor->m_bSubtitlesEnabled = false;
  // With subtitles disabled the level gets no new text, so its list stays at one entry. StopText
  // must still clear the stored text, even though nothing was on screen.
  actor->m_SubtitleText = qrv::string("left over");
  actor->ShowSubtitleFor("Quiet", 2.0f, false);
  actor->StopText();
  EXPECT_EQ(speech->shown.size(), 1u);
  EXPECT_TRUE(actor->m_SubtitleText.empty());
}

TEST_F(AnimActorTest, DeadSpeakersAreSilentAndStopTheirDialog) {
  auto* actor = MakeActor<AnimActor>("Speaker");
  speech->speaker = actor;
  actor->Die();
  EXPECT_EQ(speech->dialogStops, 1);
  // The flag is set by hand to show that PlaySpeech turns a dead speaker away before it touches
  // any speech state.
  actor->m_bResumeSpeech = true;
  actor->PlaySpeech("line.wav", 3.0f);
  EXPECT_EQ(actor->m_SpeechHandle, 0);
  EXPECT_TRUE(actor->m_bResumeSpeech);
}

TEST_F(AnimActorTest, ASaveNestsTheChunksAndResumesTheLine) {
  auto* actor = MakeActor<AnimActor>("Speaker");
  actor->fHealth = 42.0f;
  actor->cConflictSide = EConflictSide::_COUNTER_ALL;
  actor->PlaySpeech("line.wav", -1.0f);  // 5 s
  ASSERT_GT(actor->m_SpeechHandle, 0);
  // Three of the line's five seconds pass before the save, which leaves 2 s for the resumed line.
  engine::FrameLoop().RunSeconds(3.0, nullptr);

  // The chunk nesting, base class innermost, as written by Save.
  std::vector<uint8_t> buffer(4096);
  {
    FileChunk root(engine::Tools().SGCreateRootChunk(buffer.data(), static_cast<int>(buffer.size())));
    actor->Save(&root);
    // The buffer is cut to the size written, because the reader below takes that size as the
    // length of its root chunk. Shrinking a vector does not move its data, so the open root still
    // points into it.
    buffer.resize(static_cast<size_t>(root.GetChunk()->GetSize()));
  }
  {
    FileChunk root(engine::Tools().SGOpenRootChunk(static_cast<int>(buffer.size()), buffer.data()));
    FileChunk anim(SgOpenChunk(&root));
    FileChunk brimel(SgOpenChunk(&anim));
    FileChunk actorChunk(SgOpenChunk(&brimel));
    EXPECT_EQ(anim.GetID(), AnimActor::kSaveChunkId);
    EXPECT_EQ(brimel.GetID(), BrimelActor::kSaveChunkId);
    ASSERT_EQ(actorChunk.GetID(), Actor::kSaveChunkId);
    // Reading this value moves past it, and the trigger's chunk comes right after. The read
    // therefore has to happen before that chunk is opened.
    EXPECT_FALSE(actorChunk.GetChunk()->ReadBool());  // not dead: no mesh elements follow
    FileChunk trigger(SgOpenChunk(&actorChunk));
    EXPECT_EQ(trigger.GetID(), TriggerObject::kSaveChunkId);
  }

  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  // Health, side and speech are all changed after the save, so the checks below can pass only
  // through what the load restores.
  actor->fHealth = 1.0f;
  actor->cConflictSide = EConflictSide::_NEUTRAL;
  actor->StopSpeech();
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_FLOAT_EQ(actor->fHealth, 42.0f);
  EXPECT_EQ(actor->cConflictSide, EConflictSide::_COUNTER_ALL);
  ASSERT_GT(actor->m_SpeechHandle, 0);  // the line plays again
  EXPECT_EQ(engine::Sound().GetStart(actor->m_SpeechHandle)->name, "line.wav");
  // The stop timer covers only the 2 s that were left of the line.
  actor->ShowSubtitle("Line", false);
  engine::FrameLoop().RunSeconds(1.9, nullptr);
  EXPECT_TRUE(actor->IsSubtitleShown());
  // In total 2.1 s have run since the load, just over the 2 s that remained. A timer restarted at
  // the full 5 s would still be showing the subtitle.
  engine::FrameLoop().RunSeconds(0.2, nullptr);
  EXPECT_FALSE(actor->IsSubtitleShown());
}

}  // namespace
}  // namespace rorirur_test
