// The fire lights of a booted Oval: fires placed high above the track, lit by
// the test, gather into groups that share one flickering light; seven lights
// at most shine, the groups nearest the camera first; two fires of a group
// are heard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/World/FireEmitter.h"
#include "games/RoriRUR/Game/World/FireLights.h"
#include "platform/engine/save/save_manager.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"

namespace track_test {
namespace {

class FireLightsGameTest : public OvalZoneFixture {
 protected:
  // "A" and "B" 200 apart; "C" 500 from their midpoint; "D" beside "A" and
  // "B". "Far0" to "Far6" stand far from the track, "Near" above the player's
  // start spot, where the race camera looks.
  static std::string FireScript() {
    std::string text;
    auto fire = [&text](const std::string& name, const vec3& at) {
      text += "object(\"FireEmitter\", \"" + name + "\") {\n  position(" + At(at) +
              ")\n  bool(\"m_bAutoStart\", 0)\n}\n";
    };
    fire("A", vec3(-10000, 5000, -10000));
    fire("B", vec3(-9800, 5000, -10000));
    fire("C", vec3(-9900, 5000, -9500));
    fire("D", vec3(-9900, 5000, -10050));
    for (int i = 0; i < 7; ++i) fire("Far" + std::to_string(i), vec3(-60000.0f, 5000.0f, -60000.0f + 3000.0f * i));
    fire("Near", kPlayerSpot + vec3(0.0f, 600.0f, 0.0f));
    return text;
  }
  DynamicLightFireMan* Boot() {
    if (!BootOvalWith(FireScript())) return nullptr;
    // The film holds the game, the lights with it.
    RunThroughIntroFilm();
    return Lights();
  }
  static DynamicLightFireMan* Lights() {
    return Module() ? dynamic_cast<DynamicLightFireMan*>(Module()->GetFireLightManager()) : nullptr;
  }
  static FireEmitter* Fire(const std::string& name) { return Named<FireEmitter>(name.c_str()); }
  static VirtualLight* GroupOf(const std::string& name) {
    FireEmitter* fire = Fire(name);
    for (VirtualLight* light : Lights()->GetLights()) {
      if (fire && light->FindFireInfo(fire)) return light;
    }
    return nullptr;
  }
  static int ActiveGroups() {
    int active = 0;
    for (VirtualLight* light : Lights()->GetLights()) active += light->IsActive() ? 1 : 0;
    return active;
  }
};

TEST_F(FireLightsGameTest, ALoneFireLightsItsPlaceAndFlickersOrange) {
  DynamicLightFireMan* lights = Boot();
  ASSERT_NE(lights, nullptr) << "the race level makes its fire lights";
  EXPECT_FALSE(lights->HasFires());
  Fire("A")->Start();
  ASSERT_EQ(lights->GetLights().size(), 1u);
  VirtualLight* group = GroupOf("A");
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->IsActive());
  EXPECT_EQ(lights->GetActiveLightCount(), 1);
  LightObject* light = group->GetLight();
  ASSERT_NE(light, nullptr);
  EXPECT_TRUE(light->IsDynLightEnabled());
  EXPECT_EQ(light->GetLightType(), 4);
  const vec3 at = light->GetWorldPosition();
  EXPECT_NEAR(at.x, -10000.0f, 0.01f);
  EXPECT_NEAR(at.z, -10000.0f, 0.01f);
  // The fire burns at 0.8: four times that is more than the full light.
  float lowest = 2.0f, highest = -1.0f;
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    const vec3 colour = light->GetColor();
    EXPECT_NEAR(colour.y, colour.x * 0.5f, 1e-5f);
    EXPECT_EQ(colour.z, 0.0f);
    lowest = std::min(lowest, colour.x), highest = std::max(highest, colour.x);
  }
  EXPECT_GE(lowest, 0.7f);
  EXPECT_LE(highest, 1.0f);
  EXPECT_LT(lowest, highest) << "it flickers";
  EXPECT_NEAR(light->GetLocalScale().x, 400.0f, 5.0f) << "a small group lights 400 around it";
  Fire("A")->Stop();
  EXPECT_FALSE(lights->HasFires());
  EXPECT_FALSE(group->IsActive());
  EXPECT_FALSE(light->IsDynLightEnabled());
  EXPECT_EQ(lights->GetActiveLightCount(), 0);
}

TEST_F(FireLightsGameTest, NearbyFiresShareALightAtTheirMiddleAndAFarOneStartsItsOwn) {
  DynamicLightFireMan* lights = Boot();
  ASSERT_NE(lights, nullptr);
  Fire("A")->Start();
  Fire("B")->Start();
  ASSERT_EQ(lights->GetLights().size(), 1u);
  VirtualLight* group = GroupOf("B");
  ASSERT_EQ(group, GroupOf("A"));
  EXPECT_NEAR(group->GetCentre().x, -9900.0f, 0.01f);
  EXPECT_NEAR(group->GetRadius(), 100.0f, 0.01f);
  // 500 from the middle is not within 100 + 250.
  Fire("C")->Start();
  ASSERT_EQ(lights->GetLights().size(), 2u);
  EXPECT_NE(GroupOf("C"), group);
  Frames(60);
  EXPECT_EQ(ActiveGroups(), 2);
  EXPECT_NEAR(group->GetLight()->GetWorldPosition().x, -9900.0f, 0.01f);
  // Put out, a fire leaves its group and the group's middle follows the rest.
  Fire("A")->Stop();
  EXPECT_EQ(GroupOf("A"), nullptr);
  EXPECT_NEAR(group->GetCentre().x, -9800.0f, 0.01f);
  EXPECT_NEAR(group->GetRadius(), 0.0f, 0.01f);
  // Deleted while it burns, a fire leaves its group as well.
  const size_t infos = Module()->GetObjectsOfClass(&FireEmitterInfo::s_RTTI).size();
  g_pObjectManager->DeleteObject(Fire("B"));
  EXPECT_FALSE(group->HasFires());
  EXPECT_FALSE(group->IsActive());
  EXPECT_EQ(Module()->GetObjectsOfClass(&FireEmitterInfo::s_RTTI).size(), infos - 1);
  Frames(10);
  EXPECT_EQ(lights->GetActiveLightCount(), 1) << "only the far fire's light";
}

TEST_F(FireLightsGameTest, TwoFiresOfAGroupAreHeardAndASilencedOneHandsItsTurnOn) {
  ASSERT_NE(Boot(), nullptr);
  for (const char* name : {"A", "B", "D"}) Fire(name)->Start();
  VirtualLight* group = GroupOf("A");
  ASSERT_TRUE(group && group == GroupOf("B") && group == GroupOf("D"));
  EXPECT_NE(Fire("A")->GetBurningSoundHandle(), 0);
  EXPECT_NE(Fire("B")->GetBurningSoundHandle(), 0);
  EXPECT_EQ(Fire("D")->GetBurningSoundHandle(), 0) << "a third fire of the group stays silent";
  EXPECT_EQ(group->CountSoundSources(), 2);
  Fire("A")->StopBurningSound();
  EXPECT_NE(Fire("D")->GetBurningSoundHandle(), 0) << "the freed turn goes to the silent fire";
  EXPECT_TRUE(group->HoldsSound(Fire("D")));
  EXPECT_FALSE(group->HoldsSound(Fire("A")));
  EXPECT_EQ(group->CountSoundSources(), 2);
}

TEST_F(FireLightsGameTest, SevenLightsShineAtOnceAndAGroupNearTheCameraTakesTheTurnOfAFarOne) {
  DynamicLightFireMan* lights = Boot();
  ASSERT_NE(lights, nullptr);
  for (int i = 0; i < 7; ++i) Fire("Far" + std::to_string(i))->Start();
  Frames(2);
  EXPECT_EQ(lights->GetActiveLightCount(), 7);
  Fire("Near")->Start();
  VirtualLight* near = GroupOf("Near");
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(lights->GetLights().size(), 8u);
  EXPECT_FALSE(near->IsActive()) << "no eighth light";
  Frames(1);
  EXPECT_TRUE(near->IsActive()) << "nearer the camera, it ranks above a far group";
  EXPECT_EQ(lights->GetActiveLightCount(), 7);
  EXPECT_EQ(ActiveGroups(), 7);
  Frames(30);
  EXPECT_TRUE(near->IsActive()) << "and keeps its light";
  EXPECT_EQ(ActiveGroups(), 7);
}

// A level without fire lights: the fire is heard without asking, and joins
// the lights once the level has them.
TEST_F(FireLightsGameTest, AFireLitBeforeTheLevelHasItsLightsIsHeardAndJoinsThemLater) {
  DynamicLightFireMan* lights = Boot();
  ASSERT_NE(lights, nullptr);
  Module()->SetFireLightManager(nullptr);
  for (const char* name : {"A", "B", "D"}) Fire(name)->Start();
  for (const char* name : {"A", "B", "D"}) EXPECT_NE(Fire(name)->GetBurningSoundHandle(), 0) << name;
  Seconds(1.0);
  EXPECT_FALSE(lights->HasFires());
  Module()->SetFireLightManager(lights);
  Seconds(0.6);
  ASSERT_NE(GroupOf("A"), nullptr) << "the fire asked again";
  EXPECT_EQ(GroupOf("A"), GroupOf("D"));
  EXPECT_TRUE(GroupOf("A")->IsActive());
}

// The groups are not saved: the lit fires of a loaded game gather again.
TEST_F(FireLightsGameTest, TheFiresOfALoadedGameGatherIntoTheirGroupsAgain) {
  ASSERT_NE(Boot(), nullptr);
  Fire("A")->Start();
  Fire("B")->Start();
  Frames(5);
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, nullptr, L"", nullptr), SgResult::kOk);
  engine::UnloadLevel(Module());
  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Oval/Oval.exp"));
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* lights = dynamic_cast<DynamicLightFireMan*>(fresh->GetFireLightManager());
  ASSERT_NE(lights, nullptr);
  Frames(40);
  auto* a = dynamic_cast<FireEmitter*>(fresh->GetObjectByName("A"));
  auto* b = dynamic_cast<FireEmitter*>(fresh->GetObjectByName("B"));
  ASSERT_TRUE(a && b && a->IsBurning() && b->IsBurning());
  ASSERT_EQ(lights->GetLights().size(), 1u);
  VirtualLight* group = lights->GetLights()[0];
  EXPECT_TRUE(group->FindFireInfo(a) && group->FindFireInfo(b));
  EXPECT_TRUE(group->IsActive());
  EXPECT_NEAR(group->GetCentre().x, -9900.0f, 0.01f);
  SgController::GetInstance().SetSaveManager(nullptr);
  engine::UnloadLevel(fresh);
}

}  // namespace
}  // namespace track_test
