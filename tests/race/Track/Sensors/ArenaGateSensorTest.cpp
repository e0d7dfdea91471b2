// Arena gates in a track level of the booted race game: the chain, the
// checkpoints they link to, the replay that records them and the shared
// marker objects the arena mode moves from gate to gate.
#include <gtest/gtest.h>

#include "tests/race/Track/TrackSensorFixture.h"
#include "games/RoriRUR/Game/Object/LightObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/level/base_camera.h"

namespace track_test {
namespace {

class ArenaGateSensorTest : public TrackSensorFixture {
 protected:
  void SetUp() override {
    TrackSensorFixture::SetUp();
    WriteDataFile("Data/Scripts/sensor_ArenaGate.scr",
                  "!MeshName(s)\n!MeshPos(f, f, f)\n!LightName(s)\n!LightParams(f, f)\nMeshName(\"Marker\")\n"
                  "MeshPos(0, 20, 0)\nLightName(\"Lamp\")\nLightParams(300, 4)\n");
  }
  // Flat ground at height 100 under a chain of two gates standing 300 above
  // it, checkpoints beside them, the level's marker model and light.
  static std::string ArenaLevel() {
    return "!terrain(v3, f, f, i, i)\n!row(s)\n"
           "terrain([-50000, 0, -50000], 100000.0, 100000.0, 2, 2) {\n  row(\"100 100\")\n  row(\"100 100\")\n}\n"
           "object(\"TrackTestRacer\", \"Player\") {\n  position([-9000, 400, 0])\n}\n"
           "object(\"TrackTestReplay\", \"Replay\")\n"
           "object(\"ModelObject\", \"Marker\") {\n  position([0, 100, 7000])\n}\n"
           "object(\"LightObject\", \"Lamp\")\n"
           "object(\"TrackTestCheckPoint\", \"Plain\") {\n  position([0, 400, 100])\n}\n"
           "object(\"TrackTestCheckPoint\", \"Check1\") {\n  position([0, 400, 900])\n  bool(\"m_ArenaGate\", 1)\n}\n"
           "object(\"TrackTestCheckPoint\", \"Check2\") {\n  position([5000, 400, 600])\n  bool(\"m_ArenaGate\", 1)\n}\n"
           "object(\"TrackTestAction\", \"A1In\")\n"
           "object(\"sensor_ArenaGate\", \"A1\") {\n  position([0, 400, 0])\n  ref(\"m_NextGate\", \"A2\")\n"
           "  bool(\"m_FirstGate\", 1)\n  ref(\"cOnEnter\", \"A1In\")\n}\n"
           "object(\"sensor_ArenaGate\", \"A2\") {\n  position([5000, 400, 0])\n}\n";
  }
};

TEST_F(ArenaGateSensorTest, GatesLinkTheNearestArenaCheckpointRegisterForReplaysAndReportThePlayer) {
  ServeRace();
  ASSERT_NE(BootTrack("Arena", ArenaLevel()), nullptr);
  auto* first = Find<sensor_ArenaGate>("A1");
  auto* last = Find<sensor_ArenaGate>("A2");
  ASSERT_TRUE(first && last);
  EXPECT_EQ(first->m_NextGate, last);
  EXPECT_TRUE(first->m_FirstGate);
  EXPECT_FLOAT_EQ(first->m_Cooldown, 0.0f);
  EXPECT_EQ(first->GetLinkedCheckpoint(), Find<IGSObject>("Check1")) << "the plain point is nearer but no arena gate";
  EXPECT_EQ(Find<TrackTestCheckPoint>("Check1")->linked, first);
  EXPECT_EQ(last->GetLinkedCheckpoint(), Find<IGSObject>("Check2"));
  EXPECT_EQ(Find<TrackTestReplay>("Replay")->gates.size(), 2u);

  // The player's passing runs the list and tells the mode.
  auto* player = Find<TrackTestRacer>("Player");
  MoveAndRun(player, vec3(0, 400, 0));
  EXPECT_TRUE(first->IsReached());
  EXPECT_EQ(CountLogged("A1In by Player"), 1u);
  EXPECT_EQ(CountLogged("arena A1 by Player"), 1u);
  MoveAndRun(player, vec3(0, 400, -3000));
  MoveAndRun(player, vec3(0, 400, 0));
  EXPECT_EQ(CountLogged("arena A1 by Player"), 2u) << "arena gates have no cooldown";
  EXPECT_FALSE(last->IsReached());
}

TEST_F(ArenaGateSensorTest, TheMarkerStandsOnTheGroundAtTheTargetGateWithTheArrowPointingOn) {
  ServeRace();
  names.names["ModelObjectKelvo"] = &ModelObject::s_RTTI;
  ASSERT_NE(BootTrack("ArenaMarks", ArenaLevel()), nullptr);
  auto* first = Find<sensor_ArenaGate>("A1");
  auto* last = Find<sensor_ArenaGate>("A2");
  ModelObject* marker = sensor_ArenaGate::GetMarkerModel();
  ModelObject* arrow = sensor_ArenaGate::GetArrowModel();
  LightObject* light = sensor_ArenaGate::GetMarkerLight();
  ASSERT_EQ(marker, Find<ModelObject>("Marker"));
  ASSERT_EQ(light, Find<LightObject>("Lamp"));
  ASSERT_NE(arrow, nullptr);
  EXPECT_STREQ(arrow->GetMeshName(), "arrow_x.msh");
  EXPECT_EQ(arrow->GetMeshAttribute(0), vec4(1, 1, 0, 1));
  EXPECT_TRUE(light->IsAlwaysVisible() && light->IsDynLightEnabled() && light->IsFlagSet(0x100000));
  // Created hidden.
  EXPECT_FALSE(marker->IsActiveOnModule() || arrow->IsActiveOnModule());
  EXPECT_EQ(marker->GetWorldPosition(), vec3());

  const float ground = Module()->TerrainHeight(0, 0);
  first->ShowMarker();
  EXPECT_TRUE(first->IsMarkerShown());
  EXPECT_EQ(marker->GetWorldPosition(), vec3(0, ground + 20, 0));
  EXPECT_TRUE(marker->IsActiveOnModule());
  // No marker colour captured from a fresh model: its first attribute.
  EXPECT_EQ(marker->GetMeshAttribute(2), marker->GetMeshAttribute(0));
  EXPECT_EQ(arrow->GetWorldPosition(), vec3(0, ground + 20 + 1500, 0));
  EXPECT_EQ(arrow->GetLocalScale(), vec3(5, 5, 5));
  EXPECT_TRUE(arrow->IsActiveOnModule());
  EXPECT_EQ(light->GetWorldPosition(), vec3(0, ground + 300, 0)) << "above the ground along its normal";
  EXPECT_EQ(light->GetLocalScale(), vec3(4, 4, 4));

  // The last gate has nothing to point at: the arrow sinks and goes.
  last->ShowMarker();
  EXPECT_EQ(marker->GetWorldPosition(), vec3(5000, ground + 20, 0));
  EXPECT_FALSE(arrow->IsActiveOnModule());
  EXPECT_EQ(arrow->GetWorldPosition(), vec3(5000, 400 - 1000, 0)) << "below the last gate made";

  last->HideMarker();
  EXPECT_FALSE(last->IsMarkerShown());
  EXPECT_FALSE(marker->IsActiveOnModule());
  EXPECT_EQ(light->GetWorldPosition(), vec3());

  // The arena mode keeps the arrow over what it tracks, in front of the camera.
  IBaseCamera* camera = Module()->GetViewCamera(0);
  ASSERT_NE(camera, nullptr);
  sensor_ArenaGate::UpdateArrow(camera, vec3(10, 20, 30), vec3(500, 20, 30));
  EXPECT_EQ(arrow->GetWorldPosition(), vec3(10, 1220, 30));
  EXPECT_EQ(arrow->GetLocalScale(), vec3(6, 6, 6));
  sensor_ArenaGate::UpdateArrow(nullptr, vec3(), vec3(1, 0, 0));
  EXPECT_EQ(arrow->GetWorldPosition(), vec3(10, 1220, 30)) << "no camera, no change";
}

TEST_F(ArenaGateSensorTest, WithoutTheRacesModelClassOnlyTheLightIsUsed) {
  ServeRace();
  // The lookup finds no class of that name, as in a game built without it.
  names.names["ModelObjectKelvo"] = nullptr;
  ASSERT_NE(BootTrack("ArenaLight", ArenaLevel()), nullptr);
  EXPECT_EQ(sensor_ArenaGate::GetMarkerModel(), nullptr);
  EXPECT_EQ(sensor_ArenaGate::GetArrowModel(), nullptr);
  Find<sensor_ArenaGate>("A1")->ShowMarker();
  EXPECT_EQ(Find<LightObject>("Lamp")->GetWorldPosition(), vec3(0, Module()->TerrainHeight(0, 0) + 300, 0));
  std::vector<std::string> resources;
  sensor_ArenaGate::GetResourcesUsed(resources);
  EXPECT_EQ(resources, (std::vector<std::string>{"arrow_x.msh", "arrow_x.mat"}));
}

}  // namespace
}  // namespace track_test
