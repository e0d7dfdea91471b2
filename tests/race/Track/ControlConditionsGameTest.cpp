// Conditions on objects and latches as the bundled Oval runs them: the level
// file holds triggers on them, the race camera frames the track, the player's
// quad stands in a sensor from the start, and frames are stepped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/Camera.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/World/Sensor.h"
#include "scripting/LevelScript/Control/AIConditions.h"
#include "scripting/LevelScript/Control/ObjectStateConditions.h"
#include "games/RoriRUR/Game/World/Sensor.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace track_test {
namespace {

constexpr const char* kConditionScript = R"(
object("ModelObject", "Beacon")
object("cnd_IsObjectInFrustum", "Framed") {
  ref("cTarget", "Beacon")
}
object("cnd_IsObjectInFrustum", "FramedNear") {
  ref("cTarget", "Beacon")
  float("fRange", 1000)
}
object("TrackTestAction", "Welcome")
object("sensor_TrackBoxWithAI", "StartBox") {
  position(PLAYER)
  scale([10, 10, 10])
  ref("cOnEnter", "Welcome")
}
object("cnd_Sensor", "OnGrid") {
  ref("cTarget", "StartBox")
}
object("TrackTestAction", "Arrived")
object("Trigger", "Arrival") {
  ref("cCondition", "OnGrid")
  ref("aActions", "Arrived")
  int("nTimes", 1)
  float("fCheckInterval", 0.1)
}
object("cnd_Once", "Second") {
  bool("m_Reset", 1)
}
object("TrackTestAction", "Knock")
object("Trigger", "Knocker") {
  ref("cCondition", "Second")
  ref("aActions", "Knock")
  int("nTimes", 2)
  float("fCheckInterval", 0.5)
}
object("ModelObject", "Statue")
object("cnd_ObjectVisibleByPlayer", "Noticed") {
  ref("cTarget", "Statue")
  float("fInterval", 5)
  enum("m_Type", "cnd_ObjectVisibleByPlayer::LOOK_ONCE")
  bool("bNegate", 1)
}
object("TrackTestAction", "Forgotten")
object("Trigger", "Forget") {
  ref("cCondition", "Noticed")
  ref("aActions", "Forgotten")
  int("nTimes", 1)
  float("fCheckInterval", 0.25)
}
)";

class ControlConditionsGameTest : public OvalZoneFixture {
 protected:
  GameModeKelvo* Boot() {
    TrackLog().clear();
    std::string script = kConditionScript;
    script.replace(script.find("PLAYER"), 6, At(kPlayerSpot));
    return BootOvalWith(script);
  }
  static IBaseCamera* ActiveCamera() {
    const auto* cameras = dynamic_cast<const IActiveCameraSource*>(Module()->GetCamerasManager());
    return cameras ? cameras->GetActiveBaseCamera() : nullptr;
  }
  static int Count(const std::string& entry) {
    return static_cast<int>(std::count(TrackLog().begin(), TrackLog().end(), entry));
  }
};

TEST_F(ControlConditionsGameTest, AShortRangeCutsTheRaceCamerasFrustumForOneTestOnly) {
  ASSERT_NE(Boot(), nullptr);
  Seconds(0.5);
  IBaseCamera* camera = ActiveCamera();
  ASSERT_NE(camera, nullptr);
  camera->SetClipFar(5000.0f);
  auto* beacon = Named<ModelObject>("Beacon");
  auto* framed = Named<Condition>("Framed");
  auto* near = Named<Condition>("FramedNear");
  ASSERT_TRUE(beacon && framed && near);
  const vec3 eye = camera->GetPosition();
  // The way the camera looks: its forward points back at it.
  const vec3 ahead = camera->GetForwardVector() * -1.0f;
  const auto place = [&](float distance) {
    beacon->SetWorldPosition(vec3(eye.x + ahead.x * distance, eye.y + ahead.y * distance, eye.z + ahead.z * distance));
  };
  place(2000.0f);
  EXPECT_TRUE(framed->Evaluate(nullptr));
  EXPECT_FALSE(near->Evaluate(nullptr)) << "2000 ahead lies beyond a range of 1000";
  EXPECT_FLOAT_EQ(camera->GetFarClip(), 5000.0f);
  place(500.0f);
  EXPECT_TRUE(near->Evaluate(nullptr));
  place(-2000.0f);
  EXPECT_FALSE(framed->Evaluate(nullptr)) << "behind the camera";
}

TEST_F(ControlConditionsGameTest, TriggersRunOnTheSensorLatchTheOnceToggleAndTheForgottenSight) {
  ASSERT_NE(Boot(), nullptr);
  const double start = Module()->GetTime();
  Seconds(1.0);
  EXPECT_EQ(Count("Arrived by nobody"), 1) << "the player's quad stands in the box from the start";
  EXPECT_TRUE(Named<Sensor>("StartBox")->HasEntered());
  // The toggle holds at every second check: the trigger runs at the second
  // and the fourth.
  EXPECT_EQ(Count("Knock by nobody"), 1);
  Seconds(1.0);
  EXPECT_EQ(Count("Knock by nobody"), 2);
  EXPECT_EQ(Named<Trigger>("Knocker")->nTimes, 0);

  // Nobody offers the player's look, so the statue was never seen: the sight
  // counts from the level's start and is forgotten 5 s in.
  auto* noticed = Named<cnd_ObjectVisibleByPlayer>("Noticed");
  ASSERT_TRUE(noticed->IsTracking());
  Seconds(4.5 - (Module()->GetTime() - start));
  EXPECT_EQ(Count("Forgotten by nobody"), 0);
  Seconds(1.5);
  EXPECT_EQ(Count("Forgotten by nobody"), 1);
}

}  // namespace
}  // namespace track_test
