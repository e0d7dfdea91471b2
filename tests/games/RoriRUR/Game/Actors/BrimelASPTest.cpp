/*
 * Feeds a physics prop with hand-made contacts, hits and copies, then reads back the noise, push
 * state, collision bits and action runs they leave. A contact enters through OnODECollision, but
 * its effect is settled later: noise in OnODEPostUpdate, pushes in OnODEPreStep, action chains in
 * the next frame of the frame loop. The order of these calls therefore decides what each check
 * sees. The noise log is shared state and is reset wherever an exact count matters.
 */
#include "games/RoriRUR/Game/Actors/BrimelASP.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/level/noise_log.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "scripting/LevelScript/Action.h"

namespace rorirur_test {

// A player pawn as far as a prop sees it.
class AspTestPlayer : public Actor, public ICreature {
 public:
  static CRTTIGameScript<AspTestPlayer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsPlayer() const override { return true; }
  float GetCreatureValue() const override { return creature; }
  IControlObject* GetCarriedObject() const override { return carried; }
  // The default of 3 lets a push move the 10-mass prop; the push test lowers it to 1 to get a
  // block instead.
  float creature = 3.0f;
  IControlObject* carried = nullptr;
};
// The class chain given here runs through Actor; the ICreature base has no place in it.
CRTTIGameScript<AspTestPlayer> AspTestPlayer::s_RTTI("AspTestPlayer", 0x2F5D1, &NoRTTIFields, &Actor::s_RTTI);

class AspTestAI : public BrimelActor {
 public:
  static CRTTIGameScript<AspTestAI> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsNewAI() const override { return true; }
  // Keeps just the latest notice, so a test must read it before the next hit.
  void OnObjectDamaged(GameObject* victim, int damageType, float amount) override {
    lastVictim = victim, lastType = damageType, lastAmount = amount;
  }
  GameObject* lastVictim = nullptr;
  int lastType = -1;
  float lastAmount = 0.0f;
};
CRTTIGameScript<AspTestAI> AspTestAI::s_RTTI("AspTestAI", 0x2F5D2, &NoRTTIFields, &BrimelActor::s_RTTI);

class AspTestAction : public Action {
 public:
  static CRTTIGameScript<AspTestAction> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Counts instead of acting, so a test can tell one run of a queued chain from several.
  void InvokeAction() override { ++runs; }
  int runs = 0;
};
CRTTIGameScript<AspTestAction> AspTestAction::s_RTTI("AspTestAction", 0x2F5D3, &NoRTTIFields, &Action::s_RTTI);

namespace {

class BrimelASPTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    MakeLevel();
    // The global points at a member of the fixture, so it is valid only as long as the fixture
    // lives.
    g_pGame = &game;
  }
  void TearDown() override {
    // Cleared before the base tear-down; the member dies with the fixture and the global would
    // otherwise dangle into the next test.
    g_pGame = nullptr;
    SaveTest::TearDown();
  }
  // The mass goes in before CreatePhysics, so it is already in place when the body is made.
  BrimelASP* MakeProp(float mass) {
    auto* prop = Make<BrimelASP>("Prop");
    prop->m_fMass = mass;
    prop->CreatePhysics(true);
    return prop;
  }
  // Counts everything in the log, from whichever prop, so callers that expect exact numbers reset
  // the log first.
  static size_t Noises() { return engine::NoiseLog().GetNoises().size(); }

  IGame game;
};

TEST_F(BrimelASPTest, ClassesAreCreatedByNameFromALevelFileWithTheirFields) {
  // The level from SetUp is unloaded first, and the loaded one takes over its pointer so that the
  // fixture carries on with it.
  engine::UnloadLevel(level);
  // The lines with an exclamation mark declare the calls used below and their argument kinds. A
  // bool takes a string and an integer, which is why the flags are written as 0 and 1.
  const std::wstring text =
      L"!object(s, s)\n!float(s, f)\n!enum(s, s)\n!int(s, i)\n!bool(s, i)\n"
      L"object(\"BrimelASP\", \"Crate\") {\n  enum(\"eCategory\", \"EASPCategory::FAMILY\")\n"
      L"  float(\"fOnCollisionInterval\", 0.5)\n  bool(\"bCanMakeNoise\", 0)\n}\n"
      L"object(\"InvObjectInst\", \"Key\") {\n  bool(\"m_ForSale\", 1)\n}\n"
      L"object(\"Ammo\", \"Box\") {\n  int(\"m_Capacity\", 50)\n  int(\"m_Count\", 80)\n}\n";
  // The length is given in wide characters, not in bytes.
  level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "i.lvl"));
  ASSERT_NE(level, nullptr);
  auto* crate = dynamic_cast<BrimelASP*>(level->GetObjectByName("Crate"));
  auto* key = dynamic_cast<InvObjectInst*>(level->GetObjectByName("Key"));
  auto* box = dynamic_cast<Ammo*>(level->GetObjectByName("Box"));
  // Each cast gives null for a missing object or one of another class, so this stops the test
  // before the pointers are used.
  ASSERT_TRUE(crate && key && box);
  EXPECT_EQ(crate->eCategory, EASPCategory::FAMILY);
  EXPECT_FLOAT_EQ(crate->fOnCollisionInterval, 0.5f);
  EXPECT_FALSE(crate->bCanMakeNoise);
  EXPECT_TRUE(crate->IsCarryable());
  EXPECT_TRUE(key->m_ForSale);
  EXPECT_EQ(key->GetUseType(nullptr), 44);
  EXPECT_EQ(box->GetAmount(), 50);  // clamped to the capacity at creation
  EXPECT_EQ(ActorSinglePhysics::s_RTTI.GetClassId(), 0x20045);
  EXPECT_EQ(BrimelASP::s_RTTI.GetClassId(), 0x221BA);
  EXPECT_EQ(InvObject::s_RTTI.GetClassId(), 0x22131);
  EXPECT_EQ(InvObjectInst::s_RTTI.GetClassId(), 0x221B9);
  EXPECT_EQ(Ammo::s_RTTI.GetClassId(), 0x223B7);
  EXPECT_TRUE(Ammo::s_RTTI.FromClass("BrimelASP"));
  // The abstract item has no factory.
  EXPECT_EQ(level->CreateObject(&InvObject::s_RTTI, true, "Nothing"), nullptr);
}

// A loud impact makes noise of 1.5 times its speed, but not again half a second later. The second
// impact then falls back to speed x mass x 0.1, which counts only above a floor: mass 30 gives
// 1200 and passes, mass 4 gives 160 and leaves nothing pending.
TEST_F(BrimelASPTest, LoudImpactsAreThrottledAndMassNoiseNeedsWeight) {
  struct Case {
    float mass;
    float secondSpeed;
    size_t noisesAfterSecond;
    float expected;
  };
  // 400 x 30 x 0.1 = 1200 is over the floor; 400 x 10 x 0.1 = 400 is not.
  for (const Case& c : {Case{30.0f, 400.0f, 2u, 1200.0f}, Case{4.0f, 400.0f, 1u, 0.0f}}) {
    // The log outlives the props, and each case counts from an empty one.
    engine::NoiseLog().Reset();
    BrimelASP* prop = MakeProp(c.mass);
    // The third argument is the impact speed, the fourth the other object, null here, and the
    // seventh the material.
    prop->OnODECollision(vec3(), vec3(0, 1, 0), 400.0f, nullptr, 0, 0, 6, 0);
    EXPECT_FLOAT_EQ(prop->GetPendingNoise(), 600.0f);
    prop->OnODEPostUpdate();
    ASSERT_EQ(Noises(), 1u);
    EXPECT_FLOAT_EQ(engine::NoiseLog().GetNoises()[0].loudness, 600.0f);
    EXPECT_EQ(engine::NoiseLog().GetNoises()[0].type, 12);
    // Half a second is still inside the pause between loud impacts, so the same speed of 400 does
    // not give 600 again.
    engine::FrameLoop().RunSeconds(0.5, nullptr);
    prop->OnODECollision(vec3(), vec3(0, 1, 0), c.secondSpeed, nullptr, 0, 0, 6, 0);
    EXPECT_FLOAT_EQ(prop->GetPendingNoise(), c.expected) << c.mass;
    prop->OnODEPostUpdate();
    EXPECT_EQ(Noises(), c.noisesAfterSecond) << c.mass;
    // The next case needs a fresh prop, as this one still remembers when it was last loud.
    prop->Delete();
  }
}

TEST_F(BrimelASPTest, ExactlyThreeHundredIsNotLoudAndSilentPropsStillClearTheirNoise) {
  BrimelASP* prop = MakeProp(1.0f);
  prop->OnODECollision(vec3(), vec3(), 300.0f, nullptr, 0, 0, 6, 0);
  EXPECT_FLOAT_EQ(prop->GetPendingNoise(), 0.0f);
  // The limit is exclusive: 300 gave nothing, while 300.5 x 1.5 gives 450.75.
  prop->OnODECollision(vec3(), vec3(), 300.5f, nullptr, 0, 0, 6, 0);
  EXPECT_FLOAT_EQ(prop->GetPendingNoise(), 450.75f);
  // Switched off while a noise is already pending. The update must drop that noise without logging
  // it, or it would come out late once the prop may sound again.
  prop->bCanMakeNoise = false;
  engine::NoiseLog().Reset();
  prop->OnODEPostUpdate();
  EXPECT_EQ(Noises(), 0u);
  EXPECT_FLOAT_EQ(prop->GetPendingNoise(), 0.0f);
}

TEST_F(BrimelASPTest, CollisionChainsRunOncePerIntervalAndOnlyForListedObjects) {
  BrimelASP* prop = MakeProp(10.0f);
  auto* action = Make<AspTestAction>("Act");
  auto* listed = Make<BrimelASP>("Listed");
  auto* stranger = Make<BrimelASP>("Stranger");
  // The same action is listed three times and five contacts follow, yet one run is expected, so
  // neither duplicates nor repeated contacts multiply it.
  for (int i = 0; i < 3; ++i) prop->aOnCollision.push_back(action);
  engine::FrameLoop().RunFrame(&game);  // the physics time leaves 0
  for (int i = 0; i < 5; ++i) prop->OnODECollision(vec3(), vec3(), 150.0f, nullptr, 0, 0, 6, 0);
  engine::FrameLoop().RunFrame(&game);
  EXPECT_EQ(action->runs, 1);
  prop->OnODECollision(vec3(), vec3(), 150.0f, nullptr, 0, 0, 6, 0);  // within 0.2 s
  // Waiting past the interval shows that the early contact was dropped and not merely put off: the
  // count stays at 1.
  engine::FrameLoop().RunSeconds(0.25, &game);
  EXPECT_EQ(action->runs, 1);
  prop->OnODECollision(vec3(), vec3(), 150.0f, nullptr, 0, 0, 6, 0);
  engine::FrameLoop().RunFrame(&game);
  EXPECT_EQ(action->runs, 2);

  // With an empty list any contact counted, even one without an object. From the first entry on,
  // the list acts as a filter.
  prop->aOnCollisionActionObjects.push_back(listed);
  // The interval has to be over first, or the refusal below could come from the throttle instead
  // of the list.
  engine::FrameLoop().RunSeconds(0.25, &game);
  prop->OnODECollision(vec3(), vec3(), 5000.0f, stranger, 0, 0, 6, 0);
  engine::FrameLoop().RunFrame(&game);
  EXPECT_EQ(action->runs, 2);
  prop->OnODECollision(vec3(), vec3(), 150.0f, listed, 0, 0, 6, 0);
  engine::FrameLoop().RunFrame(&game);
  EXPECT_EQ(action->runs, 3);
}

TEST_F(BrimelASPTest, ThePlayerPushesLightObjectsIntoSlideOrBlockForOneStep) {
  BrimelASP* prop = MakeProp(10.0f);
  auto* player = Make<AspTestPlayer>("Player");
  IOdePhysicsBind* bind = prop->OdePhysicsBind();
  // Four different values, so that each can be recognised when it is put back.
  bind->SetBodyParam(2, 0, 0.3f);
  bind->SetBodyParam(0, 0, 0.4f);
  bind->SetFirstCoefficient(0.8f);
  bind->SetSecondCoefficient(0.9f);

  prop->OnODECollision(vec3(), vec3(1, 0, 0), 10.0f, player, 0, 0, 11, 0);
  EXPECT_TRUE(prop->IsPushSliding());
  // The step applies the push and clears its flag, so a push has to be renewed by a new contact to
  // last longer than one step.
  prop->OnODEPreStep(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(bind->GetBodyParam(2, 0), 1.6f);
  EXPECT_FLOAT_EQ(bind->GetFirstCoefficient(), 0.2f);
  EXPECT_FALSE(prop->IsPushSliding());

  player->creature = 1.0f;
  // No step without a push lies between the two pushes, so the values restored below must be those
  // from before the first one.
  prop->OnODECollision(vec3(), vec3(1, 0, 0), 10.0f, player, 0, 0, 11, 0);
  EXPECT_TRUE(prop->IsPushBlocked());
  prop->OnODEPreStep(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(bind->GetBodyParam(0, 0), 1e10f);
  EXPECT_FLOAT_EQ(bind->GetSecondCoefficient(), 0.0f);
  // The original values come back (each saved once) when nobody pushes.
  prop->OnODEPreStep(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(bind->GetBodyParam(2, 0), 0.3f);
  EXPECT_FLOAT_EQ(bind->GetBodyParam(0, 0), 0.4f);
  EXPECT_FLOAT_EQ(bind->GetFirstCoefficient(), 0.8f);
  EXPECT_FLOAT_EQ(bind->GetSecondCoefficient(), 0.9f);
  // Once restored, the entry is marked unsaved again, which lets the next push store fresh values.
  EXPECT_FLOAT_EQ(prop->GetSavedPhysicsValue(3), BrimelASP::kUnsaved);

  // A contact from above only names the ground; heavy objects are not pushed.
  prop->OnODECollision(vec3(), vec3(0, -1, 0), 10.0f, player, 0, 0, 16, 0);
  EXPECT_FALSE(prop->IsPushBlocked() || prop->IsPushSliding());
  EXPECT_EQ(prop->GetGroundMaterial(), 16);
  // The player still has the value 1 that blocked the light prop, so the mass of 250 alone makes
  // the difference here.
  BrimelASP* heavy = MakeProp(250.0f);
  heavy->OnODECollision(vec3(), vec3(1, 0, 0), 10.0f, player, 0, 0, 11, 0);
  EXPECT_FALSE(heavy->IsPushBlocked() || heavy->IsPushSliding());
}

TEST_F(BrimelASPTest, PushSoundNamesFollowMaterialAndMass) {
  BrimelASP* prop = MakeProp(10.0f);
  struct Case {
    int material;
    float mass;
    const char* name;
  };
  // A mass of exactly 5 is still light for the sound name, and 5.01 is heavy. Material 1 comes
  // right after a metal case and must give an empty name, so the earlier material is not kept.
  for (const Case& c : {Case{11, 5.0f, "light_wood_attrition_00.wav"}, Case{11, 5.01f, "heavy_wood_attrition_00.wav"},
                        Case{16, 100.0f, "heavy_metal_attrition_00.wav"}, Case{1, 10.0f, ""}, Case{18, 10.0f, ""},
                        Case{-1, 10.0f, ""}}) {
    // The contact comes first because the name is chosen from the material it leaves in the prop.
    prop->OnODECollision(vec3(), vec3(0, 1, 0), 1.0f, nullptr, 0, 0, c.material, 0);
    EXPECT_EQ(std::string(prop->GetImpactSoundName(c.mass).c_str()), c.name) << c.material << " " << c.mass;
  }
  EXPECT_EQ(prop->GetImpactNoiseLevel(4.99f), 10);
  // Here 5 already belongs to the upper step, unlike in the sound names, so the two limits must
  // not be merged.
  EXPECT_EQ(prop->GetImpactNoiseLevel(5.0f), 20);
  EXPECT_EQ(prop->GetImpactNoiseLevel(30.0f), 30);
  qrv::vector<qrv::string> resources, own;
  prop->GetResourcesUsed(resources);
  // The qualified call skips the override and gives the base list alone, so the difference in size
  // is what the prop adds itself.
  prop->ActorSinglePhysics::GetResourcesUsed(own);
  // 15 non-empty table entries, each with both prefixes, past what every
  // single-body actor needs.
  EXPECT_EQ(resources.size(), own.size() + 30u);
}

TEST_F(BrimelASPTest, SmallBrokenObjectsGiveTinyOrTransparentPieces) {
  struct Case {
    float smallest;
    EASPTransparentAfterBreak mode;
    bool pieceHasChunks;
    EASPCategory expected;
  };
  // In AUTO the shortest edge decides: 24 is small, 25 is not, and a piece with chunks turns
  // transparent instead of tiny. YES ignores the size, the shortest edge being 60 there, and NO
  // keeps even an edge of 1 NORMAL.
  for (const Case& c : {Case{24.0f, EASPTransparentAfterBreak::AUTO, false, EASPCategory::TINY},
                        Case{24.0f, EASPTransparentAfterBreak::AUTO, true, EASPCategory::TRANSPARENT_},
                        Case{25.0f, EASPTransparentAfterBreak::AUTO, false, EASPCategory::NORMAL},
                        Case{100.0f, EASPTransparentAfterBreak::YES, false, EASPCategory::TINY},
                        Case{1.0f, EASPTransparentAfterBreak::NO, false, EASPCategory::NORMAL}}) {
    auto* source = Make<BrimelASP>("Source");
    source->SetBoxExtents(vec3(0, 0, 0), vec3(100.0f, c.smallest, 60.0f));
    source->eTransparentAfterBreak = c.mode;
    auto* piece = Make<BrimelASP>("Piece");
    if (c.pieceHasChunks) piece->chunkInfo.emplace_back("a");
    piece->CopyFrom(source);
    EXPECT_EQ(piece->eCategory, c.expected) << c.smallest;
    EXPECT_EQ(piece->keepChunk, c.expected == EASPCategory::TRANSPARENT_);
    // Both go before the next case creates objects under the same names.
    source->Delete();
    piece->Delete();
  }
}

TEST_F(BrimelASPTest, DamageQueuesTheChainOfTheAttackersKindAndTellsTheAttacker) {
  BrimelASP* prop = MakeProp(10.0f);
  auto* action = Make<AspTestAction>("Act");
  auto* ai = Make<AspTestAI>("AI");
  auto* player = Make<AspTestPlayer>("Player");
  prop->aOnDamageFromPlayer.push_back(action);
  prop->TakeDamage(5.0f, 2, ai, vec3(), vec3(), 0);
  // The attacker hears of the hit inside TakeDamage, before any frame runs, while the actions wait
  // for the frame.
  EXPECT_EQ(ai->lastVictim, prop);
  EXPECT_FLOAT_EQ(ai->lastAmount, 5.0f);
  // The frame gives a wrongly queued chain the chance to show itself.
  engine::FrameLoop().RunFrame(&game);
  EXPECT_EQ(action->runs, 0);  // no AI chain to run
  prop->TakeDamage(5.0f, 2, player, vec3(), vec3(), 0);
  EXPECT_EQ(action->runs, 0);  // never inside the damage handler
  engine::FrameLoop().RunFrame(&game);
  EXPECT_EQ(action->runs, 1);
}

TEST_F(BrimelASPTest, CategoriesSetTheCollisionBits) {
  BrimelASP* prop = MakeProp(10.0f);
  prop->SetCategoryTiny();
  EXPECT_EQ(prop->OdePhysicsBind()->GetCollisionCategory(), 1u);
  EXPECT_EQ(prop->OdePhysicsBind()->GetCollisionMask(), 1u << 31);
  prop->collideMask = 0xffu;
  prop->SetCategoryTransparent();
  EXPECT_EQ(prop->OdePhysicsBind()->GetCollisionCategory(), 2u);
  // The mask comes from collideMask less the prop's own category: 0xff without bit value 2 is
  // 0xfd.
  EXPECT_EQ(prop->OdePhysicsBind()->GetCollisionMask(), 0xfdu);
  prop->SetCategoryFamily();
  // collideMask is still 0xff but plays no part for this category, which has a fixed mask.
  EXPECT_EQ(prop->OdePhysicsBind()->GetCollisionMask(), (1u << 31) | 4u);
  EXPECT_EQ(prop->eCategory, EASPCategory::FAMILY);
}

}  // namespace
}  // namespace rorirur_test
