// Fires placed in a copy of the Oval: a level trigger asking whether a bale
// stands near a fire, the heat a burning fire deals to the crates around it
// by their distance, and the placed fire that spares AI characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/World/FireEmitter.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/save/save_manager.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace track_test {

// The race has no AI characters of its own; this crate answers as one.
class FireTestAI : public BrimelASP {
 public:
  static CRTTIGameScript<FireTestAI> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsNewAI() const override { return true; }
};
CRTTIGameScript<FireTestAI> FireTestAI::s_RTTI("FireTestAI", 0x2F6E1, &NoRTTIFields, &BrimelASP::s_RTTI);

namespace {

// High above the track, out of every racer's way. The fire's radius is
// 300: "Close" stands inside its full heat, "Edge" where it falls off,
// "Away" beyond it.
constexpr const char* kFireScript = R"(
object("ModelObject", "Bale") {
  text("m_sMeshName", "box40.msh")
  position([-10000, 5000, -10000])
}
object("FireEmitterCore", "Fire") {
  position([-10100, 5000, -10000])
  float("m_fFireRadius", 300)
  bool("m_bAutoStart", AUTOSTART)
}
object("BrimelASP", "Close") {
  text("m_sMeshName", "box40.msh")
  float("fHealth", 1000)
  position([-10000, 5000, -10000])
}
object("BrimelASP", "Edge") {
  text("m_sMeshName", "box40.msh")
  float("fHealth", 1000)
  position([-10100, 5000, -9700])
}
object("BrimelASP", "Away") {
  text("m_sMeshName", "box40.msh")
  float("fHealth", 1000)
  position([-10100, 5000, -9000])
}
object("cnd_NearFire", "NearFire") {
  ref("cObject", "Bale")
  float("fRadius", 300)
}
object("TrackTestAction", "Alarm")
object("Trigger", "Watch") {
  ref("cCondition", "NearFire")
  ref("aActions", "Alarm")
  int("nTimes", -1)
  float("fCheckInterval", 0.25)
}
)";

// Two placed fires far apart, each with a crate and an AI character in its
// full heat; only "Spare" spares the AI. The AIs catch fire easily.
constexpr const char* kPlacedFireScript = R"(
object("FireEmitter", "Spare") {
  position([-10000, 5000, -10000])
  bool("m_bAutoStart", 1)
  bool("bDontDamageAI", 1)
}
object("BrimelASP", "SpareCrate") {
  text("m_sMeshName", "box40.msh")
  float("fHealth", 1000)
  position([-10000, 5000, -9950])
}
object("FireTestAI", "SpareRanger") {
  text("m_sMeshName", "box40.msh")
  float("fHealth", 1000)
  float("m_fFlammability", 1)
  position([-9950, 5000, -10000])
}
object("FireEmitter", "Plain") {
  position([10000, 5000, -10000])
  bool("m_bAutoStart", 1)
}
object("FireTestAI", "PlainRanger") {
  text("m_sMeshName", "box40.msh")
  float("fHealth", 1000)
  position([10050, 5000, -10000])
}
)";

class FireEmitterGameTest : public OvalZoneFixture {
 protected:
  void SetUp() override {
    OvalZoneFixture::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
  }
  FireEmitterCore* Boot(bool lit) {
    TrackLog().clear();
    std::string script = kFireScript;
    script.replace(script.find("AUTOSTART"), 9, lit ? "1" : "0");
    if (!BootOvalWith(script)) return nullptr;
    return Named<FireEmitterCore>("Fire");
  }
  static int Alarms() { return static_cast<int>(std::count(TrackLog().begin(), TrackLog().end(), "Alarm by nobody")); }
};

TEST_F(FireEmitterGameTest, ALevelTriggerSeesTheBaleNearTheFireOnlyWhileItBurns) {
  FireEmitterCore* fire = Boot(false);
  ASSERT_NE(fire, nullptr);
  Seconds(1.0);
  EXPECT_EQ(Alarms(), 0) << "an unlit fire is no fire";
  fire->Start();
  ASSERT_TRUE(fire->IsBurning());
  Seconds(1.0);
  const int lit = Alarms();
  EXPECT_GE(lit, 3);
  fire->m_fFireForce = 0.0f;
  EXPECT_FALSE(fire->IsBurning()) << "a fire without force is out";
  fire->m_fFireForce = 1.0f;
  fire->Stop();
  Seconds(1.0);
  EXPECT_EQ(Alarms(), lit) << "put out";
  fire->Start();
  fire->SetWorldPosition(vec3(-10100.0f, 5000.0f, -9000.0f));
  Seconds(1.0);
  EXPECT_EQ(Alarms(), lit) << "too far from the bale";
}

TEST_F(FireEmitterGameTest, ABurningFireHurtsTheCratesInItsRadiusByTheirDistanceEveryHalfSecondOrSo) {
  FireEmitterCore* fire = Boot(true);
  ASSERT_NE(fire, nullptr);
  auto* close = Named<Actor>("Close");
  auto* edge = Named<Actor>("Edge");
  auto* away = Named<Actor>("Away");
  ASSERT_TRUE(close && edge && away);
  EXPECT_EQ(fire->GetBurningSoundName(), qrv::string("small_fire.wav"));
  // The level's precache hears of every sound the fire may make, its steam
  // sound under its own name.
  std::vector<std::string> files;
  Module()->GetResourcesUsed(files);
  for (const char* wave : {"small_fire.wav", "big_fire.wav", "building_fire.wav", "frizzle_fire_small.wav"}) {
    EXPECT_NE(std::find(files.begin(), files.end(), wave), files.end()) << wave;
  }
  EXPECT_EQ(std::find(files.begin(), files.end(), "frizzle_fire_small.wav.wav"), files.end());
  EXPECT_NE(fire->GetBurningSoundHandle(), 0) << "the fire is heard";
  Seconds(3.0);
  const float closeLoss = 1000.0f - close->fHealth;
  const float edgeLoss = 1000.0f - edge->fHealth;
  EXPECT_GT(closeLoss, 0.0f);
  EXPECT_GT(edgeLoss, 0.0f);
  EXPECT_LT(edgeLoss, closeLoss) << "the heat falls off toward the radius";
  EXPECT_EQ(away->fHealth, 1000.0f) << "beyond the radius only the heat of catching fire reaches";
  fire->Stop();
  EXPECT_EQ(fire->GetBurningSoundHandle(), 0);
  const float closeHealth = close->fHealth;
  Seconds(2.0);
  EXPECT_EQ(close->fHealth, closeHealth) << "a fire put out deals nothing";
}

// Saved while lit, the fire comes back lit in a level whose file has it out,
// with its force and intensity; its sound waits a moment after the load.
TEST_F(FireEmitterGameTest, ASavedFireComesBackLitWithItsForceAndItsSoundFollows) {
  FireEmitterCore* fire = Boot(false);
  ASSERT_NE(fire, nullptr);
  fire->Start();
  fire->m_fFireForce = 0.5f;
  fire->SetIntensity(0.3f);
  Seconds(0.5);
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, nullptr, L"", nullptr), SgResult::kOk);
  engine::UnloadLevel(Module());
  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Oval/Oval.exp"));
  ASSERT_NE(fresh, nullptr);
  auto* before = dynamic_cast<FireEmitterCore*>(fresh->GetObjectByName("Fire"));
  ASSERT_NE(before, nullptr);
  ASSERT_FALSE(before->IsBurning());
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* loaded = dynamic_cast<FireEmitterCore*>(fresh->GetObjectByName("Fire"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsBurning());
  EXPECT_FLOAT_EQ(loaded->m_fFireForce, 0.5f);
  EXPECT_FLOAT_EQ(loaded->GetIntensity(), 0.3f);
  EXPECT_FLOAT_EQ(loaded->m_fFireRadius, 300.0f);
  EXPECT_EQ(loaded->GetBurningSoundHandle(), 0) << "the sound starts a little after the load";
  for (int i = 0; i < 600 && loaded->GetBurningSoundHandle() == 0; ++i) Frames(1);
  EXPECT_NE(loaded->GetBurningSoundHandle(), 0);
  SgController::GetInstance().SetSaveManager(nullptr);
  engine::UnloadLevel(fresh);
}

TEST_F(FireEmitterGameTest, APlacedFireCanSpareAICharactersItsDamageButNotItsHeat) {
  TrackLog().clear();
  ASSERT_TRUE(BootOvalWith(kPlacedFireScript));
  auto* spare = Named<FireEmitter>("Spare");
  auto* plain = Named<FireEmitter>("Plain");
  auto* crate = Named<Actor>("SpareCrate");
  auto* ranger = Named<Actor>("SpareRanger");
  auto* plainRanger = Named<Actor>("PlainRanger");
  ASSERT_TRUE(spare && plain && crate && ranger && plainRanger);
  EXPECT_TRUE(spare->DoesNotDamageAI());
  EXPECT_FALSE(plain->DoesNotDamageAI());
  ASSERT_TRUE(spare->IsBurning() && plain->IsBurning());
  Seconds(3.0);
  EXPECT_LT(crate->fHealth, 1000.0f) << "the crate is no AI: it is burnt";
  EXPECT_LT(plainRanger->fHealth, 1000.0f) << "a fire that spares nobody";
  EXPECT_EQ(ranger->fHealth, 1000.0f) << "spared";
  EXPECT_GT(ranger->GetIgnition(), 0.0f) << "yet it gathers the heat";
  ASSERT_FALSE(ranger->IsBurning());
  // Heat enough and it catches fire: it then burns with a fire of its own,
  // which does hurt it.
  for (int i = 0; i < 30 && !ranger->IsBurning(); ++i) Seconds(0.5);
  ASSERT_TRUE(ranger->IsBurning());
  FireEmitterCore* own = ranger->GetFireEmitter(0);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetRTTI(), &FireEmitterCore::s_RTTI);
  EXPECT_EQ(own->GetParent(), static_cast<IControlObject*>(ranger));
  EXPECT_TRUE(own->IsBurning());
  EXPECT_EQ(own->sFXNamePrefix, qrv::string("ActorFire"));
  Seconds(2.0);
  EXPECT_LT(ranger->fHealth, 1000.0f) << "its own fire burns it";
}

// The placed fire's choice survives a save, over what the level file says.
TEST_F(FireEmitterGameTest, ASavedPlacedFireKeepsItsChoiceAndGoesOnHeatingAfterTheLoad) {
  TrackLog().clear();
  ASSERT_TRUE(BootOvalWith(kPlacedFireScript));
  auto* spare = Named<FireEmitter>("Spare");
  ASSERT_NE(spare, nullptr);
  spare->bDontDamageAI = false;
  spare->m_fFireForce = 0.5f;
  Seconds(0.5);
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, nullptr, L"", nullptr), SgResult::kOk);
  engine::UnloadLevel(Module());
  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Oval/Oval.exp"));
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* loaded = dynamic_cast<FireEmitter*>(fresh->GetObjectByName("Spare"));
  auto* ranger = dynamic_cast<Actor*>(fresh->GetObjectByName("SpareRanger"));
  ASSERT_TRUE(loaded && ranger);
  EXPECT_FALSE(loaded->bDontDamageAI);
  EXPECT_FALSE(loaded->DoesNotDamageAI());
  EXPECT_FLOAT_EQ(loaded->m_fFireForce, 0.5f) << "the core's part comes first";
  EXPECT_TRUE(loaded->IsBurning());
  const float before = ranger->fHealth;
  Seconds(2.0);
  ASSERT_FALSE(ranger->IsBurning()) << "only the placed fire may have hurt it";
  EXPECT_LT(ranger->fHealth, before) << "no longer spared";
  SgController::GetInstance().SetSaveManager(nullptr);
  engine::UnloadLevel(fresh);
}

}  // namespace
}  // namespace track_test
