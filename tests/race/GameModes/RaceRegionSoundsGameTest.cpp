// The level's region sounds on the bundled Oval booted through the game:
// found by class name, they start with the final countdown, run every frame
// after it and stop when the race restarts.
#include <gtest/gtest.h>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/GameModes/RaceModeFaces.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace kelvo_test {
namespace {

// Counts the calls made through IRaceRegionSounds. Deriving from GameObject as well gives it the
// type information by which the module can create it and a class lookup can find it.
class TestModeRegionSounds : public GameObject, public IRaceRegionSounds {
 public:
  static CRTTIGameScript<TestModeRegionSounds> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void StartRegionSounds() override { ++starts; }
  void UpdateRegionSounds() override { ++updates; }
  void StopRegionSounds() override { ++stops; }
  int starts = 0, updates = 0, stops = 0;
};
CRTTIGameScript<TestModeRegionSounds> TestModeRegionSounds::s_RTTI("TestModeRegionSounds", 0x7E1206, &NoRTTIFields,
                                                           &GameObject::s_RTTI);

class RaceRegionSoundsGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    // Set before a test boots the level, so a lookup of RegionSoundsManager during or after
    // loading resolves to the counting class.
    names.names["RegionSoundsManager"] = &TestModeRegionSounds::s_RTTI;
  }
};

TEST_F(RaceRegionSoundsGameTest, TheyStartWithTheFinalCountdownRunEachFrameAndStopOnRestart) {
  GameModeKelvo* mode = BootOval(1, 1);
  ASSERT_NE(mode, nullptr);
  auto* sounds = dynamic_cast<TestModeRegionSounds*>(FindLiveObjectOfClass("RegionSoundsManager"));
  // When the level holds no such object, one made now is still in time, because the mode looks for
  // it only with the final countdown.
  if (!sounds) sounds = dynamic_cast<TestModeRegionSounds*>(Module()->CreateObject(&TestModeRegionSounds::s_RTTI, true, nullptr));
  ASSERT_NE(sounds, nullptr);
  ASSERT_LT(mode->GetRaceState(), race_mode::kFinalCountdown);
  Frames(5);
  EXPECT_EQ(sounds->updates, 0) << "nothing plays before the final countdown found them";
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  EXPECT_EQ(sounds->starts, 1);
  // Snapshot taken once racing, so the next ten frames are measured on their own: they must add at
  // least ten updates, one a frame.
  const int updates = sounds->updates;
  EXPECT_GT(updates, 0);
  Frames(10);
  EXPECT_GE(sounds->updates, updates + 10);
  mode->ResetForRestart();
  EXPECT_EQ(sounds->stops, 1);
}

}  // namespace
}  // namespace kelvo_test
