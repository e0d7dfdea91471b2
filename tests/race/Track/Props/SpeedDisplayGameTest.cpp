// Speed signs on a booted race level, watching the player's quad: the limit
// rule, the flashing rhythm, signs that rest, hill arrows and a save.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Track/Sensors/RaceZones.h"
#include "race/Track/Props/SpeedDisplay.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace kelvo_test {
namespace {

// Boots a race level holding one speed sign and drives the sign through the player's quad. The
// fixture keeps the mode and the car of the latest boot, and the tests change the car's velocity
// or a hill's position, run frames, then read the sign's skin, timer or condition. Two tests boot
// a new level per case, so a sign pointer is good for one case only. The save test reads its
// results from a sign in a second, freshly loaded module.
class SpeedDisplayGameTest : public RaceCarFixture {
 protected:
  // Text in extra goes ahead of the sign, so a hill is declared before the sign's ref names it;
  // fields go inside the sign's own block. The result is null when the boot fails or "Sign" is not
  // a SpeedDisplay, and car is set only after a good boot.
  SpeedDisplay* BootSign(const std::string& fields, const std::string& extra = "") {
    mode = Boot(1, "!enum(s, s)\n!ref(s, s)\n" + extra + "object(\"SpeedDisplay\", \"Sign\") {\n" +
                       "  text(\"m_sMeshName\", \"quad.msh\")\n  position([3000, 0, 3000])\n" + fields + "}\n");
    if (!mode) return nullptr;
    car = Player(mode);
    return dynamic_cast<SpeedDisplay*>(Module()->GetObjectByName("Sign"));
  }
  // Dividing by 0.036 turns km/h into cm/s: 80 km/h becomes about 2222. The dirty flag makes the
  // read that follows work from the new velocity, and the returned value is what the car reports,
  // which rounding may move slightly off kmh.
  float SetSpeed(float kmh) {
    EXPECT_TRUE(car->OdePhysicsBind()->SetBodyVelocity(car->m_hChassisBody, car->GetForwardVector() * (kmh / 0.036f)));
    car->m_SpeedKmhDirty = true;
    return car->GetSpeedKmh();
  }
  GameModeKelvoSimpleRace* mode = nullptr;
  RaceCar* car = nullptr;
};

TEST_F(SpeedDisplayGameTest, TheLimitIsStrictAndTheDefaultLimitSplitsTheTwoSpeedSigns) {
  struct Case {
    const char* type;
    float limit;
    float kmh;  // < 0: the limit itself, as the car reads it
    bool met;
  };
  // The two rows at the limit expect false for both types, so equality never counts. With a limit
  // of -1 a standing car splits them: 0 is above -1, which meets MaxSpeed, but not below it, so
  // MinSpeed fails.
  const Case cases[] = {
      {"MaxSpeed", 80.0f, -1.0f, false}, {"MaxSpeed", 80.0f, 80.1f, true}, {"MinSpeed", 80.0f, -1.0f, false},
      {"MinSpeed", 80.0f, 79.9f, true},  {"MinSpeed", -1.0f, 0.0f, false}, {"MaxSpeed", -1.0f, 0.0f, true},
  };
  SpeedDisplay* sign = BootSign("");
  ASSERT_NE(sign, nullptr);
  ASSERT_NE(car, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.limit) + " at " + std::to_string(c.kmh));
    // The comparison goes through std::string because two const char pointers would compare
    // addresses, not text.
    sign->m_Type = std::string(c.type) == "MaxSpeed" ? ESpeedDisplayType::MaxSpeed : ESpeedDisplayType::MinSpeed;
    sign->m_SpeedLimit = c.limit;
    // A literal 80 would be fragile here: if the car read back 79.99999, MinSpeed would count as
    // met. Taking the limit from the reading makes both sides the same float.
    if (c.kmh < 0.0f) {
      sign->m_SpeedLimit = SetSpeed(c.limit);  // exactly at the limit
    } else {
      SetSpeed(c.kmh);
    }
    // No frame runs between setting the speed and this check, so physics cannot change the
    // velocity first.
    EXPECT_EQ(sign->IsSpeedConditionMet(), c.met);
  }
}

TEST_F(SpeedDisplayGameTest, AMetConditionFlashesBothSkinsAndRestsOneFrameEachFlashingDuration) {
  SpeedDisplay* sign = BootSign("  enum(\"m_Type\", \"ESpeedDisplayType::MaxSpeed\")\n  float(\"m_FlashingDur\", 1)\n");
  ASSERT_NE(sign, nullptr);
  Frames(30);
  EXPECT_STREQ(sign->GetSkin(), "too_fast_a") << "resting until a script starts it";
  sign->Start();
  int restarts = 0, fastA = 0, fastB = 0;
  float before = sign->GetFlashingTime();
  // At 60 frames a second, 190 frames last about 3.17 s: room for three restarts that each come a
  // little late, but not for a fourth.
  for (int i = 0; i < 60 * 3 + 10; ++i) {
    Frames(1);
    const std::string skin = sign->GetSkin();
    fastA += skin == "too_fast_a";
    fastB += skin == "too_fast_b";
    // A timer lower than on the previous frame is how a restart shows from outside, so before must
    // be refreshed after this test on each pass.
    if (sign->GetFlashingTime() < before) {
      ++restarts;
      EXPECT_EQ(skin, "too_fast_a") << "the resting frame shows the first skin";
    }
    before = sign->GetFlashingTime();
  }
  EXPECT_GT(fastA, 0);
  EXPECT_GT(fastB, 0) << "flashes while a standing quad is past a -1 limit";
  EXPECT_EQ(restarts, 3) << "once a second over three seconds";
  sign->Stop();
  // Checked before another frame runs: Stop itself must put the first skin back, whichever skin
  // was showing.
  EXPECT_STREQ(sign->GetSkin(), "too_fast_a");
  EXPECT_FALSE(sign->IsSwitchedOn());
  Frames(30);
  EXPECT_STREQ(sign->GetSkin(), "too_fast_a") << "stopped, it rests";
}

TEST_F(SpeedDisplayGameTest, SignsWhoseConditionFailsRestInTheirFirstSkin) {
  struct Case {
    const char* fields;
    const char* rest;
  };
  // Both conditions fail for lack of input: the quad stands at 0, which is not below the default
  // limit, and the hill sign lists no hill.
  const Case cases[] = {
      {"  enum(\"m_Type\", \"ESpeedDisplayType::MinSpeed\")\n", "too_slow_a"},
      {"  enum(\"m_Type\", \"ESpeedDisplayType::HillIndUp\")\n", "up_a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest);
    // The loop variable is a reference, so its address equals the array's start for the first row
    // only. Later rows rebuild the fixture; the first uses the SetUp that gtest already ran.
    if (&c != cases) TearDown(), SetUp();
    SpeedDisplay* sign = BootSign(c.fields);
    ASSERT_NE(sign, nullptr);
    sign->Start();
    // Each frame is checked, since a wrong flash could fall between two samples.
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      ASSERT_STREQ(sign->GetSkin(), c.rest) << "frame " << i;
    }
  }
}

TEST_F(SpeedDisplayGameTest, HillArrowsFlashOnlyOverAListedHillOfTheirWay) {
  struct Case {
    const char* type;
    bool up;
    bool listed;
    bool flashes;
  };
  // The sign's way is the reverse of the hill's flag: HillIndUp flashes over a hill with m_Up 0,
  // HillIndDown over one with m_Up 1. The last row has a matching hill that the sign does not
  // list.
  const Case cases[] = {
      {"HillIndUp", false, true, true},
      {"HillIndUp", true, true, false},
      {"HillIndDown", true, true, true},
      {"HillIndUp", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.up ? " up" : " down") + (c.listed ? " listed" : ""));
    if (&c != cases) TearDown(), SetUp();
    const std::string hill = "object(\"HillCollider\", \"Hill\") {\n  text(\"m_sMeshName\", \"quad.msh\")\n"
                             "  position([0, 0, 0])\n  bool(\"m_Up\", " + std::string(c.up ? "1" : "0") + ")\n}\n";
    SpeedDisplay* sign = BootSign("  enum(\"m_Type\", \"ESpeedDisplayType::" + std::string(c.type) + "\")\n" +
                                      (c.listed ? "  ref(\"m_HillIndVec\", \"Hill\")\n" : ""),
                                  hill);
    ASSERT_NE(sign, nullptr);
    ASSERT_NE(car, nullptr);
    auto* collider = dynamic_cast<HillCollider*>(Module()->GetObjectByName("Hill"));
    ASSERT_NE(collider, nullptr);
    ASSERT_EQ(mode->GetZoneObjects(0).size(), 1u) << "the race knows its hill";
    // The sign reads the hill the racer found in its own update.
    collider->SetWorldPosition(car->GetWorldPosition());
    Frames(1);
    EXPECT_EQ(sign->IsHillConditionMet(), c.flashes);
    // The same sign must let go once the hill is 5000 units away, so a condition that stuck after
    // its first match would fail here.
    collider->SetWorldPosition(car->GetWorldPosition() + vec3(5000.0f, 0.0f, 0.0f));
    Frames(1);
    EXPECT_FALSE(sign->IsHillConditionMet()) << "away from the hill";
  }
}

TEST_F(SpeedDisplayGameTest, ASaveKeepsTheSignSwitchedOnAndItsTimers) {
  SpeedDisplay* sign = BootSign("  enum(\"m_Type\", \"ESpeedDisplayType::MaxSpeed\")\n");
  ASSERT_NE(sign, nullptr);
  sign->Start();
  // About 0.75 s of flashing, which leaves a timer clearly different from zero to compare after
  // the load.
  Frames(45);
  const float flashing = sign->GetFlashingTime();
  ASSERT_GT(flashing, 0.5f);
  SgMemory image;
  BrimelModule* fresh = SaveAndLoadFreshTrack(image);
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* loaded = dynamic_cast<SpeedDisplay*>(fresh->GetObjectByName("Sign"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsSwitchedOn());
  EXPECT_FLOAT_EQ(loaded->GetFlashingTime(), flashing);
  // The controller is a singleton that outlives this test, so its save manager is cleared here.
  SgController::GetInstance().SetSaveManager(nullptr);
  engine::UnloadLevel(fresh);
}

}  // namespace
}  // namespace kelvo_test
